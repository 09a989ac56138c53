#pragma once

#include "common/ByName.h"

#include <QString>
#include <QStringList>

#include <functional>

class TQZFRZorv740Protocol;
struct TConnectionParams;

// How a fiscal command ended whose answer was lost.
enum TOutcomeKind {
    okDone,    // the register performed it
    okNotDone, // it did not
    okUnknown, // the register could not tell (or could not be reached)
};

struct TOutcome
{
    TOutcomeKind Kind = okUnknown;
    QString Line;
};

// The reads of a probe on the fresh session. A record shows a member the
// register left out (or gave as null) as its default, so each read names
// the answer members its judge relies on, and a reading without one of them
// proves nothing.
class TOutcomeReads
{
public:
    explicit TOutcomeReads(TQZFRZorv740Protocol &client)
        : FClient(client)
    {
    }

    TQZFRZorv740Protocol &Client() { return FClient; }
    // Runs one read: false when it failed or its answer lacks one of the
    // members.
    bool Read(const std::function<bool(TQZFRZorv740Protocol &)> &read, const QStringList &members = {});
    // The member the last read's answer lacked; empty when it failed.
    const QString &Missing() const { return FMissing; }

private:
    TQZFRZorv740Protocol &FClient;
    QString FMissing;
};

// Declared by an operation for a command that changes the register: when
// the command's answer is lost, the register is reached once more and read,
// and Judge turns what was read into the one line the user sees below the
// error. The command itself is never sent again.
//
// Only a reading of the same register counts: the status is read first, and
// its factory number must be the one read before the command (another
// register may answer at that address now). The judge then says done or not
// done only when the state moved exactly as the command moves it, or stayed
// as it was; anything else leaves the outcome unknown.
struct TOutcomeProbe
{
    TByName ByName = TByName();
    // The factory number the register gave before the command.
    QString KktNum = {};
    // The members of the status answer the judge relies on.
    QStringList StatusMembers = {};
    // Further reads after the status, on the same session.
    std::function<bool(TOutcomeReads &)> Read = {};
    // The outcome from the client's records after the reads; okUnknown
    // with an empty line when the reading fits neither.
    std::function<TOutcome(const TQZFRZorv740Protocol &)> Judge = {};
    // What the user should look at before trying again when the outcome
    // stays unknown, e.g. "состояние смены на странице «Кассовая смена»".
    QString CheckFirst = {};

    // Connects with the parameters, opens a session, reads, judges and
    // closes; an unreachable register, a failed read, another register or
    // a missing member gives okUnknown. Reached: whether the connection was
    // made.
    TOutcome Probe(TQZFRZorv740Protocol &client, const TConnectionParams &params, bool &reached) const;
    // The line of an outcome nobody could learn.
    QString UnknownLine() const;
};

// The factory number of the register on the session, read once before a
// probed command when the operation has not read it yet.
bool ReadKktNum(TQZFRZorv740Protocol &client, QString &kktNum);

// Helpers for the judges: what every line begins with when in doubt.
namespace TOutcomeTexts {

// reason: why nothing could be learnt, e.g. "ККТ не удалось опросить".
QString Unknown(const QString &reason, const QString &checkFirst);

} // namespace TOutcomeTexts

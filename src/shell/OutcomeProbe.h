#pragma once

#include "common/ByName.h"

#include <QString>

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

// Declared by an operation for a command that changes the register: when
// the command's answer is lost, the register is reached once more and read,
// and Judge turns what was read into the one line the user sees below the
// error. The command itself is never sent again.
struct TOutcomeProbe
{
    TByName ByName = TByName();
    // The reads, on a fresh connection with a session open.
    std::function<bool(TQZFRZorv740Protocol &)> Read = {};
    // The outcome from the client's records after the reads.
    std::function<TOutcome(const TQZFRZorv740Protocol &)> Judge = {};
    // What the user should look at before trying again when the outcome
    // stays unknown, e.g. "состояние смены на странице «Кассовая смена»".
    QString CheckFirst = {};

    // Connects with the parameters, opens a session, reads, judges and
    // closes; an unreachable register or a failed read gives okUnknown.
    // Reached: whether the connection was made.
    TOutcome Probe(TQZFRZorv740Protocol &client, const TConnectionParams &params, bool &reached) const;
    // The line of an outcome nobody could learn.
    QString UnknownLine() const;
};

// Helpers for the judges: what every line begins with when in doubt.
namespace TOutcomeTexts {

QString Unknown(const QString &checkFirst);

} // namespace TOutcomeTexts

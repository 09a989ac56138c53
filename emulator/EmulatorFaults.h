#pragma once

#include "emulator/Refusals.h"
#include "protocol/Json.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// How the register frames its answers.
enum TAnswerMode {
    amNormal,        // the answer object
    amGarbage,       // a frame of bytes that are not JSON
    amArray,         // the answer object wrapped in a JSON array
    amCloseMidFrame, // the length prefix and half the body, then the connection closes
};

// When a targeted request loses its connection: before the register
// performs it (nothing happened) or after (it happened, the answer is lost).
enum TDropMoment {
    dmBeforePerforming,
    dmAfterPerforming,
};

// One armed drop: the Occurrence-th request of Command (counted from when it
// was armed) closes the connection without an answer; with ThenAway the
// register then takes no connections for its restart time, as if it had
// lost power.
struct TConnectionDrop
{
    QString Command;
    TDropMoment Moment = dmAfterPerforming;
    int Occurrence = 1;
    bool ThenAway = false;
    int Seen = 0;
};

// Switches tests use to make the register misbehave, and what it received.
// Every member is safe to call from any thread; switches apply to every
// answer from the moment they are set until they are set back.
class TEmulatorFaults
{
public:
    void SetAnswerDelayMs(int ms);
    int AnswerDelayMs() const;
    void SetAnswerMode(TAnswerMode mode);
    TAnswerMode AnswerMode() const;

    // The command is answered with this code and text instead of running
    // (after the session check; "OpenSession" can be refused as well).
    void RefuseCommand(const QString &command, int code, const QString &text);
    void ClearRefusals();
    std::optional<TRefusal> RefusalFor(const QString &command) const;

    // Arms a drop (TConnectionDrop); each fires once.
    void DropConnection(const TConnectionDrop &drop);
    // Counts a request of the command; the drop it fires, if any.
    std::optional<TConnectionDrop> TakeDrop(const QString &command);

    // All switches back to normal behaviour; the traffic record is kept.
    void Reset();

    // Traffic: every frame received counts, LastRequest is JSON null when the
    // body was not JSON, Commands lists the command names in arrival order.
    int RequestCount() const;
    TJsonValue LastRequest() const;
    QStringList Commands() const;
    int ConnectionCount() const;
    void ClearTraffic();

    // Each request is counted (with its command, when it names one) as it
    // comes and kept as LastRequest once it is answered.
    void CountRequest(const QString &command);
    void KeepLastRequest(TJsonValue request);
    void RecordConnection();

private:
    mutable QMutex FMutex;
    int FAnswerDelayMs = 0;
    TAnswerMode FAnswerMode = amNormal;
    QHash<QString, TRefusal> FRefusals;
    QList<TConnectionDrop> FDrops;
    int FRequestCount = 0;
    TJsonValue FLastRequest;
    QStringList FCommands;
    int FConnectionCount = 0;
};

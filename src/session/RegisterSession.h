#pragma once

#include "protocol/ConnectionParams.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/OutcomeProbe.h"

#include <QString>

#include <functional>
#include <memory>

// Where a session's failure happened.
enum class TSessionStage {
    None,    // no failure
    Connect, // no connection
    Session, // connected, the session was not opened
    Command, // a command failed
    Refusal, // the operation refused in its own words
};

// How a command's failure is headed where the window shows it: Link puts
// "Ошибка связи с ККТ" above the register's error line, None shows the
// error line alone (a command that makes a document).
enum class TFailureHeadline { Link, None };

// What a front end adds to a session. The tool runs every exchange on the
// calling thread; the window runs it on a worker thread while the window
// keeps painting, lets the user abandon it, and shows each failure as it
// happens.
class TSessionHost
{
public:
    virtual ~TSessionHost() = default;
    // Runs one exchange of the client and gives its result. Abandoning it
    // is client.Abort() from another thread.
    virtual bool Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange) = 0;
    // The connection was tried.
    virtual void Connected(bool connected) = 0;
    // A failure was recorded; probing: the command's answer was lost and
    // its outcome probe runs next.
    virtual void Failed(bool probing) = 0;
    // The probe ended, its line is in Outcome(); reached: it got a
    // connection.
    virtual void Probed(bool reached) = 0;
};

// The exchanges of one operation with one register, the same for both
// front ends: connect and open the session, run commands, close. The first
// failure is kept (ErrorCode/ErrorMessage as the client gave them, or -1
// and a refusal of the operation's own); after a failure the session is
// closed. A command whose answer was lost is followed by its outcome probe,
// once, on a fresh connection, and the probe's line kept in Outcome;
// nothing is ever sent twice. The destructor disconnects.
class TRegisterSession
{
public:
    using TCommand = std::function<bool(TQZFRZorv740Protocol &)>;

    // The host is not owned; none: exchanges run on the calling thread and
    // nobody is told. traceLabel marks the trace lines of this register
    // when many share the day's trace file.
    explicit TRegisterSession(TConnectionParams params, TSessionHost *host = nullptr, const QString &traceLabel = {});
    ~TRegisterSession();
    TRegisterSession(const TRegisterSession &) = delete;
    TRegisterSession &operator=(const TRegisterSession &) = delete;

    bool Open();
    bool Run(const TCommand &command, const TOutcomeProbe &probe = {});
    bool Run(const TCommand &command, TFailureHeadline headline, const TOutcomeProbe &probe = {});
    // A command whose failure the caller handles itself (or ignores):
    // nothing is recorded and the session stays open.
    bool Try(const TCommand &command);
    // The command last run with Try failed and the operation ends on it:
    // recorded as Run records a failure (the probe runs when its answer was
    // lost).
    bool FailLastCommand(const TOutcomeProbe &probe = {});
    // A failure the operation words itself ("Смена уже открыта"); when the
    // last command lost its answer, the probe says below it how that ended.
    bool Refuse(const QString &text, const TOutcomeProbe &probe = {});
    // Closes the session; a failure there is no failure of the operation.
    void Close();

    TQZFRZorv740Protocol &Client() { return *FClient; }
    const TConnectionParams &Params() const { return FParams; }

    TSessionStage Stage() const { return FStage; }
    TFailureHeadline Headline() const { return FHeadline; }
    int ErrorCode() const { return FErrorCode; }
    const QString &ErrorMessage() const { return FErrorMessage; }
    // "(" code ") " message of the failure.
    QString ErrorLine() const;
    // What the probe of a lost answer learnt; okUnknown with an empty line
    // when none ran.
    const TOutcome &Outcome() const { return FOutcome; }

private:
    bool Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange);
    // Records the client's error and concludes.
    bool Fail(TSessionStage stage, TFailureHeadline headline, const TOutcomeProbe *probe);
    void Record(TSessionStage stage, TFailureHeadline headline, int code, const QString &message);
    // Tells the host, probes a lost answer, closes the session; false.
    bool Conclude(const TOutcomeProbe *probe);
    void ProbeLostAnswer(const TOutcomeProbe &probe);
    void CloseSessionIfOpen();

    TConnectionParams FParams;
    TSessionHost *FHost;
    QString FTraceLabel;
    std::unique_ptr<TQZFRZorv740Protocol> FClient;
    TSessionStage FStage = TSessionStage::None;
    TFailureHeadline FHeadline = TFailureHeadline::Link;
    int FErrorCode = 0;
    QString FErrorMessage;
    TOutcome FOutcome;
};

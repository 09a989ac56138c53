/*
 * Runs one operation's exchanges with a register through a protocol client it owns, passing every
 * exchange through the optional host so that a front end can decide how it runs. Open, Run and
 * FailLastCommand send failures to Fail, which copies the client's error code and message through
 * Record and then calls Conclude. Refuse records its own text with code -1 instead. Conclude tells
 * the host, then either probes a lost answer on a fresh client or closes the session, and returns
 * false so callers can return its result directly.
 */
#include "session/RegisterSession.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

TRegisterSession::TRegisterSession(TConnectionParams params, TSessionHost *host, const QString &traceLabel)
    : FParams(std::move(params))
    , FHost(host)
    , FTraceLabel(traceLabel)
    , FClient(std::make_unique<TQZFRZorv740Protocol>())
{
    // Set at construction, before Open, so every exchange of this client uses the same log
    // settings and label; ProbeLostAnswer repeats both for its fresh client.
    FClient->SetLogParams(FParams.LogEnabled, FParams.LogDirectory);
    FClient->SetTraceLabel(FTraceLabel);
}

TRegisterSession::~TRegisterSession()
{
    FClient->Disconnect();
}

bool TRegisterSession::Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange)
{
    // Without a host the exchange runs inline on the calling thread; with one, the host runs it
    // and its result is returned unchanged.
    return FHost ? FHost->Exchange(client, exchange) : exchange();
}

bool TRegisterSession::Open()
{
    const bool connected = Exchange(*FClient, [this] { return FClient->Connect(FParams); });
    // The host hears of every connect attempt, successful or not, before any failure is recorded.
    if (FHost)
        FHost->Connected(connected);
    if (!connected)
        return Fail(TSessionStage::Connect, TFailureHeadline::Link, nullptr);
    if (!Exchange(*FClient, [this] { return FClient->OpenSession(FParams); }))
        return Fail(TSessionStage::Session, TFailureHeadline::Link, nullptr);
    return true;
}

bool TRegisterSession::Run(const TCommand &command, const TOutcomeProbe &probe)
{
    return Run(command, TFailureHeadline::Link, probe);
}

bool TRegisterSession::Run(const TCommand &command, TFailureHeadline headline, const TOutcomeProbe &probe)
{
    // Success returns at once and leaves the recorded stage alone; a failure is recorded under
    // Command with the caller's headline, and the probe may then run.
    if (Exchange(*FClient, [&] { return command(*FClient); }))
        return true;
    return Fail(TSessionStage::Command, headline, &probe);
}

bool TRegisterSession::Try(const TCommand &command)
{
    // Unlike Run, a false result leaves the stage, the error and the session as they were;
    // FailLastCommand can record it afterwards from the client's error.
    return Exchange(*FClient, [&] { return command(*FClient); });
}

bool TRegisterSession::FailLastCommand(const TOutcomeProbe &probe)
{
    return Fail(TSessionStage::Command, TFailureHeadline::Link, &probe);
}

bool TRegisterSession::Refuse(const QString &text, const TOutcomeProbe &probe)
{
    // Code -1 marks a failure worded by the operation rather than reported by the client.
    Record(TSessionStage::Refusal, TFailureHeadline::None, -1, text);
    return Conclude(&probe);
}

void TRegisterSession::Close()
{
    CloseSessionIfOpen();
}

QString TRegisterSession::ErrorLine() const
{
    // Example: code 12 and message "x" give "(12) x"; before any failure this is "(0) " with
    // nothing after it.
    return u"("_s + QString::number(FErrorCode) + u") "_s + FErrorMessage;
}

void TRegisterSession::Record(TSessionStage stage, TFailureHeadline headline, int code, const QString &message)
{
    FStage = stage;
    FHeadline = headline;
    FErrorCode = code;
    FErrorMessage = message;
}

bool TRegisterSession::Fail(TSessionStage stage, TFailureHeadline headline, const TOutcomeProbe *probe)
{
    Record(stage, headline, FClient->ErrorCode(), FClient->ErrorMessage());
    return Conclude(probe);
}

bool TRegisterSession::Conclude(const TOutcomeProbe *probe)
{
    // A probe runs only when one was passed, its Judge is set and the client reports its answer
    // lost; Open passes nullptr, so connect and session failures always just close.
    const bool probing = probe && probe->Judge && FClient->AnswerLost();
    if (FHost)
        FHost->Failed(probing);
    // Probing and closing exclude each other: after a probe the session's client is already
    // disconnected.
    if (probing)
        ProbeLostAnswer(*probe);
    else
        CloseSessionIfOpen();
    return false;
}

void TRegisterSession::ProbeLostAnswer(const TOutcomeProbe &probe)
{
    // The failed client's exchange may still be under way on the register's
    // side: it is given up, and a fresh client asks.
    FClient->Disconnect();
    TQZFRZorv740Protocol fresh;
    fresh.SetLogParams(FParams.LogEnabled, FParams.LogDirectory);
    fresh.SetTraceLabel(FTraceLabel);
    bool reached = false;
    // The lambda always reports success; what the probe learnt comes back through FOutcome and
    // reached instead.
    Exchange(fresh, [&] {
        FOutcome = probe.Probe(fresh, FParams, reached);
        return true;
    });
    fresh.Disconnect();
    if (FHost)
        FHost->Probed(reached);
}

void TRegisterSession::CloseSessionIfOpen()
{
    // Only a session the client reports open is closed, and the CloseSession result is ignored, so
    // a failure while closing is never recorded.
    if (FClient->SessionInfo().Opened)
        Exchange(*FClient, [this] { return FClient->CloseSession(); });
}

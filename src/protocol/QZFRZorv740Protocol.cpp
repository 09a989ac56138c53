/*
 * Speaks the device's JSON command protocol over a TCP client. Connect opens the link, OpenSession
 * obtains a session key, and the SHA-256 hash built from it goes into every later request through
 * NewRequest. Execute is the single path for a command: it stores the request, runs Exchange
 * (write a frame, read a frame, parse), records "result" and "description", and hands the answer
 * to a reader. Every failure goes through Fail, which sets the error code to -1 and traces the
 * reason. The last request and answer stay stored, so WriteRawData, ReadRawData and AnswerHolds
 * can look at them afterwards.
 */
#include "protocol/QZFRZorv740Protocol.h"

#include "protocol/JsonBinary.h"
#include "protocol/ProtocolTrace.h"
#include "protocol/TcpClient.h"
#include "protocol/TraceMask.h"

#include <QCryptographicHash>

// Reported when the answer is not a JSON object holding "result", including an answer that would
// not parse.
const QString TQZFRZorv740Protocol::BadAnswerText = QStringLiteral("Получен некорректный ответ от ККТ");

namespace {

// The proof of the user's password that every request of a session carries.
QString CalcAuthHash(const QByteArray &data)
{
    // Lowercase hex of the SHA-256 of the UTF-8 text of login, password and session key, joined in
    // that order.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

TQZFRZorv740Protocol::TQZFRZorv740Protocol(QObject *owner)
    : FOwner(owner)
    , FTCPClient(std::make_unique<TTcpClient>())
{
    // A dropped link clears both the connection and the session flag.
    FTCPClient->SetOnDisconnected([this] { TCPClientDisconnected(); });
}

TQZFRZorv740Protocol::~TQZFRZorv740Protocol()
{
    // The callback is removed first, so the disconnect below no longer reaches this object.
    FTCPClient->SetOnDisconnected(nullptr);
    FTCPClient->Disconnect();
    FTCPClient.reset();
    // Every trace line is on disk before the client is gone.
    FTrace.reset();
}

bool TQZFRZorv740Protocol::Connect(const TConnectionParams &params)
{
    const QString &ipAddress = params.IPAddress;
    const int port = params.TcpPort;
    const int connectTimeout = params.ConnectTimeout;
    FConnection.Opened = false;
    FConnection.IPAddress = ipAddress;
    FConnection.Port = port;
    FConnection.ConnectTimeout = connectTimeout;
    FConnection.ReadTimeout = params.ReadTimeout;
    FConnection.ReadTimeoutConstant = params.ReadTimeoutConstant;
    // An empty trace line, then any old link is closed before the new one is tried.
    WriteLog(QString());
    FTCPClient->Disconnect();
    WriteLog(QStringLiteral("Connect to %1:%2\r\n").arg(ipAddress).arg(port));
    try {
        FTCPClient->Connect(ipAddress, port, connectTimeout);
    } catch (const ETransportError &error) {
        return Fail(error.Kind(), QString::fromStdString(error.what()));
    }
    // Set only after Connect returns. A transport error returns false through Fail with Opened
    // still false.
    FConnection.Opened = true;
    return true;
}

void TQZFRZorv740Protocol::Disconnect()
{
    FTCPClient->Disconnect();
    FConnection.Opened = false;
    FSessionInfo.Opened = false;
    WriteLog(QStringLiteral("Disconnect\r\n"));
}

void TQZFRZorv740Protocol::Abort()
{
    FTCPClient->Abort();
}

bool TQZFRZorv740Protocol::Connected()
{
    // Asking also refreshes the flags: a lost link closes the session flag too.
    const bool up = FTCPClient->Connected();
    FConnection.Opened = up;
    if (!up)
        FSessionInfo.Opened = false;
    return up;
}

void TQZFRZorv740Protocol::SetLogParams(bool enabled, const QString &directory)
{
    FLogEnabled = enabled;
    FLogDirectory = directory;
}

void TQZFRZorv740Protocol::SetReadTimeoutConstant(int value)
{
    FConnection.ReadTimeoutConstant = value;
}

void TQZFRZorv740Protocol::TCPClientDisconnected()
{
    FConnection.Opened = false;
    FSessionInfo.Opened = false;
}

bool TQZFRZorv740Protocol::OpenSession(const TConnectionParams &params)
{
    const QString &login = params.UserLogin;
    const QString &password = params.UserPass;
    const QString &connectionPassword = params.ConnectionPassword;
    FSessionInfo = TSessionInfo{};
    FSessionInfo.Login = login;
    FSessionInfo.Password = password;
    FSessionInfo.ConnectionPassword = connectionPassword;

    // Built by hand rather than with NewRequest: there is no hash yet, and the key is sent as
    // null.
    TJsonValue request = TJsonValue::object();
    request["sessionKey"] = nullptr;
    request["command"] = "OpenSession";
    request["login"] = login.toStdString();
    request["connectionPassword"] = connectionPassword.toStdString();

    QString sessionKey;
    QString protocolVer;
    const bool accepted = Execute(std::move(request), [&](const TJsonValue &answer) {
        sessionKey = TJson::ReadText(answer, u"sessionKey");
        protocolVer = TJson::ReadText(answer, u"protocolVer");
    });
    // "result" 0 without a usable key is no session either; ErrorCode stays 0.
    if (!accepted || sessionKey.isEmpty() || sessionKey == QLatin1String("null"))
        return false;
    FSessionInfo.SessionKey = sessionKey;
    FSessionInfo.ProtocolVer = protocolVer;
    // Every later request carries this hash through NewRequest.
    FSessionInfo.AuthHash = CalcAuthHash((login + password + sessionKey).toUtf8());
    FSessionInfo.Opened = true;
    return true;
}

bool TQZFRZorv740Protocol::CloseSession()
{
    // The session fields are cleared only when the device accepts the close.
    if (!Execute(NewRequest("CloseSession")))
        return false;
    FSessionInfo.Opened = false;
    FSessionInfo.Login.clear();
    FSessionInfo.Password.clear();
    FSessionInfo.ConnectionPassword.clear();
    FSessionInfo.SessionKey.clear();
    FSessionInfo.ProtocolVer.clear();
    return true;
}

TJsonValue TQZFRZorv740Protocol::NewRequest(const char *command, std::optional<TSessionEnd> sessionEnd) const
{
    TJsonValue request = TJsonValue::object();
    request["command"] = command;
    request["authHash"] = FSessionInfo.AuthHash.toStdString();
    // "closeSession" is sent only when a session end is given: true for Close, false otherwise.
    if (sessionEnd)
        request["closeSession"] = *sessionEnd == TSessionEnd::Close;
    return request;
}

// Clears the raw-text caches and keeps the request for WriteRawData. `sent` records whether the
// frame went out before a transport error, so FAnswerLost means the device may have acted without
// an answer arriving. Any other exception maps to a Fail kind and error code -1.
bool TQZFRZorv740Protocol::Execute(TJsonValue request, const TAnswerReader &readAnswer, const QByteArray &referred)
{
    FWriteRawData.clear();
    FReadRawData.clear();
    FAnswer.reset();
    FRequest = std::move(request);
    FRequestContents = referred;
    FAnswerLost = false;
    bool sent = false;
    try {
        Exchange(*FRequest, sent);
        if (!FAnswer || !FAnswer->is_object() || !FAnswer->contains("result"))
            return Fail("Exception", BadAnswerText);
        const TJsonValue &answer = *FAnswer;
        // A non-integer "result" is expected to throw, ending in one of the catch blocks below.
        FErrorCode = TJson::AsInt(answer.at("result"));
        FErrorMessage = TJson::ReadText(answer, u"description");
        if (readAnswer)
            readAnswer(answer);
        return FErrorCode == 0;
    } catch (const ETransportError &error) {
        FAnswerLost = sent;
        return Fail(error.Kind(), QString::fromStdString(error.what()));
    } catch (const EConvertError &error) {
        return Fail("EConvertError", QString::fromStdString(error.what()));
    } catch (const std::exception &error) {
        return Fail("Exception", QString::fromStdString(error.what()));
    }
}

void TQZFRZorv740Protocol::Exchange(const TJsonValue &request, bool &sent)
{
    WriteLog("-> ECR\r\n", request);
    // File contents are encoded as the frame leaves, never held as text.
    TJsonWireText wire(request, TJsonStyle::Indented);
    // Streaming works only on valid UTF-8 text. Otherwise the whole document is serialized once
    // and sent at once.
    if (wire.IsValidUtf8()) {
        FTCPClient->WriteFrame(wire.Size(), [&wire](char *out, qsizetype capacity) { return wire.Fill(out, capacity); });
    } else {
        // The wire carries the text as it is shown: a malformed sequence in
        // a value leaves as U+FFFD, like everywhere else.
        FTCPClient->WriteFrame(TJson::Serialize(request).toUtf8());
    }
    sent = true;

    // Each answer may take the read timeout plus the constant part.
    FTCPClient->SetReadTimeout(FConnection.ReadTimeout + FConnection.ReadTimeoutConstant);
    const QByteArray answerBytes = FTCPClient->ReadFrame();
    // Malformed UTF-8 in an answer is read as U+FFFD, not refused.
    FAnswer = answerBytes.isValidUtf8() ? TJson::Parse(answerBytes) : TJson::Parse(TJson::DecodeText(answerBytes));
    // A null FAnswer makes Execute report BadAnswerText; the raw text is traced so the bad answer
    // can still be seen.
    if (FAnswer) {
        WriteLog("<- ECR\r\n", *FAnswer);
    } else {
        WriteLog(QStringLiteral("<- ECR\r\n") + TJson::DecodeText(answerBytes) + QStringLiteral("\r\n"));
        WriteLog(QStringLiteral("JSON parsing error"));
    }
}

const QString &TQZFRZorv740Protocol::WriteRawData() const
{
    // Serialized only on first request and cached until the next Execute clears it.
    if (FWriteRawData.isEmpty() && FRequest)
        FWriteRawData = TJson::Serialize(*FRequest);
    return FWriteRawData;
}

void TQZFRZorv740Protocol::SetSentObserver(TSentObserver observer)
{
    FTCPClient->SetOnSent(std::move(observer));
}

bool TQZFRZorv740Protocol::AnswerHolds(QStringView member) const
{
    // False when there is no answer, when the member is missing, or when its value is JSON null.
    const TJsonValue *value = FAnswer ? TJson::Find(*FAnswer, member) : nullptr;
    return value && !value->is_null();
}

const QString &TQZFRZorv740Protocol::ReadRawData() const
{
    // Written out only when someone asks for it: most callers never do.
    if (FReadRawData.isEmpty() && FAnswer)
        FReadRawData = TJson::Serialize(*FAnswer);
    return FReadRawData;
}

bool TQZFRZorv740Protocol::Fail(const char *kind, const QString &text)
{
    // -1 marks failures found on this side, unlike codes the device returns in "result".
    FErrorCode = -1;
    FErrorMessage = text;
    WriteLog(QStringLiteral("Exception \"%1\": %2\r\n").arg(QLatin1String(kind), text));
    return false;
}

void TQZFRZorv740Protocol::WriteLog(const char *prefix, const TJsonValue &message)
{
    // Checked here too, so TraceText is not built when tracing is off.
    if (FLogEnabled && !FLogDirectory.isEmpty())
        WriteLog(QLatin1String(prefix) + TraceText(message) + QStringLiteral("\r\n"));
}

void TQZFRZorv740Protocol::WriteLog(const QString &text)
{
    if (!FLogEnabled || FLogDirectory.isEmpty())
        return;
    // The trace is created on the first line written. A set FTraceLabel prefixes each line in
    // brackets.
    if (!FTrace)
        FTrace = std::make_unique<TProtocolTrace>();
    FTrace->WriteLine(FLogDirectory,
                      FTraceLabel.isEmpty() ? text : QLatin1Char('[') + FTraceLabel + QStringLiteral("] ") + text);
}

#pragma once

#include "protocol/CashierRecords.h"
#include "protocol/ConfigRecords.h"
#include "protocol/ConnectionParams.h"
#include "protocol/ConnectionRecords.h"
#include "protocol/FileRecords.h"
#include "protocol/InfoRecords.h"
#include "protocol/Json.h"
#include "protocol/MarkingRecords.h"
#include "protocol/ReceiptRecords.h"
#include "protocol/RegistrationInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QObject;
class TProtocolTrace;
class TTcpClient;

// Whether the register ends the session after answering the command
// (its "closeSession" flag): Close for a single command, Keep when more
// commands follow on the same session.
enum class TSessionEnd { Keep, Close };

// The client of one "Зорвик-740Ф" register: the TCP link, the session and
// every command. A command returns true when the register answered "result"
// 0; otherwise ErrorCode/ErrorMessage say why (-1 for a local failure, else
// the register's own code and text). Nothing is ever thrown to the caller.
// One thread at a time; every call blocks until the answer or a timeout.
class TQZFRZorv740Protocol
{
public:
    // The local clock; receipt identifiers are made from it.
    using TClock = std::function<QDateTime()>;

    explicit TQZFRZorv740Protocol(QObject *owner = nullptr);
    ~TQZFRZorv740Protocol();
    TQZFRZorv740Protocol(const TQZFRZorv740Protocol &) = delete;
    TQZFRZorv740Protocol &operator=(const TQZFRZorv740Protocol &) = delete;

    // Link
    // Connects to the address and port with the record's timeouts.
    bool Connect(const TConnectionParams &params);
    void Disconnect();
    // The one member that may be called from another thread: the command
    // that is waiting fails at once with code -1, as does every later one.
    void Abort();
    bool Connected();
    void SetLogParams(bool enabled, const QString &directory);
    // Every trace entry of this client begins with "[label] ": which register
    // it talked to when several clients write the day's file at once.
    void SetTraceLabel(const QString &label) { FTraceLabel = label; }
    void SetReadTimeoutConstant(int value);

    // Session
    // Opens a session with the record's login, password and connection password.
    bool OpenSession(const TConnectionParams &params);
    bool CloseSession();

    // Identity, state and clock
    bool GetCommonInfo(TSessionEnd sessionEnd);
    bool GetStatusInfo(TSessionEnd sessionEnd);
    bool GetShiftNumFromFN(int &shiftNum, TSessionEnd sessionEnd);
    bool GetDateTime(TDateTime &dateTime, TSessionEnd sessionEnd);
    bool SetDateTime(TDateTime dateTime, TSessionEnd sessionEnd);

    // Registration (number 0: the current one) and closing of the fiscal drive
    bool GetRegistrationInfo(int registrationNumber, TSessionEnd sessionEnd);
    bool RegisterKKT(const TKKTRegistrationInfo &registrationInfo, TSessionEnd sessionEnd);
    bool CloseFN(const TCashierInfo &cashier, const QString &address, const QString &location, TSessionEnd sessionEnd);

    // Shifts, cash and documents. With a file name the register also writes
    // the document's printable text into that file on its file system.
    bool OpenShift(const TCashierInfo &cashier, int &shiftNum, bool printDoc, const QString &fileName,
                   TSessionEnd sessionEnd);
    bool CloseShift(const TCashierInfo &cashier, int &shiftNum, bool printDoc, const QString &fileName,
                    TSessionEnd sessionEnd);
    bool BringMoney(const TCashierInfo &cashier, TCurrency cashSum, bool printDoc, const QString &fileName,
                    TSessionEnd sessionEnd);
    bool WithdrawMoney(const TCashierInfo &cashier, TCurrency cashSum, bool printDoc, const QString &fileName,
                       TSessionEnd sessionEnd);
    bool ReportStatusOfSettlements(const TCashierInfo &cashier, bool printDoc, const QString &fileName,
                                   TSessionEnd sessionEnd);
    bool PrintReport(int reportCode, bool printDoc, const QString &fileName, TSessionEnd sessionEnd);
    // Number 0 leaves the choice of the document to the register.
    bool PrintDocFromFN(int fdNum, bool printDoc, const QString &fileName, TSessionEnd sessionEnd);
    bool GetDocFromFN(int fdNum, bool printDoc, const QString &fileName, TSessionEnd sessionEnd);
    bool ReportFnRegistration(int regNum, bool printDoc, const QString &fileName, TSessionEnd sessionEnd);

    // Printer, drawer, buzzer and receipt repair
    bool PrintString(const QString &str, TSessionEnd sessionEnd);
    bool PrintQRCode(const QString &str, bool forcePrint, int scale, int qrShiftX, int qrShiftY,
                     TSessionEnd sessionEnd);
    bool Feed(int lines, TSessionEnd sessionEnd);
    bool Cut(bool fullCut, TSessionEnd sessionEnd);
    bool OpenBox(TSessionEnd sessionEnd);
    bool Beep(int playingTime, int silenceTime, int repeatCount, TSessionEnd sessionEnd);
    bool RepeatPrint(TSessionEnd sessionEnd);
    bool ResetCheck(bool fullReset, TSessionEnd sessionEnd);
    bool PrintEgaisSlip(int shiftNum, int checkNum, const QString &inn, const QString &kpp, const QString &url,
                        const QString &sign, int scale, TSessionEnd sessionEnd);

    // Receipts. OpenCheck makes a new receipt identifier from the clock and
    // hands it to the caller only when the receipt was opened.
    bool OpenCheck(const TOpenCheckInfo &checkInfo, QString &checkID, int &shiftNum, int &checkNum, bool printDoc,
                   TSessionEnd sessionEnd);
    bool AddGoods(const TGoodsInfo &goodsInfo, TSaleInfo &saleInfo, TSessionEnd sessionEnd);
    bool CloseCheck(const TCloseCheckInfo &checkInfo, int &shiftNum, int &checkNum, TCurrency &changeSum,
                    const QString &fileName, TSessionEnd sessionEnd);
    bool GetCheckStatus(const QString &checkID, int checkCount, TSessionEnd sessionEnd);
    void SetClock(TClock clock);

    // Marking codes: the fiscal drive's check, the online check polled until
    // completed, the cashier's decision; the offline report is written into
    // a file on the register.
    bool CheckMarkingCode(const TMarkingCodeInfo &markingCodeInfo, TMarkingCodeOfflineCheckResult &checkResult,
                          TSessionEnd sessionEnd);
    bool GetMarkingCodeCheckResult(bool &isCompleted, TMarkingCodeOnlineCheckResult &checkResult,
                                   TSessionEnd sessionEnd);
    bool AcceptMarkingCode(int &checkResultRaw, TSessionEnd sessionEnd);
    bool RejectMarkingCode(TSessionEnd sessionEnd);
    bool AbortMarkingCodeChecking(TSessionEnd sessionEnd);
    bool ClearMarkingCodeValidationTable(TSessionEnd sessionEnd);
    bool FnOfflineCrptReport(const QString &fileName, bool isAccept, TSessionEnd sessionEnd);

    // The register's file system. File contents travel in Base64: ReadFile
    // writes at the stream's current position (a buffer grows once, to the
    // size of the answer's contents), WriteFile sends the whole stream from
    // its start (a buffer's bytes are shared, not copied, so one image can
    // go to many registers at once); a null stream reads nothing or writes
    // an empty file. A missing folder (code 104) is no failure for the Exists... pair.
    bool ListFolder(const QString &path, TFileInfoArray &fileList);
    bool ReadFile(const QString &sourceFileName, QIODevice *data);
    bool WriteFile(const QString &destFileName, QIODevice *data);
    bool RemoveFile(const QString &path);
    bool ExistsFolder(const QString &path, bool &exists);
    bool ExistsFile(const QString &path, bool &exists);
    // Configuration sections (TConfigSection; csAll: all of them in order).
    // Both stop at the first failing file command; WriteConfig keeps the
    // members of each file that the section does not name.
    bool ReadConfig(int mode, TConfigParams &configParams);
    bool WriteConfig(int mode, const TConfigParams &configParams);

    // Maintenance. CheckConnectURL and WiFiProg make the register wait on a
    // third party: raise the read timeout constant before them. ResetKkt mode
    // 0 is the plain restart.
    bool ResetKkt(int mode, TSessionEnd sessionEnd);
    bool ResetDebugFN(TSessionEnd sessionEnd);
    bool WiFiProg(const QString &path);
    bool CheckConnectURL(const QString &url, int port, TSessionEnd sessionEnd);
    // Key exchange between the fiscal drive and an outside service: opaque
    // single-byte strings carried both ways; the out-values change only when
    // an answer arrived.
    bool TSPIOTSetChallenge(QByteArray &challengeValue, TSessionEnd sessionEnd);
    bool TSPIOTCheckChallenge(const QByteArray &challengeValue, QByteArray &fnSid, TSessionEnd sessionEnd);
    bool TSPIOTSetDKMsg(const QByteArray &dkMsg1, const QByteArray &hash, QByteArray &dkCtrl, TSessionEnd sessionEnd);
    bool TSPIOTGetDKMsg(const QByteArray &dkCtrl, QByteArray &dkMsg1, QByteArray &randAr, QByteArray &hash,
                        TSessionEnd sessionEnd);

    QObject *Owner() const { return FOwner; }
    int ErrorCode() const { return FErrorCode; }
    const QString &ErrorMessage() const { return FErrorMessage; }
    // The last command failed after its request had gone out whole and
    // before its answer came (timeout, link closed, abandoned): the register
    // may or may not have performed it. False when it was never sent.
    bool AnswerLost() const { return FAnswerLost; }
    // The identifier the last OpenCheck sent, also when its answer was lost.
    const QString &SentCheckID() const { return FSentCheckID; }
    const TConnectionInfo &Connection() const { return FConnection; }
    const TSessionInfo &SessionInfo() const { return FSessionInfo; }
    const TCommonInfo &CommonInfo() const { return FCommonInfo; }
    const TStatusInfo &StatusInfo() const { return FStatusInfo; }
    const TFiscalDocInfo &FiscalDocInfo() const { return FFiscalDocInfo; }
    const TKKTRegistrationInfo &RegistrationInfo() const { return FRegistrationInfo; }
    const TClosedCheckInfo &ClosedCheckInfo() const { return FClosedCheckInfo; }
    bool LogEnabled() const { return FLogEnabled; }
    const QString &LogDirectory() const { return FLogDirectory; }
    // The last answer as indented JSON text; empty when none was parsed.
    const QString &ReadRawData() const;
    // The last answer holds the dotted member ("shiftInfo.isOpen") with a
    // value: a record shows a member left out or null as its default, which
    // must not pass for what the register said.
    bool AnswerHolds(QStringView member) const;
    // The last request as indented JSON text.
    const QString &WriteRawData() const;

    // Told on the thread of the exchange each time a piece of a request has
    // left: bytes sent of the whole frame. Long transfers show their
    // progress from this.
    using TSentObserver = std::function<void(qint64 sent, qint64 total)>;
    void SetSentObserver(TSentObserver observer);

    // The answer text shown in place of a missing or malformed answer.
    static const QString BadAnswerText;

private:
    using TAnswerReader = std::function<void(const TJsonValue &answer)>;

    // A new request: "command", "authHash" and, when given, "closeSession".
    TJsonValue NewRequest(const char *command, std::optional<TSessionEnd> sessionEnd = std::nullopt) const;
    // Sends the request, checks the answer, sets ErrorCode/ErrorMessage and
    // lets the reader take the command's keys; true when "result" is 0.
    // referred: the contents the request refers to (TJsonContents), kept
    // as long as the request.
    bool Execute(TJsonValue request, const TAnswerReader &readAnswer = {}, const QByteArray &referred = {});
    // Sends the request and keeps the parsed answer (none when the answer is
    // not JSON).
    void Exchange(const TJsonValue &request, bool &sent);
    bool Fail(const char *kind, const QString &text);

    bool ShiftCommand(const char *command, const TCashierInfo &cashier, int &shiftNum, bool printDoc,
                      const QString &fileName, TSessionEnd sessionEnd);
    bool CashCommand(const char *command, const TCashierInfo &cashier, TCurrency cashSum, bool printDoc,
                     const QString &fileName, TSessionEnd sessionEnd);
    bool PrintMarkup(const QString &markup, bool forcePrint, TSessionEnd sessionEnd);
    bool ReadConfigFile(const QString &path, QString &text);
    void TCPClientDisconnected();

    void WriteLog(const QString &text);
    void WriteLog(const char *prefix, const TJsonValue &message);

    QObject *FOwner;
    std::unique_ptr<TTcpClient> FTCPClient;
    int FErrorCode = 0;
    QString FErrorMessage;
    bool FAnswerLost = false;
    QString FSentCheckID;
    TConnectionInfo FConnection;
    TSessionInfo FSessionInfo;
    TCommonInfo FCommonInfo;
    TStatusInfo FStatusInfo;
    TFiscalDocInfo FFiscalDocInfo;
    TKKTRegistrationInfo FRegistrationInfo;
    TClosedCheckInfo FClosedCheckInfo;
    TClock FClock = [] { return QDateTime::currentDateTime(); };
    bool FLogEnabled = false;
    QString FLogDirectory;
    QString FTraceLabel;
    std::optional<TJsonValue> FRequest;
    QByteArray FRequestContents; // what FRequest refers to
    std::optional<TJsonValue> FAnswer;
    mutable QString FReadRawData;  // written from FAnswer on first request
    mutable QString FWriteRawData; // the same from FRequest
    std::unique_ptr<TProtocolTrace> FTrace; // made by the first trace line
};

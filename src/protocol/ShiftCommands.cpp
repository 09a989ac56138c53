// Shifts, cash, reports and documents of the fiscal drive, printer, drawer
// and buzzer.
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/RequestValues.h"

bool TQZFRZorv740Protocol::ShiftCommand(const char *command, const TCashierInfo &cashier, int &shiftNum,
                                        bool printDoc, const QString &fileName, bool autoCloseSession)
{
    TJsonValue request = NewRequest(command, autoCloseSession);
    PutDocumentKeys(request, printDoc, fileName);
    PutCashierKeys(request, cashier);
    return Execute(std::move(request), [&](const TJsonValue &answer) {
        shiftNum = TJson::ReadInt(answer, u"shiftNum");
        ReadFiscalDocKeys(answer, FFiscalDocInfo);
    });
}

bool TQZFRZorv740Protocol::OpenShift(const TCashierInfo &cashier, int &shiftNum, bool printDoc,
                                     const QString &fileName, bool autoCloseSession)
{
    return ShiftCommand("OpenShift", cashier, shiftNum, printDoc, fileName, autoCloseSession);
}

bool TQZFRZorv740Protocol::CloseShift(const TCashierInfo &cashier, int &shiftNum, bool printDoc,
                                      const QString &fileName, bool autoCloseSession)
{
    return ShiftCommand("CloseShift", cashier, shiftNum, printDoc, fileName, autoCloseSession);
}

bool TQZFRZorv740Protocol::CashCommand(const char *command, const TCashierInfo &cashier, TCurrency cashSum,
                                       bool printDoc, const QString &fileName, bool autoCloseSession)
{
    TJsonValue request = NewRequest(command, autoCloseSession);
    PutDocumentKeys(request, printDoc, fileName);
    PutCashierKeys(request, cashier);
    request["cash"] = cashSum.ToHundredths();
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::BringMoney(const TCashierInfo &cashier, TCurrency cashSum, bool printDoc,
                                      const QString &fileName, bool autoCloseSession)
{
    return CashCommand("BringMoney", cashier, cashSum, printDoc, fileName, autoCloseSession);
}

bool TQZFRZorv740Protocol::WithdrawMoney(const TCashierInfo &cashier, TCurrency cashSum, bool printDoc,
                                         const QString &fileName, bool autoCloseSession)
{
    return CashCommand("WithdrawMoney", cashier, cashSum, printDoc, fileName, autoCloseSession);
}

bool TQZFRZorv740Protocol::ReportStatusOfSettlements(const TCashierInfo &cashier, bool printDoc,
                                                     const QString &fileName, bool autoCloseSession)
{
    TJsonValue request = NewRequest("ReportStatusOfSettlements", autoCloseSession);
    PutDocumentKeys(request, printDoc, fileName);
    PutCashierKeys(request, cashier);
    return Execute(std::move(request), [this](const TJsonValue &answer) { ReadFiscalDocKeys(answer, FFiscalDocInfo); });
}

bool TQZFRZorv740Protocol::PrintReport(int reportCode, bool printDoc, const QString &fileName,
                                       bool autoCloseSession)
{
    TJsonValue request = NewRequest("PrintReport", autoCloseSession);
    request["reportCode"] = reportCode;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintDocFromFN(int fdNum, bool printDoc, const QString &fileName, bool autoCloseSession)
{
    TJsonValue request = NewRequest("PrintDocFromFN", autoCloseSession);
    if (fdNum > 0)
        request["fiscalDocNum"] = fdNum;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::GetDocFromFN(int fdNum, bool printDoc, const QString &fileName, bool autoCloseSession)
{
    TJsonValue request = NewRequest("GetFnDocument", autoCloseSession);
    request["number"] = fdNum;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::ReportFnRegistration(int regNum, bool printDoc, const QString &fileName,
                                                bool autoCloseSession)
{
    TJsonValue request = NewRequest("ReportFnRegistration", autoCloseSession);
    request["number"] = regNum;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintString(const QString &str, bool autoCloseSession)
{
    TJsonValue request = NewRequest("Print", autoCloseSession);
    request["text"] = str.toStdString();
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintMarkup(const QString &markup, bool forcePrint, bool autoCloseSession)
{
    TJsonValue request = NewRequest("Print", autoCloseSession);
    request["string"] = markup.toStdString();
    request["forcePrint"] = forcePrint;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintQRCode(const QString &str, bool forcePrint, int scale, int qrShiftX, int qrShiftY,
                                       bool autoCloseSession)
{
    // "#" is the markup's escape character; a literal one is written "###".
    QString text = str;
    text.replace(QLatin1Char('#'), QStringLiteral("###"));
    const QString markup = QStringLiteral("#QS%1X%2Y%3D%4#").arg(scale).arg(qrShiftX).arg(qrShiftY).arg(text);
    return PrintMarkup(markup, forcePrint, autoCloseSession);
}

bool TQZFRZorv740Protocol::Feed(int lines, bool autoCloseSession)
{
    const QString markup = lines != 0 ? QStringLiteral("#M%1#").arg(lines) : QStringLiteral("#M#");
    return PrintMarkup(markup, true, autoCloseSession);
}

bool TQZFRZorv740Protocol::Cut(bool fullCut, bool autoCloseSession)
{
    return PrintMarkup(fullCut ? QStringLiteral("#CM1#") : QStringLiteral("#CM0#"), true, autoCloseSession);
}

bool TQZFRZorv740Protocol::OpenBox(bool autoCloseSession)
{
    return Execute(NewRequest("OpenBox", autoCloseSession));
}

bool TQZFRZorv740Protocol::Beep(int playingTime, int silenceTime, int repeatCount, bool autoCloseSession)
{
    TJsonValue request = NewRequest("Beep", autoCloseSession);
    request["playingTime"] = playingTime;
    request["silenceTime"] = silenceTime;
    request["repeatCount"] = repeatCount;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::RepeatPrint(bool autoCloseSession)
{
    return Execute(NewRequest("RepeatPrint", autoCloseSession));
}

bool TQZFRZorv740Protocol::ResetCheck(bool fullReset, bool autoCloseSession)
{
    TJsonValue request = NewRequest("ResetCheck", autoCloseSession);
    if (fullReset)
        request["fullReset"] = true;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintEgaisSlip(int shiftNum, int checkNum, const QString &inn, const QString &kpp,
                                          const QString &url, const QString &sign, int scale, bool autoCloseSession)
{
    TJsonValue request = NewRequest("PrintEgaisSlip", autoCloseSession);
    request["shiftNum"] = shiftNum;
    request["checkNum"] = checkNum;
    request["inn"] = inn.toStdString();
    request["kpp"] = kpp.toStdString();
    request["url"] = url.toStdString();
    request["sign"] = sign.toStdString();
    request["scale"] = scale;
    return Execute(std::move(request));
}

// Shifts, cash, reports and documents of the fiscal drive, printer, drawer
// and buzzer.
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/RequestValues.h"

// Shared body of OpenShift and CloseShift. Document and cashier keys go into the request, and the
// answer handler stores the shift number in shiftNum and the fiscal document's number, sign and
// time in FFiscalDocInfo.
bool TQZFRZorv740Protocol::ShiftCommand(const char *command, const TCashierInfo &cashier, int &shiftNum, bool printDoc,
                                        const QString &fileName, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest(command, sessionEnd);
    PutDocumentKeys(request, printDoc, fileName);
    PutCashierKeys(request, cashier);
    return Execute(std::move(request), [&](const TJsonValue &answer) {
        shiftNum = TJson::ReadInt(answer, u"shiftNum");
        ReadFiscalDocKeys(answer, FFiscalDocInfo);
    });
}

bool TQZFRZorv740Protocol::OpenShift(const TCashierInfo &cashier, int &shiftNum, bool printDoc, const QString &fileName,
                                     TSessionEnd sessionEnd)
{
    return ShiftCommand("OpenShift", cashier, shiftNum, printDoc, fileName, sessionEnd);
}

bool TQZFRZorv740Protocol::CloseShift(const TCashierInfo &cashier, int &shiftNum, bool printDoc,
                                      const QString &fileName, TSessionEnd sessionEnd)
{
    return ShiftCommand("CloseShift", cashier, shiftNum, printDoc, fileName, sessionEnd);
}

// Shared by BringMoney and WithdrawMoney. Unlike ShiftCommand it reads nothing from the answer, so
// FFiscalDocInfo keeps whatever an earlier command stored.
bool TQZFRZorv740Protocol::CashCommand(const char *command, const TCashierInfo &cashier, TCurrency cashSum,
                                       bool printDoc, const QString &fileName, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest(command, sessionEnd);
    PutDocumentKeys(request, printDoc, fileName);
    PutCashierKeys(request, cashier);
    request["cash"] = cashSum.ToHundredths();
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::BringMoney(const TCashierInfo &cashier, TCurrency cashSum, bool printDoc,
                                      const QString &fileName, TSessionEnd sessionEnd)
{
    return CashCommand("BringMoney", cashier, cashSum, printDoc, fileName, sessionEnd);
}

bool TQZFRZorv740Protocol::WithdrawMoney(const TCashierInfo &cashier, TCurrency cashSum, bool printDoc,
                                         const QString &fileName, TSessionEnd sessionEnd)
{
    return CashCommand("WithdrawMoney", cashier, cashSum, printDoc, fileName, sessionEnd);
}

bool TQZFRZorv740Protocol::ReportStatusOfSettlements(const TCashierInfo &cashier, bool printDoc,
                                                     const QString &fileName, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("ReportStatusOfSettlements", sessionEnd);
    PutDocumentKeys(request, printDoc, fileName);
    PutCashierKeys(request, cashier);
    // Reads the fiscal document keys of the answer but, unlike the shift commands, no shift
    // number.
    return Execute(std::move(request), [this](const TJsonValue &answer) { ReadFiscalDocKeys(answer, FFiscalDocInfo); });
}

bool TQZFRZorv740Protocol::PrintReport(int reportCode, bool printDoc, const QString &fileName, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("PrintReport", sessionEnd);
    // The report code is sent as given, with no check here.
    request["reportCode"] = reportCode;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintDocFromFN(int fdNum, bool printDoc, const QString &fileName, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("PrintDocFromFN", sessionEnd);
    // Zero or a negative number sends no "fiscalDocNum" key at all.
    if (fdNum > 0)
        request["fiscalDocNum"] = fdNum;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::GetDocFromFN(int fdNum, bool printDoc, const QString &fileName, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("GetFnDocument", sessionEnd);
    // Unlike PrintDocFromFN, "number" is sent even when it is zero or negative.
    request["number"] = fdNum;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::ReportFnRegistration(int regNum, bool printDoc, const QString &fileName,
                                                TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("ReportFnRegistration", sessionEnd);
    // The same "number" key as GetDocFromFN, always sent.
    request["number"] = regNum;
    PutDocumentKeys(request, printDoc, fileName);
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintString(const QString &str, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("Print", sessionEnd);
    // Plain text goes under "text". PrintMarkup uses the same "Print" command, with the markup
    // under "string" and a forcePrint flag.
    request["text"] = str.toStdString();
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintMarkup(const QString &markup, bool forcePrint, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("Print", sessionEnd);
    request["string"] = markup.toStdString();
    request["forcePrint"] = forcePrint;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintQRCode(const QString &str, bool forcePrint, int scale, int qrShiftX, int qrShiftY,
                                       TSessionEnd sessionEnd)
{
    // "#" is the markup's escape character; a literal one is written "###".
    QString text = str;
    // Done before the text is framed, so only the caller's own "#" characters are tripled.
    text.replace(QLatin1Char('#'), QStringLiteral("###"));
    // For "a#b" with scale 3 and shifts 1 and 2 the markup is "#QS3X1Y2Da###b#". The text is
    // inserted last, so a "%1" inside it is not taken as a placeholder.
    const QString markup = QStringLiteral("#QS%1X%2Y%3D%4#").arg(scale).arg(qrShiftX).arg(qrShiftY).arg(text);
    return PrintMarkup(markup, forcePrint, sessionEnd);
}

bool TQZFRZorv740Protocol::Feed(int lines, TSessionEnd sessionEnd)
{
    // Zero lines gives "#M#" with no count, and 5 gives "#M5#". Feeding always forces printing.
    const QString markup = lines != 0 ? QStringLiteral("#M%1#").arg(lines) : QStringLiteral("#M#");
    return PrintMarkup(markup, true, sessionEnd);
}

bool TQZFRZorv740Protocol::Cut(bool fullCut, TSessionEnd sessionEnd)
{
    // fullCut picks "#CM1#", otherwise "#CM0#"; printing is always forced.
    return PrintMarkup(fullCut ? QStringLiteral("#CM1#") : QStringLiteral("#CM0#"), true, sessionEnd);
}

bool TQZFRZorv740Protocol::OpenBox(TSessionEnd sessionEnd)
{
    // Only the command name and the session-end choice are sent.
    return Execute(NewRequest("OpenBox", sessionEnd));
}

bool TQZFRZorv740Protocol::Beep(int playingTime, int silenceTime, int repeatCount, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("Beep", sessionEnd);
    request["playingTime"] = playingTime;
    request["silenceTime"] = silenceTime;
    // The three timings go as given, with no range check here.
    request["repeatCount"] = repeatCount;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::RepeatPrint(TSessionEnd sessionEnd)
{
    return Execute(NewRequest("RepeatPrint", sessionEnd));
}

bool TQZFRZorv740Protocol::ResetCheck(bool fullReset, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("ResetCheck", sessionEnd);
    // False sends no "fullReset" key rather than an explicit false.
    if (fullReset)
        request["fullReset"] = true;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::PrintEgaisSlip(int shiftNum, int checkNum, const QString &inn, const QString &kpp,
                                          const QString &url, const QString &sign, int scale, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("PrintEgaisSlip", sessionEnd);
    // Every field is sent even when empty; none is checked or cut here.
    request["shiftNum"] = shiftNum;
    request["checkNum"] = checkNum;
    request["inn"] = inn.toStdString();
    request["kpp"] = kpp.toStdString();
    request["url"] = url.toStdString();
    request["sign"] = sign.toStdString();
    request["scale"] = scale;
    return Execute(std::move(request));
}

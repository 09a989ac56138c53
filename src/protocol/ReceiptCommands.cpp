// Receipts: open, add positions, close, ask for a receipt's state.
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/RequestValues.h"
#include "protocol/WireValues.h"

#include <QTimeZone>

#include <cmath>

namespace {

// Seconds from 1970 to the local clock reading taken as if it were UTC
// (rounded), followed by the millisecond of that second.
QString NewCheckID(const QDateTime &now)
{
    // The local date and time are reread as UTC, so the zone offset never enters the count. For
    // example, a reading of 1700000000250 ms gives 1700000000.25 s, which rounds to 1700000000;
    // the millisecond 250 is then appended, giving "1700000000250".
    const QDateTime asUtc(now.date(), now.time(), QTimeZone::utc());
    const qint64 seconds = std::llround(static_cast<double>(asUtc.toMSecsSinceEpoch()) / 1000.0);
    // The millisecond is appended as a plain number, so the identifier's length varies. CutText is
    // given 48, the same helper the request keys use for their length limits.
    return CutText(QString::number(seconds) + QString::number(now.time().msec()), 48);
}

bool IsCorrection(int checkType)
{
    // Only check types 4 to 7 inclusive count as corrections, and OpenCheck sends the
    // correctionInfo keys only for these.
    return checkType >= 4 && checkType <= 7;
}

TJsonValue IndustryAttributesJson(const QList<TIndustryAttribute> &attributes, const char *valueKey)
{
    // The array is built even for an empty list, but both callers leave out "industryAttribute"
    // when their list is empty. The key of the value differs by caller: OpenCheck passes
    // "attrValue" and AddGoods passes "value".
    TJsonValue list = TJsonValue::array();
    for (const TIndustryAttribute &attribute : attributes) {
        TJsonValue item = TJsonValue::object();
        item["idFOIV"] = attribute.idFOIV.toStdString();
        item["docDate"] = attribute.DocDate.ToWireDateText().toStdString();
        item["docNum"] = attribute.DocNum.toStdString();
        item[valueKey] = attribute.Value.toStdString();
        list.push_back(std::move(item));
    }
    return list;
}

// Several phone numbers typed as one text, separated by ",".
TJsonValue PhoneList(const QString &text)
{
    // Items are trimmed, and empty ones are dropped. For example, "a, ,b," gives ["a","b"].
    TJsonValue list = TJsonValue::array();
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QString phone = item.trimmed();
        if (!phone.isEmpty())
            list.push_back(phone.toStdString());
    }
    return list;
}

void PutAgentKeys(TJsonValue &request, const TPayAgent &agent)
{
    // Agent codes 0 to 3 decide which keys go out. Any other code sends only agent.code and
    // agent.supplierINN.
    const int code = agent.Code;
    const bool bankAgent = code == 0 || code == 1;    // bank paying agent or subagent
    const bool paymentAgent = code == 2 || code == 3; // paying agent or subagent
    const bool anyPayingAgent = code >= 0 && code <= 3;
    // A key is left out when its condition is false or its trimmed text is empty. Otherwise the
    // trimmed text is passed through CutText with the key's length.
    const auto putText = [&request](QStringView key, const QString &text, qsizetype length, bool when) {
        const QString value = text.trimmed();
        if (when && !value.isEmpty())
            TJson::Set(request, key, TJson::FromText(CutText(value, length)));
    };
    const auto putPhones = [&request](QStringView key, const QString &text, bool when) {
        const QString value = text.trimmed();
        if (when && !value.isEmpty())
            TJson::Set(request, key, PhoneList(value));
    };
    TJson::Set(request, u"agent.code", code);
    putText(u"agent.payingOp", agent.PayingOp, 24, bankAgent);
    // Paying and supplier phones go with any code from 0 to 3, operator phones only with codes 2
    // and 3, and transfer data only with codes 0 and 1.
    putPhones(u"agent.payingPhone", agent.PayingPhone, anyPayingAgent);
    putText(u"agent.transfName", agent.TransfName, 64, bankAgent);
    putText(u"agent.transfINN", agent.TransfINN, 12, bankAgent);
    putText(u"agent.transfAddress", agent.TransfAddress, 256, bankAgent);
    putPhones(u"agent.transfPhone", agent.TransfPhone, bankAgent);
    putPhones(u"agent.operatorPhone", agent.OperatorPhone, paymentAgent);
    putPhones(u"agent.supplierPhone", agent.SupplierPhone, anyPayingAgent);
    putText(u"agent.supplierName", agent.SupplierName, 256, anyPayingAgent);
    // Unlike the keys above, supplierINN is set for every agent code and whether or not its text
    // is empty.
    TJson::Set(request, u"agent.supplierINN", TJson::FromText(CutText(agent.SupplierINN.trimmed(), 12)));
}

} // namespace

void TQZFRZorv740Protocol::SetClock(TClock clock)
{
    FClock = std::move(clock);
}

bool TQZFRZorv740Protocol::OpenCheck(const TOpenCheckInfo &checkInfo, QString &checkID, int &shiftNum, int &checkNum,
                                     bool printDoc, TSessionEnd sessionEnd)
{
    const TOpenCheckInfo &info = checkInfo;
    // The identifier is stored in FSentCheckID before sending. SentCheckID() therefore shows it
    // even when the answer is lost and the receipt may have been opened.
    const QString newCheckID = NewCheckID(FClock());
    FSentCheckID = newCheckID;
    TJsonValue request = NewRequest("OpenCheck", sessionEnd);
    const auto put = [&request](QStringView key, TJsonValue value) { TJson::Set(request, key, std::move(value)); };
    // Keys called without a length pass -1 to CutText. Empty texts are never sent.
    const auto putText = [&put](QStringView key, const QString &text, qsizetype length = -1) {
        if (!text.isEmpty())
            put(key, TJson::FromText(CutText(text, length)));
    };

    // A newly made identifier is not empty, so checkID always goes out.
    putText(u"checkID", newCheckID);
    put(u"checkType", info.CheckType);
    put(u"taxSystem", info.TaxSystem);
    putText(u"address", info.Address);
    putText(u"location", info.Location);
    putText(u"automatNum", info.AutomatNum);
    putText(u"senderEmail", info.SenderEmail);
    put(u"printDoc", printDoc);
    putText(u"sendCheckTo", info.SendCheckTo, 50);
    putText(u"additionalProps", info.AdditionalProps, 16);
    PutCashierKeys(request, info.Cashier);

    const TBuyerInfo &buyer = info.Buyer;
    // When an INN is given, the name, birthday, citizenship, document and address are not sent,
    // however they are filled.
    if (!buyer.INN.isEmpty()) {
        putText(u"buyerInfo.inn", buyer.INN); // the INN names the buyer on its own
    } else {
        putText(u"buyerInfo.name", buyer.Name);
        // A zero Birthday means none, so the key is left out rather than sent as a zero date.
        if (!buyer.Birthday.IsZero())
            putText(u"buyerInfo.birthday", buyer.Birthday.ToWireDateText());
        putText(u"buyerInfo.citizenship", buyer.Citizenship, 3);
        putText(u"buyerInfo.docType", buyer.DocType);
        putText(u"buyerInfo.docData", buyer.DocData, 64);
        putText(u"buyerInfo.address", buyer.Address, 256);
    }

    // causeDocNum is set with put, not putText, so for CorrectionType 1 it is sent even when
    // empty. Other correction types never send it.
    if (IsCorrection(info.CheckType)) {
        put(u"correctionInfo.correctionType", info.CorrectionInfo.CorrectionType);
        putText(u"correctionInfo.causeDocDate", info.CorrectionInfo.CauseDocDate.ToWireDateText());
        if (info.CorrectionInfo.CorrectionType == 1)
            put(u"correctionInfo.causeDocNum", TJson::FromText(CutText(info.CorrectionInfo.CauseDocNum, 50)));
    }

    // A name without a value, or a value without a name, sends neither key.
    if (!info.UserAttr.Name.isEmpty() && !info.UserAttr.Value.isEmpty()) {
        putText(u"userAttribute.attrName", info.UserAttr.Name, 64);
        putText(u"userAttribute.attrValue", info.UserAttr.Value, 256);
    }

    const TOrcAttribute &orc = info.OrcAttribute;
    // All three fields must be set: a nonzero ID, a nonzero time and a non-empty value. Otherwise
    // the orcAttribute block is omitted entirely.
    if (orc.ID != 0 && !orc.Time.IsZero() && !orc.Value.isEmpty()) {
        put(u"orcAttribute.opID", orc.ID);
        putText(u"orcAttribute.opTime", orc.Time.ToWireText());
        putText(u"orcAttribute.attrValue", orc.Value, 64);
    }

    if (!info.IndustryAttributes.isEmpty())
        put(u"industryAttribute", IndustryAttributesJson(info.IndustryAttributes, "attrValue"));

    // The reader writes shiftNum and checkNum from the answer. checkID is assigned only after
    // Execute reports success, so a failed open leaves the caller's identifier as it was.
    const bool opened = Execute(std::move(request), [&](const TJsonValue &answer) {
        shiftNum = TJson::ReadInt(answer, u"shiftNum");
        checkNum = TJson::ReadInt(answer, u"checkNum");
    });
    // The caller keeps the identifier to ask for the receipt's state later.
    if (opened)
        checkID = newCheckID;
    return opened;
}

bool TQZFRZorv740Protocol::AddGoods(const TGoodsInfo &goodsInfo, TSaleInfo &saleInfo, TSessionEnd sessionEnd)
{
    const TGoodsInfo &goods = goodsInfo;
    TJsonValue request = NewRequest("AddGoods", sessionEnd);
    const auto put = [&request](QStringView key, TJsonValue value) { TJson::Set(request, key, std::move(value)); };
    const auto putText = [&put](QStringView key, const QString &text, qsizetype length) {
        if (!text.isEmpty())
            put(key, TJson::FromText(CutText(text, length)));
    };

    // The marking code goes through EncodeMarkingCode; the record keeps its group separators
    // written as "<0x1D>". The whole mcInfo block is skipped unless MCInfoExists is set.
    if (goods.MCInfoExists) {
        const TMCInfo &mc = goods.MCInfo;
        put(u"mcInfo.mc", TJson::FromText(EncodeMarkingCode(mc.MC)));
        if (!mc.EAN.isEmpty())
            put(u"mcInfo.ean", TJson::FromText(mc.EAN));
        put(u"mcInfo.processingMode", mc.ProcessingMode);
        if (mc.PlannedStatus != -1)
            put(u"mcInfo.plannedStatus", mc.PlannedStatus);
        // A part of a piece: one piece counted in pieces, sold or returned in part.
        if (mc.PartNumerator > 0 && mc.PartDenominator > 0 && (mc.PlannedStatus == 2 || mc.PlannedStatus == 4)
            && goods.Qty == TCurrency::FromUnits(TCurrency::Scale) && goods.MeasureUnit == 0) {
            // If any condition fails, the fraction is dropped without error and the position goes
            // out with its plain qty.
            put(u"mcInfo.part.numerator", mc.PartNumerator);
            put(u"mcInfo.part.denominator", mc.PartDenominator);
        }
    }
    // A MeasureUnit of -1 leaves the key out. The default 0 is sent.
    if (goods.MeasureUnit != -1)
        put(u"measureUnit", goods.MeasureUnit);
    put(u"productName", TJson::FromText(goods.ProductName.trimmed()));
    // The quantity goes out through ToTenThousandths, matching the record's four decimals. Money
    // keys go out through ToHundredths.
    put(u"qty", goods.Qty.ToTenThousandths());
    put(u"taxCode", goods.TaxCode);
    put(u"paymentFormCode", goods.PaymentFormCode);
    put(u"productTypeCode", goods.ProductTypeCode);
    putText(u"countryOfOrigin", goods.CountryOfOrigin, 3);
    putText(u"customsDeclaration", goods.CustomsDeclaration, 32);
    putText(u"additionalAttribute", goods.AdditionalAttribute, 64);
    put(u"price", goods.Price.ToHundredths());
    // A zero Sum or ExciseAmount is treated as not given, so an explicit zero cannot be sent for
    // either key.
    if (goods.Sum != TCurrency())
        put(u"sum", goods.Sum.ToHundredths());
    if (goods.ExciseAmount != TCurrency())
        put(u"exciseAmount", goods.ExciseAmount.ToHundredths());
    putText(u"addInfo", goods.AddInfo, 256);
    // Agent keys are added only when PayAgentPresent is set; a default record's Code 0 would
    // otherwise select the bank-agent keys.
    if (goods.PayAgentPresent)
        PutAgentKeys(request, goods.PayAgent);
    if (!goods.IndustryAttributes.isEmpty())
        put(u"industryAttribute", IndustryAttributesJson(goods.IndustryAttributes, "value"));

    // saleInfo receives the receipt's running totals after this position, not just the position
    // itself.
    return Execute(std::move(request), [&saleInfo](const TJsonValue &answer) {
        saleInfo.ShiftNum = TJson::ReadInt(answer, u"shiftNum");
        saleInfo.CheckNum = TJson::ReadInt(answer, u"checkNum");
        saleInfo.GoodsNum = TJson::ReadInt(answer, u"goodsNum");
        saleInfo.TaxSum = ReadMoney(answer, u"taxSum");
        saleInfo.GoodsSum = ReadMoney(answer, u"goodsSum");
        saleInfo.CheckSum = ReadMoney(answer, u"checkSum");
    });
}

bool TQZFRZorv740Protocol::CloseCheck(const TCloseCheckInfo &checkInfo, int &shiftNum, int &checkNum,
                                      TCurrency &changeSum, const QString &fileName, TSessionEnd sessionEnd)
{
    const TCloseCheckInfo &info = checkInfo;
    TJsonValue request = NewRequest("CloseCheck", sessionEnd);
    // Only amounts above zero are sent; zero and negative amounts leave their key out.
    const auto putMoney = [&request](QStringView key, TCurrency amount) {
        if (amount > TCurrency())
            TJson::Set(request, key, amount.ToHundredths());
    };
    // No "printDoc": printing was decided when the receipt was opened.
    if (!fileName.isEmpty())
        request["filename"] = fileName.toStdString();
    // Without any amount the register applies its own default payment.
    putMoney(u"payment.cash", info.Cash);
    putMoney(u"payment.ecash", info.ECash);
    putMoney(u"payment.prepayment", info.Prepayment);
    putMoney(u"payment.credit", info.Credit);
    putMoney(u"payment.consideration", info.Consideration);
    // The rounding sum follows the same rule, so a zero or negative rounding is never sent.
    putMoney(u"roundingSum", info.RoundingSum);
    // Both extra texts are passed through CutText with 512 before sending.
    if (!info.AddHeadInfo.isEmpty())
        request["addHeadInfo"] = CutText(info.AddHeadInfo, 512).toStdString();
    if (!info.AddInfo.isEmpty())
        request["addInfo"] = CutText(info.AddInfo, 512).toStdString();

    // The reader also fills FFiscalDocInfo, with its Url taken from "checkUrl", for
    // FiscalDocInfo() to read after the receipt is closed.
    return Execute(std::move(request), [&](const TJsonValue &answer) {
        shiftNum = TJson::ReadInt(answer, u"shiftNum");
        checkNum = TJson::ReadInt(answer, u"checkNum");
        changeSum = ReadMoney(answer, u"changeSum");
        ReadFiscalDocKeys(answer, FFiscalDocInfo);
        FFiscalDocInfo.Url = TJson::ReadText(answer, u"checkUrl");
    });
}

bool TQZFRZorv740Protocol::GetCheckStatus(const QString &checkID, int checkCount, TSessionEnd sessionEnd)
{
    // checkID is the value OpenCheck returned, or SentCheckID() when that answer was lost.
    TJsonValue request = NewRequest("GetCheckStatus", sessionEnd);
    request["checkID"] = checkID.toStdString();
    request["checkCount"] = checkCount;
    return Execute(std::move(request), [this](const TJsonValue &answer) {
        TClosedCheckInfo &info = FClosedCheckInfo;
        // The record is reset before reading, so keys missing from the answer show defaults, not
        // an earlier receipt's values. Without "checkInfo" only StatusCode is set.
        info = TClosedCheckInfo();
        info.StatusCode = TJson::ReadInt(answer, u"statusCode");
        const TJsonValue *check = TJson::Find(answer, u"checkInfo");
        if (!check)
            return;
        info.ShiftNum = TJson::ReadInt(*check, u"shiftNum");
        info.CheckNum = TJson::ReadInt(*check, u"checkNum");
        info.FiscalDocNum = TJson::ReadInt(*check, u"fiscalDocNum");
        info.FiscalSign = TJson::ReadText(*check, u"fiscalSign");
        info.DateTime = ReadDeviceDateTime(*check, u"dateTime");
        info.CheckUrl = TJson::ReadText(*check, u"checkUrl");
        info.CheckSum = ReadMoney(*check, u"checkSum");
        info.ChangeSum = ReadMoney(*check, u"changeSum");
    });
}

#include "receipts/ReceiptSettings.h"

#include "common/CommonHelper.h"
#include "common/IniFile.h"
#include "receipts/GoodsRules.h"
#include "receipts/PropertyModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DateFormat = u"dd.MM.yyyy"_s;
const QString DateTimeFormat = u"dd.MM.yyyy HH:mm:ss"_s;

// One section with the conversions of its kinds.
class TSection
{
public:
    TSection(const TIniFile &ini, const QString &name) : FIni(ini), FName(name) {}

    QString Text(const QString &key, const QString &defaultValue = QString()) const
    {
        return FIni.ReadString(FName, key, defaultValue);
    }
    int Int(const QString &key, int defaultValue = 0) const { return FIni.ReadInteger(FName, key, defaultValue); }
    int Count(const QString &key) const { return FIni.ReadCount(FName, key, 0); }
    bool Bool(const QString &key, bool defaultValue) const { return FIni.ReadBool(FName, key, defaultValue); }
    TCurrency Number(const QString &key) const
    {
        // A number no amount field takes reads as the default, like a malformed one.
        const double value = FIni.ReadFloat(FName, key, 0.0);
        return TCurrency::FromDoubleChecked(TCommonHelper::ClassicRound(value, 4)).value_or(TCurrency());
    }
    TDateTime Date(const QString &key) const
    {
        const QString text = Text(key).trimmed();
        const QDateTime dateTime = QDateTime::fromString(text, DateTimeFormat);
        if (dateTime.isValid())
            return TDateTime::FromQDateTime(dateTime);
        const QDate date = QDate::fromString(text, DateFormat);
        return date.isValid() ? TDateTime::FromDate(date) : TDateTime();
    }

private:
    const TIniFile &FIni;
    QString FName;
};

class TSectionWriter
{
public:
    TSectionWriter(TIniFile &ini, const QString &name) : FIni(ini), FName(name) {}

    void Text(const QString &key, const QString &value) { FIni.WriteString(FName, key, value); }
    void Int(const QString &key, int value) { FIni.WriteInteger(FName, key, value); }
    void Bool(const QString &key, bool value) { FIni.WriteBool(FName, key, value); }
    void Number(const QString &key, TCurrency value)
    {
        Text(key, PlainNumber(value).replace(u'.', TCommonHelper::DecimalSeparator()));
    }
    void Date(const QString &key, TDateTime value) { Text(key, DateOf(value).toString(DateFormat)); }
    void DateTime(const QString &key, TDateTime value) { Text(key, DateTimeOf(value).toString(DateTimeFormat)); }

private:
    // 0 is written as the day count's own zero, 30.12.1899.
    static QDate DateOf(TDateTime value) { return value.IsZero() ? QDate(1899, 12, 30) : value.ToDate(); }
    static QDateTime DateTimeOf(TDateTime value)
    {
        return value.IsZero() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : value.ToQDateTime();
    }

    TIniFile &FIni;
    QString FName;
};

QString ElementKey(int index, const QString &member)
{
    return u"IndustryAttributes["_s + QString::number(index) + u"]."_s + member;
}

QList<TIndustryAttribute> LoadIndustry(const TSection &section)
{
    QList<TIndustryAttribute> list;
    const int count = section.Count(u"IndustryAttributes.Count"_s);
    for (int i = 0; i < count; ++i)
        list.append({section.Text(ElementKey(i, u"idFOIV"_s), u"001"_s), section.Date(ElementKey(i, u"DocDate"_s)),
                     section.Text(ElementKey(i, u"DocNum"_s)), section.Text(ElementKey(i, u"Value"_s))});
    return list;
}

void SaveIndustry(TSectionWriter &section, const QList<TIndustryAttribute> &list)
{
    section.Int(u"IndustryAttributes.Count"_s, int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        section.Text(ElementKey(i, u"idFOIV"_s), list[i].idFOIV);
        section.Date(ElementKey(i, u"DocDate"_s), list[i].DocDate);
        section.Text(ElementKey(i, u"DocNum"_s), list[i].DocNum);
        section.Text(ElementKey(i, u"Value"_s), list[i].Value);
    }
}

// The agent's text fields and their keys after the "PayAgent" prefix.
const std::pair<QString, QString TPayAgent::*> AgentTexts[] = {
    {u"PayingOp"_s, &TPayAgent::PayingOp},           {u"PayingPhone"_s, &TPayAgent::PayingPhone},
    {u"TransfName"_s, &TPayAgent::TransfName},       {u"TransfINN"_s, &TPayAgent::TransfINN},
    {u"TransfAddress"_s, &TPayAgent::TransfAddress}, {u"TransfPhone"_s, &TPayAgent::TransfPhone},
    {u"OperatorPhone"_s, &TPayAgent::OperatorPhone}, {u"SupplierPhone"_s, &TPayAgent::SupplierPhone},
    {u"SupplierINN"_s, &TPayAgent::SupplierINN},     {u"SupplierName"_s, &TPayAgent::SupplierName},
};

} // namespace

TOpenCheckInfo TReceiptSettings::LoadOpenCheckInfo(const TIniFile &ini, const QString &cashierName,
                                                   const QString &cashierInn)
{
    const TSection s(ini, ReceiptKeys::OpenCheck);
    TOpenCheckInfo info;
    info.CheckType = s.Int(u"CheckType"_s);
    info.TaxSystem = s.Int(u"TaxSystem"_s);
    info.Address = s.Text(u"Address"_s);
    info.Location = s.Text(u"Location"_s);
    info.AutomatNum = s.Text(u"AutomatNum"_s);
    info.SenderEmail = s.Text(u"SenderEmail"_s);
    info.SendCheckTo = s.Text(u"SendCheckTo"_s);
    info.AdditionalProps = s.Text(u"AdditionalProps"_s);
    info.Cashier.Name = s.Text(u"CashierName"_s, cashierName);
    info.Cashier.INN = s.Text(u"CashierInn"_s, cashierInn);
    info.Buyer.Name = s.Text(u"BuyerName"_s);
    info.Buyer.INN = s.Text(u"BuyerInn"_s);
    info.Buyer.Birthday = s.Date(u"BuyerBirthday"_s);
    info.Buyer.Citizenship = s.Text(u"BuyerCitizenship"_s);
    info.Buyer.DocType = s.Text(u"BuyerDocType"_s);
    info.Buyer.DocData = s.Text(u"BuyerDocData"_s);
    info.Buyer.Address = s.Text(u"BuyerAddress"_s);
    info.CorrectionInfo.CorrectionType = s.Int(u"CorrectionType"_s);
    info.CorrectionInfo.CauseDocDate = s.Date(u"CorrectionDocDate"_s);
    info.CorrectionInfo.CauseDocNum = s.Text(u"CorrectionDocNum"_s);
    info.UserAttr.Name = s.Text(u"UserAttrName"_s);
    info.UserAttr.Value = s.Text(u"UserAttrValue"_s);
    info.OrcAttribute.ID = s.Int(u"OrcAttrID"_s);
    info.OrcAttribute.Time = s.Date(u"OrcAttrTime"_s);
    info.OrcAttribute.Value = s.Text(u"OrcAttrValue"_s);
    info.IndustryAttributes = LoadIndustry(s);
    return info;
}

void TReceiptSettings::SaveOpenCheckInfo(TIniFile &ini, const TOpenCheckInfo &info)
{
    TSectionWriter s(ini, ReceiptKeys::OpenCheck);
    s.Int(u"CheckType"_s, info.CheckType);
    s.Int(u"TaxSystem"_s, info.TaxSystem);
    s.Text(u"Address"_s, info.Address);
    s.Text(u"Location"_s, info.Location);
    s.Text(u"AutomatNum"_s, info.AutomatNum);
    s.Text(u"SenderEmail"_s, info.SenderEmail);
    s.Text(u"SendCheckTo"_s, info.SendCheckTo);
    s.Text(u"AdditionalProps"_s, info.AdditionalProps);
    s.Text(u"CashierName"_s, info.Cashier.Name);
    s.Text(u"CashierInn"_s, info.Cashier.INN);
    s.Text(u"BuyerName"_s, info.Buyer.Name);
    s.Text(u"BuyerInn"_s, info.Buyer.INN);
    s.Date(u"BuyerBirthday"_s, info.Buyer.Birthday);
    s.Text(u"BuyerCitizenship"_s, info.Buyer.Citizenship);
    s.Text(u"BuyerDocType"_s, info.Buyer.DocType);
    s.Text(u"BuyerDocData"_s, info.Buyer.DocData);
    s.Text(u"BuyerAddress"_s, info.Buyer.Address);
    s.Int(u"CorrectionType"_s, info.CorrectionInfo.CorrectionType);
    s.Date(u"CorrectionDocDate"_s, info.CorrectionInfo.CauseDocDate);
    s.Text(u"CorrectionDocNum"_s, info.CorrectionInfo.CauseDocNum);
    s.Text(u"UserAttrName"_s, info.UserAttr.Name);
    s.Text(u"UserAttrValue"_s, info.UserAttr.Value);
    s.Int(u"OrcAttrID"_s, info.OrcAttribute.ID);
    s.DateTime(u"OrcAttrTime"_s, info.OrcAttribute.Time);
    s.Text(u"OrcAttrValue"_s, info.OrcAttribute.Value);
    SaveIndustry(s, info.IndustryAttributes);
}

bool TReceiptSettings::LoadPrintDoc(const TIniFile &ini)
{
    return TSection(ini, ReceiptKeys::OpenCheck).Bool(ReceiptKeys::PrintDoc, true);
}

void TReceiptSettings::SavePrintDoc(TIniFile &ini, bool printDoc)
{
    TSectionWriter(ini, ReceiptKeys::OpenCheck).Bool(ReceiptKeys::PrintDoc, printDoc);
}

TGoodsInfo TReceiptSettings::LoadGoodsInfo(const TIniFile &ini)
{
    const TSection s(ini, ReceiptKeys::AddCheckPos);
    TGoodsInfo info;
    info.ProductName = s.Text(u"ProductName"_s, u"Тестовый товар"_s);
    info.Qty = s.Number(u"Qty"_s);
    info.Price = s.Number(u"Price"_s);
    info.Sum = s.Number(u"Sum"_s);
    info.TaxCode = s.Int(u"TaxCode"_s, 6);
    info.PaymentFormCode = s.Int(u"PaymentFormCode"_s, 4);
    info.ProductTypeCode = s.Int(u"ProductTypeCode"_s, 1);
    info.CountryOfOrigin = s.Text(u"CountryOfOrigin"_s);
    info.CustomsDeclaration = s.Text(u"CustomsDeclaration"_s);
    info.ExciseAmount = s.Number(u"ExciseAmount"_s);
    info.AddInfo = s.Text(u"AddInfo"_s);
    info.MeasureUnit = s.Int(u"MeasureUnit"_s);
    info.AdditionalAttribute = s.Text(u"AdditionalAttribute"_s);
    info.PayAgentPresent = s.Bool(u"PayAgentPresent"_s, false);
    info.PayAgent.Code = s.Int(u"PayAgentCode"_s);
    for (const auto &[key, member] : AgentTexts)
        info.PayAgent.*member = s.Text(u"PayAgent"_s + key);
    info.IndustryAttributes = LoadIndustry(s);

    // The marking data start afresh: a code is sold once.
    info.MCInfoExists = TGoodsRules::IsMarkedType(info.ProductTypeCode);
    info.MCInfo = TMCInfo();
    info.MCInfo.PlannedStatus = 1;
    if (info.MCInfoExists) {
        info.MeasureUnit = 0;
        info.Qty = TCurrency::FromUnits(TCurrency::Scale);
        info.Sum = PositionCost(info.Price, info.Qty);
    }
    return info;
}

void TReceiptSettings::SaveGoodsInfo(TIniFile &ini, const TGoodsInfo &info)
{
    TSectionWriter s(ini, ReceiptKeys::AddCheckPos);
    s.Text(u"ProductName"_s, info.ProductName);
    s.Number(u"Qty"_s, info.Qty);
    s.Number(u"Price"_s, info.Price);
    s.Number(u"Sum"_s, info.Sum);
    s.Int(u"TaxCode"_s, info.TaxCode);
    s.Int(u"PaymentFormCode"_s, info.PaymentFormCode);
    s.Int(u"ProductTypeCode"_s, info.ProductTypeCode);
    s.Text(u"CountryOfOrigin"_s, info.CountryOfOrigin);
    s.Text(u"CustomsDeclaration"_s, info.CustomsDeclaration);
    s.Number(u"ExciseAmount"_s, info.ExciseAmount);
    s.Text(u"AddInfo"_s, info.AddInfo);
    s.Int(u"MeasureUnit"_s, info.MeasureUnit);
    s.Text(u"AdditionalAttribute"_s, info.AdditionalAttribute);
    s.Bool(u"PayAgentPresent"_s, info.PayAgentPresent);
    s.Int(u"PayAgentCode"_s, info.PayAgent.Code);
    for (const auto &[key, member] : AgentTexts)
        s.Text(u"PayAgent"_s + key, info.PayAgent.*member);
    SaveIndustry(s, info.IndustryAttributes);
    s.Bool(u"MCInfoExists"_s, info.MCInfoExists);
    s.Text(u"MCInfoMC"_s, info.MCInfo.MC);
    s.Text(u"MCInfoEAN"_s, info.MCInfo.EAN);
    s.Int(u"MCInfoProcessingMode"_s, info.MCInfo.ProcessingMode);
    s.Int(u"MCInfoPlannedStatus"_s, info.MCInfo.PlannedStatus);
    s.Int(u"MCInfoPartNumerator"_s, info.MCInfo.PartNumerator);
    s.Int(u"MCInfoPartDenominator"_s, info.MCInfo.PartDenominator);
}

TCloseCheckInfo TReceiptSettings::LoadCloseCheckInfo(const TIniFile &ini)
{
    const TSection s(ini, ReceiptKeys::CloseCheck);
    TCloseCheckInfo info;
    info.AddHeadInfo = s.Text(u"AddHeadInfo"_s);
    info.AddInfo = s.Text(u"AddInfo"_s);
    return info;
}

void TReceiptSettings::SaveCloseCheckInfo(TIniFile &ini, const TCloseCheckInfo &info)
{
    TSectionWriter s(ini, ReceiptKeys::CloseCheck);
    s.Text(u"AddHeadInfo"_s, info.AddHeadInfo);
    s.Text(u"AddInfo"_s, info.AddInfo);
}

/*
 * Loads and saves the receipt dialogs' records in ini sections. Each record type has a static list
 * of TKey entries, and each entry binds one ini key to one record member. LoadKeys and SaveKeys
 * walk that list in order through a TSection reader or a TSectionWriter. Loading starts from a
 * defaults record. Keys whose Load is cleared are written but never read back. Goods loading then
 * resets the marking data.
 */
#include "receipts/ReceiptSettings.h"

#include "common/CommonHelper.h"
#include "common/IniFile.h"
#include "receipts/GoodsRules.h"
#include "receipts/PropertyModel.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Date-only and date-time text formats. Date() tries the date-time format first, then the
// date-only one.
const QString DateFormat = u"dd.MM.yyyy"_s;
const QString DateTimeFormat = u"dd.MM.yyyy HH:mm:ss"_s;

// One section with the conversions of its kinds.
class TSection
{
public:
    // Holds a reference to the ini, so the ini must outlive the section. Every read goes to the
    // section named here.
    TSection(const TIniFile &ini, const QString &name) : FIni(ini), FName(name) {}

    QString Text(const QString &key, const QString &defaultValue = QString()) const
    {
        return FIni.ReadString(FName, key, defaultValue);
    }
    // The caller's default comes back when the key cannot be read; that is how the keys keep a
    // record's prior value.
    int Int(const QString &key, int defaultValue = 0) const { return FIni.ReadInteger(FName, key, defaultValue); }
    // Always defaults to 0, so a missing count means no elements.
    int Count(const QString &key) const { return FIni.ReadCount(FName, key, 0); }
    bool Bool(const QString &key, bool defaultValue) const { return FIni.ReadBool(FName, key, defaultValue); }
    TCurrency Number(const QString &key, TCurrency defaultValue = {}) const
    {
        // A number no amount field takes reads as the default, like a malformed one.
        const double value = FIni.ReadFloat(FName, key, defaultValue.ToDouble());
        // Rounded to 4 decimals first, so 12.345678 becomes 12.3457. FromDoubleChecked returns an
        // empty optional for an unrepresentable value, and value_or falls back to the default.
        return TCurrency::FromDoubleChecked(TCommonHelper::ClassicRound(value, 4)).value_or(defaultValue);
    }
    // Takes no default: text matching neither format, including a missing key, yields TDateTime().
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

// Writes through the same conversions that TSection reads back, with the same formats.
class TSectionWriter
{
public:
    TSectionWriter(TIniFile &ini, const QString &name) : FIni(ini), FName(name) {}

    void Text(const QString &key, const QString &value) { FIni.WriteString(FName, key, value); }
    void Int(const QString &key, int value) { FIni.WriteInteger(FName, key, value); }
    void Bool(const QString &key, bool value) { FIni.WriteBool(FName, key, value); }
    void Number(const QString &key, TCurrency value)
    {
        // PlainNumber's '.' is replaced by TCommonHelper::DecimalSeparator() before the text is
        // written.
        Text(key, PlainNumber(value).replace(u'.', TCommonHelper::DecimalSeparator()));
    }
    void Date(const QString &key, TDateTime value) { Text(key, DateOf(value).toString(DateFormat)); }
    void DateTime(const QString &key, TDateTime value) { Text(key, DateTimeOf(value).toString(DateTimeFormat)); }

private:
    // 0 is written as the day count's own zero, 30.12.1899.
    static QDate DateOf(TDateTime value) { return value.IsZero() ? QDate(1899, 12, 30) : value.ToDate(); }
    // Same zero rule as DateOf, at midnight.
    static QDateTime DateTimeOf(TDateTime value)
    {
        return value.IsZero() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : value.ToQDateTime();
    }

    TIniFile &FIni;
    QString FName;
};

// For example, index 2 with "Value" gives "IndustryAttributes[2].Value".
QString ElementKey(int index, const QString &member)
{
    return u"IndustryAttributes["_s + QString::number(index) + u"]."_s + member;
}

// A missing count reads as 0 and gives an empty list. idFOIV defaults to "001". The brace order
// idFOIV, DocDate, DocNum, Value must follow TIndustryAttribute's member order.
QList<TIndustryAttribute> LoadIndustry(const TSection &section)
{
    QList<TIndustryAttribute> list;
    const int count = section.Count(u"IndustryAttributes.Count"_s);
    for (int i = 0; i < count; ++i)
        list.append({section.Text(ElementKey(i, u"idFOIV"_s), u"001"_s), section.Date(ElementKey(i, u"DocDate"_s)),
                     section.Text(ElementKey(i, u"DocNum"_s)), section.Text(ElementKey(i, u"Value"_s))});
    return list;
}

// Writes the count first. Loading reads only that many entries, so elements left over from a
// longer earlier list are never read back.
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

// One key of a dialog's section: how it is read into the dialog's record
// and written from it. A key that is missing or cannot be read keeps the
// record's value, so the record handed to Load carries the defaults.
template <class TInfo>
struct TKey
{
    std::function<void(const TSection &, TInfo &)> Load; // none: written only
    // SaveKeys calls Save without checking it, so every key must have one.
    std::function<void(TSectionWriter &, const TInfo &)> Save;
};

// A key of one kind, bound to a member through `field`, a generic lambda
// giving the member of a record (const or not); `read` and `write` are the
// section's conversions of that kind.
template <class TInfo, class TField, class TRead, class TWrite>
TKey<TInfo> ValueKey(const QString &key, TField field, TRead read, TWrite write)
{
    // Load passes the member's current value as the default, so a key that cannot be read leaves
    // the member unchanged. read and write are member-function pointers, called through .* on the
    // section.
    return {.Load = [key, field, read](const TSection &s, TInfo &info) { field(info) = (s.*read)(key, field(info)); },
            .Save = [key, field, write](TSectionWriter &s, const TInfo &info) { (s.*write)(key, field(info)); }};
}

// TextKey, IntKey, BoolKey and NumberKey only choose the pair of conversions. The member's type
// must match what those conversions return and take.
template <class TInfo, class TField>
TKey<TInfo> TextKey(const QString &key, TField field)
{
    return ValueKey<TInfo>(key, field, &TSection::Text, &TSectionWriter::Text);
}

template <class TInfo, class TField>
TKey<TInfo> IntKey(const QString &key, TField field)
{
    return ValueKey<TInfo>(key, field, &TSection::Int, &TSectionWriter::Int);
}

template <class TInfo, class TField>
TKey<TInfo> BoolKey(const QString &key, TField field)
{
    return ValueKey<TInfo>(key, field, &TSection::Bool, &TSectionWriter::Bool);
}

template <class TInfo, class TField>
TKey<TInfo> NumberKey(const QString &key, TField field)
{
    return ValueKey<TInfo>(key, field, &TSection::Number, &TSectionWriter::Number);
}

// A date; written with its time when `withTime`, read either way.
template <class TInfo, class TField>
TKey<TInfo> DateKey(const QString &key, TField field, bool withTime = false)
{
    // Unlike the other kinds, a date does not keep the record's value: a missing or unparsable
    // text loads as TDateTime().
    return {.Load = [key, field](const TSection &s, TInfo &info) { field(info) = s.Date(key); },
            .Save = [key, field, withTime](TSectionWriter &s, const TInfo &info) {
                // Reading needs no flag, since Date() accepts both formats.
                withTime ? s.DateTime(key, field(info)) : s.Date(key, field(info));
            }};
}

template <class TInfo>
TKey<TInfo> IndustryKeys()
{
    // One entry stands for the whole indexed group plus its count. TInfo must have an
    // IndustryAttributes member.
    return {.Load = [](const TSection &s, TInfo &info) { info.IndustryAttributes = LoadIndustry(s); },
            .Save = [](TSectionWriter &s, const TInfo &info) { SaveIndustry(s, info.IndustryAttributes); }};
}

// Clears Load, so LoadKeys skips this key and the record keeps its default; Save is kept.
template <class TKeyOf>
TKeyOf WrittenOnly(TKeyOf key)
{
    key.Load = nullptr;
    return key;
}

// A generic lambda returning a reference. auto & deduces const for a const record, so the same
// accessor serves both Load and Save.
#define ZORV_FIELD(member) [](auto &info) -> auto & { return info.member; }

// Built once on first call. Writes follow this order.
const QList<TKey<TOpenCheckInfo>> &OpenCheckKeys()
{
    using T = TOpenCheckInfo;
    // The cashier keys are read on top of the defaults that LoadOpenCheckInfo passes in.
    static const QList<TKey<T>> keys = {
        IntKey<T>(u"CheckType"_s, ZORV_FIELD(CheckType)),
        IntKey<T>(u"TaxSystem"_s, ZORV_FIELD(TaxSystem)),
        TextKey<T>(u"Address"_s, ZORV_FIELD(Address)),
        TextKey<T>(u"Location"_s, ZORV_FIELD(Location)),
        TextKey<T>(u"AutomatNum"_s, ZORV_FIELD(AutomatNum)),
        TextKey<T>(u"SenderEmail"_s, ZORV_FIELD(SenderEmail)),
        TextKey<T>(u"SendCheckTo"_s, ZORV_FIELD(SendCheckTo)),
        TextKey<T>(u"AdditionalProps"_s, ZORV_FIELD(AdditionalProps)),
        TextKey<T>(u"CashierName"_s, ZORV_FIELD(Cashier.Name)),
        TextKey<T>(u"CashierInn"_s, ZORV_FIELD(Cashier.INN)),
        TextKey<T>(u"BuyerName"_s, ZORV_FIELD(Buyer.Name)),
        TextKey<T>(u"BuyerInn"_s, ZORV_FIELD(Buyer.INN)),
        DateKey<T>(u"BuyerBirthday"_s, ZORV_FIELD(Buyer.Birthday)),
        TextKey<T>(u"BuyerCitizenship"_s, ZORV_FIELD(Buyer.Citizenship)),
        TextKey<T>(u"BuyerDocType"_s, ZORV_FIELD(Buyer.DocType)),
        TextKey<T>(u"BuyerDocData"_s, ZORV_FIELD(Buyer.DocData)),
        TextKey<T>(u"BuyerAddress"_s, ZORV_FIELD(Buyer.Address)),
        IntKey<T>(u"CorrectionType"_s, ZORV_FIELD(CorrectionInfo.CorrectionType)),
        DateKey<T>(u"CorrectionDocDate"_s, ZORV_FIELD(CorrectionInfo.CauseDocDate)),
        TextKey<T>(u"CorrectionDocNum"_s, ZORV_FIELD(CorrectionInfo.CauseDocNum)),
        TextKey<T>(u"UserAttrName"_s, ZORV_FIELD(UserAttr.Name)),
        TextKey<T>(u"UserAttrValue"_s, ZORV_FIELD(UserAttr.Value)),
        IntKey<T>(u"OrcAttrID"_s, ZORV_FIELD(OrcAttribute.ID)),
        DateKey<T>(u"OrcAttrTime"_s, ZORV_FIELD(OrcAttribute.Time), true),
        TextKey<T>(u"OrcAttrValue"_s, ZORV_FIELD(OrcAttribute.Value)),
        IndustryKeys<T>(),
    };
    return keys;
}

// Ini key names drop the dots used by the field table, for example PayAgentPresent against
// PayAgent.Present.
const QList<TKey<TGoodsInfo>> &GoodsKeys()
{
    using T = TGoodsInfo;
    // Sum is stored, but LoadGoodsInfo recomputes it for marked goods.
    static const QList<TKey<T>> keys = {
        TextKey<T>(u"ProductName"_s, ZORV_FIELD(ProductName)),
        NumberKey<T>(u"Qty"_s, ZORV_FIELD(Qty)),
        NumberKey<T>(u"Price"_s, ZORV_FIELD(Price)),
        NumberKey<T>(u"Sum"_s, ZORV_FIELD(Sum)),
        IntKey<T>(u"TaxCode"_s, ZORV_FIELD(TaxCode)),
        IntKey<T>(u"PaymentFormCode"_s, ZORV_FIELD(PaymentFormCode)),
        IntKey<T>(u"ProductTypeCode"_s, ZORV_FIELD(ProductTypeCode)),
        TextKey<T>(u"CountryOfOrigin"_s, ZORV_FIELD(CountryOfOrigin)),
        TextKey<T>(u"CustomsDeclaration"_s, ZORV_FIELD(CustomsDeclaration)),
        NumberKey<T>(u"ExciseAmount"_s, ZORV_FIELD(ExciseAmount)),
        TextKey<T>(u"AddInfo"_s, ZORV_FIELD(AddInfo)),
        IntKey<T>(u"MeasureUnit"_s, ZORV_FIELD(MeasureUnit)),
        TextKey<T>(u"AdditionalAttribute"_s, ZORV_FIELD(AdditionalAttribute)),
        BoolKey<T>(u"PayAgentPresent"_s, ZORV_FIELD(PayAgentPresent)),
        IntKey<T>(u"PayAgentCode"_s, ZORV_FIELD(PayAgent.Code)),
        TextKey<T>(u"PayAgentPayingOp"_s, ZORV_FIELD(PayAgent.PayingOp)),
        TextKey<T>(u"PayAgentPayingPhone"_s, ZORV_FIELD(PayAgent.PayingPhone)),
        TextKey<T>(u"PayAgentTransfName"_s, ZORV_FIELD(PayAgent.TransfName)),
        TextKey<T>(u"PayAgentTransfINN"_s, ZORV_FIELD(PayAgent.TransfINN)),
        TextKey<T>(u"PayAgentTransfAddress"_s, ZORV_FIELD(PayAgent.TransfAddress)),
        TextKey<T>(u"PayAgentTransfPhone"_s, ZORV_FIELD(PayAgent.TransfPhone)),
        TextKey<T>(u"PayAgentOperatorPhone"_s, ZORV_FIELD(PayAgent.OperatorPhone)),
        TextKey<T>(u"PayAgentSupplierPhone"_s, ZORV_FIELD(PayAgent.SupplierPhone)),
        TextKey<T>(u"PayAgentSupplierINN"_s, ZORV_FIELD(PayAgent.SupplierINN)),
        TextKey<T>(u"PayAgentSupplierName"_s, ZORV_FIELD(PayAgent.SupplierName)),
        IndustryKeys<T>(),
        // The marking data are kept for the record only: a code is sold once.
        WrittenOnly(BoolKey<T>(u"MCInfoExists"_s, ZORV_FIELD(MCInfoExists))),
        WrittenOnly(TextKey<T>(u"MCInfoMC"_s, ZORV_FIELD(MCInfo.MC))),
        WrittenOnly(TextKey<T>(u"MCInfoEAN"_s, ZORV_FIELD(MCInfo.EAN))),
        WrittenOnly(IntKey<T>(u"MCInfoProcessingMode"_s, ZORV_FIELD(MCInfo.ProcessingMode))),
        WrittenOnly(IntKey<T>(u"MCInfoPlannedStatus"_s, ZORV_FIELD(MCInfo.PlannedStatus))),
        WrittenOnly(IntKey<T>(u"MCInfoPartNumerator"_s, ZORV_FIELD(MCInfo.PartNumerator))),
        WrittenOnly(IntKey<T>(u"MCInfoPartDenominator"_s, ZORV_FIELD(MCInfo.PartDenominator))),
    };
    return keys;
}

// Only the two print texts are stored; payment sums and rounding are not.
const QList<TKey<TCloseCheckInfo>> &CloseCheckKeys()
{
    using T = TCloseCheckInfo;
    // Both are plain text keys, so a missing key keeps the empty default.
    static const QList<TKey<T>> keys = {
        TextKey<T>(u"AddHeadInfo"_s, ZORV_FIELD(AddHeadInfo)),
        TextKey<T>(u"AddInfo"_s, ZORV_FIELD(AddInfo)),
    };
    return keys;
}

#undef ZORV_FIELD

// info is taken by value: the defaults in, the loaded record out. Keys are applied in list order,
// and those with no Load are skipped.
template <class TInfo>
TInfo LoadKeys(const TIniFile &ini, const QString &section, const QList<TKey<TInfo>> &keys, TInfo info)
{
    const TSection s(ini, section);
    for (const TKey<TInfo> &key : keys)
        if (key.Load)
            key.Load(s, info);
    return info;
}

// Writes every key, including the ones marked written only.
template <class TInfo>
void SaveKeys(TIniFile &ini, const QString &section, const QList<TKey<TInfo>> &keys, const TInfo &info)
{
    TSectionWriter s(ini, section);
    for (const TKey<TInfo> &key : keys)
        key.Save(s, info);
}

} // namespace

// The cashier name and INN are only defaults; values stored in the ini replace them.
TOpenCheckInfo TReceiptSettings::LoadOpenCheckInfo(const TIniFile &ini, const QString &cashierName,
                                                   const QString &cashierInn)
{
    TOpenCheckInfo defaults;
    defaults.Cashier = {cashierName, cashierInn};
    return LoadKeys(ini, ReceiptKeys::OpenCheck, OpenCheckKeys(), defaults);
}

void TReceiptSettings::SaveOpenCheckInfo(TIniFile &ini, const TOpenCheckInfo &info)
{
    SaveKeys(ini, ReceiptKeys::OpenCheck, OpenCheckKeys(), info);
}

// Kept in the same section as the open-check keys, but outside OpenCheckKeys. Missing means print.
bool TReceiptSettings::LoadPrintDoc(const TIniFile &ini)
{
    return TSection(ini, ReceiptKeys::OpenCheck).Bool(ReceiptKeys::PrintDoc, true);
}

void TReceiptSettings::SavePrintDoc(TIniFile &ini, bool printDoc)
{
    TSectionWriter(ini, ReceiptKeys::OpenCheck).Bool(ReceiptKeys::PrintDoc, printDoc);
}

// Quantity, price and sum start at zero; the other defaults come from TGoodsRules::DefaultInfo.
TGoodsInfo TReceiptSettings::LoadGoodsInfo(const TIniFile &ini)
{
    TGoodsInfo defaults = TGoodsRules::DefaultInfo();
    defaults.Qty = defaults.Price = defaults.Sum = TCurrency();
    TGoodsInfo info = LoadKeys(ini, ReceiptKeys::AddCheckPos, GoodsKeys(), defaults);

    // The marking data start afresh: a code is sold once.
    info.MCInfoExists = TGoodsRules::IsMarkedType(info.ProductTypeCode);
    // Cleared after loading, so the written-only marking keys never come back.
    info.MCInfo = TMCInfo();
    // 1 is the first key of the goods table's planned-status list.
    info.MCInfo.PlannedStatus = 1;
    if (info.MCInfoExists) {
        // A marked product gets measure unit 0.
        info.MeasureUnit = 0;
        // The quantity is set to TCurrency::Scale raw units.
        info.Qty = TCurrency::FromUnits(TCurrency::Scale);
        // Recomputed from the loaded Price so that Sum agrees with the reset quantity.
        info.Sum = PositionCost(info.Price, info.Qty);
    }
    return info;
}

void TReceiptSettings::SaveGoodsInfo(TIniFile &ini, const TGoodsInfo &info)
{
    SaveKeys(ini, ReceiptKeys::AddCheckPos, GoodsKeys(), info);
}

// Starts from a default-constructed record.
TCloseCheckInfo TReceiptSettings::LoadCloseCheckInfo(const TIniFile &ini)
{
    return LoadKeys(ini, ReceiptKeys::CloseCheck, CloseCheckKeys(), TCloseCheckInfo());
}

void TReceiptSettings::SaveCloseCheckInfo(TIniFile &ini, const TCloseCheckInfo &info)
{
    SaveKeys(ini, ReceiptKeys::CloseCheck, CloseCheckKeys(), info);
}

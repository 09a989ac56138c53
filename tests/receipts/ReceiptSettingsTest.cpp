/*
 * Exercises TReceiptSettings, which writes the open, goods and close info structs to the
 * OpenCheck, AddCheckPos and CloseCheck ini sections and reads them back, falling back to defaults
 * for missing or unreadable keys. Industry attributes are stored as a Count key followed by
 * indexed keys. Loading limits the count by the keys actually present and starts a goods
 * position's marking afresh. ReceiptTexts is tested on the lines it builds: the next receipt
 * number, status lines by code, VAT rate refusals by firmware date, and repeat-print errors.
 */
#include "common/IniFile.h"
#include "receipts/ReceiptSettings.h"
#include "receipts/ReceiptTexts.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Builds a TDateTime from a calendar date alone, for the date-only fields below.
TDateTime Day(int year, int month, int day)
{
    return TDateTime::FromDate(QDate(year, month, day));
}

// With an empty ini, the cashier comes from the arguments and the print flag defaults to true.
// After a save, dates are written day.month.year and times with seconds. Loading returns the saved
// values, including the third industry attribute.
TEST(ReceiptSettings, OpeningValuesMakeTheRoundTripAndMissingOnesGiveDefaults)
{
    TIniFile ini;
    TOpenCheckInfo empty = TReceiptSettings::LoadOpenCheckInfo(ini, u"Кассир"_s, u"500100732259"_s);
    EXPECT_EQ(empty.Cashier.Name, u"Кассир"_s);
    EXPECT_EQ(empty.Cashier.INN, u"500100732259"_s);
    EXPECT_TRUE(TReceiptSettings::LoadPrintDoc(ini));

    TOpenCheckInfo info;
    info.CheckType = 6;
    info.TaxSystem = 1;
    info.SendCheckTo = u"buyer@example.ru"_s;
    info.Buyer.Birthday = Day(1980, 5, 17);
    info.CorrectionInfo.CorrectionType = 1;
    info.CorrectionInfo.CauseDocDate = Day(2026, 12, 13);
    info.CorrectionInfo.CauseDocNum = u"ПР-17"_s;
    info.OrcAttribute = {7, TDateTime::FromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5))), u"оп"_s};
    for (int i = 0; i < 3; ++i)
        info.IndustryAttributes.append({u"00"_s + QString::number(i + 1), Day(2026, 1, i + 1), u"N"_s, u"V"_s});
    TReceiptSettings::SaveOpenCheckInfo(ini, info);
    TReceiptSettings::SavePrintDoc(ini, false);
    EXPECT_EQ(ini.ReadString(u"OpenCheck"_s, u"CorrectionDocDate"_s, {}), u"13.12.2026"_s);
    EXPECT_EQ(ini.ReadString(u"OpenCheck"_s, u"BuyerBirthday"_s, {}), u"17.05.1980"_s);
    EXPECT_EQ(ini.ReadString(u"OpenCheck"_s, u"OrcAttrTime"_s, {}), u"13.12.2026 14:05:00"_s);

    const TOpenCheckInfo read = TReceiptSettings::LoadOpenCheckInfo(ini, QString(), QString());
    EXPECT_EQ(read.CheckType, 6);
    EXPECT_EQ(read.SendCheckTo, info.SendCheckTo);
    EXPECT_EQ(read.Buyer.Birthday, info.Buyer.Birthday);
    EXPECT_EQ(read.CorrectionInfo.CauseDocDate, info.CorrectionInfo.CauseDocDate);
    EXPECT_EQ(read.CorrectionInfo.CauseDocNum, info.CorrectionInfo.CauseDocNum);
    EXPECT_EQ(read.OrcAttribute.Time, info.OrcAttribute.Time);
    ASSERT_EQ(read.IndustryAttributes.size(), 3);
    EXPECT_EQ(read.IndustryAttributes[2].idFOIV, u"003"_s);
    EXPECT_EQ(read.IndustryAttributes[2].DocDate, Day(2026, 1, 3));
    EXPECT_FALSE(TReceiptSettings::LoadPrintDoc(ini));

    // One attribute fewer: the count drops, the third element's keys stay.
    info.IndustryAttributes.removeLast();
    info.Buyer.Birthday = TDateTime();
    TReceiptSettings::SaveOpenCheckInfo(ini, info);
    // Saving writes the new count but does not delete the index 2 keys; loading reads only Count
    // entries, so the stale keys are ignored.
    EXPECT_EQ(ini.ReadInteger(u"OpenCheck"_s, u"IndustryAttributes.Count"_s, 0), 2);
    EXPECT_EQ(ini.ReadString(u"OpenCheck"_s, u"IndustryAttributes[2].idFOIV"_s, {}), u"003"_s);
    // A zero date is still written, as the zero date's text, and reads back as zero.
    EXPECT_EQ(ini.ReadString(u"OpenCheck"_s, u"BuyerBirthday"_s, {}), u"30.12.1899"_s);
    EXPECT_TRUE(TReceiptSettings::LoadOpenCheckInfo(ini, {}, {}).Buyer.Birthday.IsZero());
}

// The section as key=value lines, in the file's order.
QStringList SectionLines(const TIniFile &ini, const QString &section)
{
    QStringList lines;
    // ReadSection gives the keys in file order, so the comparison below also catches a change in
    // key order.
    for (const QString &key : ini.ReadSection(section))
        lines << key + u'=' + ini.ReadString(section, key, {});
    return lines;
}

// Every key a dialog writes is read back as written: a section with a value
// of its own in every key, loaded and saved again, is the same section.
TEST(ReceiptSettings, EveryKeyMakesTheRoundTrip)
{
    TIniFile ini;
    int n = 0;
    // Both lambdas share n, so every string and amount is distinct, and a value written under the
    // wrong key would change the reloaded section.
    const auto text = [&n] { return u"значение "_s + QString::number(++n); };
    // Adding 12345 units keeps four fractional digits in each amount, since a whole is ten
    // thousand units, as the amount cases below show.
    const auto number = [&n] { return TCurrency::FromUnits(12345 + 10000 * ++n); };
    TOpenCheckInfo open;
    for (QString *field : {&open.Address, &open.Location, &open.AutomatNum, &open.SenderEmail, &open.SendCheckTo,
                           &open.AdditionalProps, &open.Cashier.Name, &open.Cashier.INN, &open.Buyer.Name,
                           &open.Buyer.INN, &open.Buyer.Citizenship, &open.Buyer.DocType, &open.Buyer.DocData,
                           &open.Buyer.Address, &open.CorrectionInfo.CauseDocNum, &open.UserAttr.Name,
                           &open.UserAttr.Value, &open.OrcAttribute.Value})
        *field = text();
    open.CheckType = 5;
    open.TaxSystem = 3;
    open.CorrectionInfo.CorrectionType = 1;
    open.OrcAttribute.ID = 9;
    open.Buyer.Birthday = Day(1980, 5, 17);
    open.CorrectionInfo.CauseDocDate = Day(2026, 12, 13);
    open.OrcAttribute.Time = TDateTime::FromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5)));
    open.IndustryAttributes = {{u"003"_s, Day(2026, 2, 1), text(), text()}};
    TGoodsInfo goods;
    for (QString *field : {&goods.ProductName, &goods.CountryOfOrigin, &goods.CustomsDeclaration, &goods.AddInfo,
                           &goods.AdditionalAttribute, &goods.PayAgent.PayingOp, &goods.PayAgent.PayingPhone,
                           &goods.PayAgent.TransfName, &goods.PayAgent.TransfINN, &goods.PayAgent.TransfAddress,
                           &goods.PayAgent.TransfPhone, &goods.PayAgent.OperatorPhone, &goods.PayAgent.SupplierPhone,
                           &goods.PayAgent.SupplierINN, &goods.PayAgent.SupplierName})
        *field = text();
    for (TCurrency *field : {&goods.Qty, &goods.Price, &goods.Sum, &goods.ExciseAmount})
        *field = number();
    goods.TaxCode = 2;
    goods.PaymentFormCode = 3;
    goods.ProductTypeCode = 7;
    goods.MeasureUnit = 11;
    goods.PayAgentPresent = true;
    goods.PayAgent.Code = 5;
    goods.IndustryAttributes = {{u"004"_s, Day(2026, 3, 1), text(), text()}};
    goods.MCInfo.PlannedStatus = 1; // the marking data are written, and start afresh when read
    TCloseCheckInfo close;
    close.AddHeadInfo = text();
    close.AddInfo = text();

    TReceiptSettings::SaveOpenCheckInfo(ini, open);
    TReceiptSettings::SaveGoodsInfo(ini, goods);
    TReceiptSettings::SaveCloseCheckInfo(ini, close);
    TIniFile again;
    // Each section is loaded and saved into a fresh ini; any key that is not read back as written
    // makes the two sections differ.
    TReceiptSettings::SaveOpenCheckInfo(again, TReceiptSettings::LoadOpenCheckInfo(ini, {}, {}));
    TReceiptSettings::SaveGoodsInfo(again, TReceiptSettings::LoadGoodsInfo(ini));
    TReceiptSettings::SaveCloseCheckInfo(again, TReceiptSettings::LoadCloseCheckInfo(ini));
    for (const QString &section : {u"OpenCheck"_s, u"AddCheckPos"_s, u"CloseCheck"_s})
        EXPECT_EQ(SectionLines(again, section), SectionLines(ini, section)) << section.toStdString();
    // The key counts are pinned, so a key added to a save must also be counted here.
    EXPECT_EQ(SectionLines(ini, u"OpenCheck"_s).size(), 25 + 5);
    EXPECT_EQ(SectionLines(ini, u"AddCheckPos"_s).size(), 25 + 5 + 7);
}

// An unreadable number, an impossible date, an empty or unparsable amount, and missing keys all
// give the defaults. A count of one with no indexed keys still yields one attribute carrying the
// default idFOIV.
TEST(ReceiptSettings, UnreadableEntriesGiveTheirDefaults)
{
    TIniFile ini;
    ini.SetText(u"[OpenCheck]\nCheckType=x\nBuyerBirthday=31.02.2020\nIndustryAttributes.Count=1\n"
                u"[AddCheckPos]\nTaxCode=\nQty=abc\n"_s);
    const TOpenCheckInfo open = TReceiptSettings::LoadOpenCheckInfo(ini, {}, {});
    EXPECT_EQ(open.CheckType, 0);
    EXPECT_TRUE(open.Buyer.Birthday.IsZero());
    ASSERT_EQ(open.IndustryAttributes.size(), 1);
    EXPECT_EQ(open.IndustryAttributes[0].idFOIV, u"001"_s);
    const TGoodsInfo goods = TReceiptSettings::LoadGoodsInfo(ini);
    EXPECT_EQ(goods.TaxCode, 6);
    EXPECT_EQ(goods.ProductName, u"Тестовый товар"_s);
    EXPECT_EQ(goods.Qty, TCurrency());
    EXPECT_EQ(goods.PaymentFormCode, 4);
}

// Amounts that are not finite or have too many integer digits load as a zero amount, never as a
// wrapped value. A comma decimal is read: "-12,5" gives -125000 units.
TEST(ReceiptSettings, AmountsNoFieldTakesReadAsTheirDefaultNeverWrapped)
{
    const struct
    {
        const char *Stored;
        TCurrency Expected;
    } cases[] = {
        {"1e300", TCurrency()},
        {"-1e19", TCurrency()},
        {"1e14", TCurrency()}, // one digit more than a field takes
        {"nan", TCurrency()},
        {"inf", TCurrency()},
        {"12345678901234", TCurrency::FromUnits(123'456'789'012'340'000)}, // 14 digits
        {"-12,5", TCurrency::FromUnits(-125'000)},
    };
    for (const auto &c : cases) {
        TIniFile ini;
        ini.SetText(u"[AddCheckPos]\nProductTypeCode=1\nQty=%1\nPrice=%1\nExciseAmount=%1\n"_s.arg(QString::fromUtf8(c.Stored)));
        const TGoodsInfo goods = TReceiptSettings::LoadGoodsInfo(ini);
        EXPECT_EQ(goods.Qty, c.Expected) << c.Stored;
        EXPECT_EQ(goods.Price, c.Expected) << c.Stored;
        EXPECT_EQ(goods.ExciseAmount, c.Expected) << c.Stored;
    }
}

// The dialog opens at once with the attributes the section can hold.
TEST(ReceiptSettings, AnAbsurdAttributeCountIsCutToTheKeysOfTheSection)
{
    TIniFile ini;
    // OpenCheck holds two keys, so its absurd count is cut to 2 attributes: the stored one and a
    // default. AddCheckPos holds only its Count key, so it gets 1.
    ini.SetText(u"[OpenCheck]\nIndustryAttributes.Count=2147483647\nIndustryAttributes[0].idFOIV=030\n"
                u"[AddCheckPos]\nIndustryAttributes.Count=2147483647\n"_s);
    const QList<TIndustryAttribute> open = TReceiptSettings::LoadOpenCheckInfo(ini, {}, {}).IndustryAttributes;
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].idFOIV, u"030"_s);
    EXPECT_EQ(open[1].idFOIV, u"001"_s);
    EXPECT_EQ(TReceiptSettings::LoadGoodsInfo(ini).IndustryAttributes.size(), 1);
}

// The position and its agent survive the round trip, and the marking flag is kept. The code and
// EAN come back empty, with planned status 1, no fraction and unit 0. The quantity is reset to 1,
// so the cost becomes the price: 89.9 instead of 224.75.
TEST(ReceiptSettings, APositionIsKeptButItsMarkingStartsAfresh)
{
    TIniFile ini;
    TGoodsInfo goods;
    goods.ProductName = u"Молоко"_s;
    goods.Qty = *TCurrency::FromText(u"2.5"_s);
    goods.Price = *TCurrency::FromText(u"89.9"_s);
    goods.Sum = *TCurrency::FromText(u"224.75"_s);
    goods.TaxCode = 2;
    goods.ProductTypeCode = 33;
    goods.MeasureUnit = 11;
    goods.PayAgentPresent = true;
    goods.PayAgent.Code = 4;
    goods.PayAgent.SupplierINN = u"7701234560"_s;
    goods.MCInfoExists = true;
    goods.MCInfo = {u"0104600000000000215ABC"_s, u"4600000000008"_s, 0, 2, 1, 4};
    TReceiptSettings::SaveGoodsInfo(ini, goods);
    EXPECT_EQ(ini.ReadString(u"AddCheckPos"_s, u"MCInfoMC"_s, {}), goods.MCInfo.MC);

    const TGoodsInfo read = TReceiptSettings::LoadGoodsInfo(ini);
    EXPECT_EQ(read.ProductName, u"Молоко"_s);
    EXPECT_EQ(read.Price, goods.Price);
    EXPECT_EQ(read.TaxCode, 2);
    EXPECT_TRUE(read.PayAgentPresent);
    EXPECT_EQ(read.PayAgent.SupplierINN, u"7701234560"_s);
    EXPECT_TRUE(read.MCInfoExists);
    EXPECT_TRUE(read.MCInfo.MC.isEmpty());
    EXPECT_TRUE(read.MCInfo.EAN.isEmpty());
    EXPECT_EQ(read.MCInfo.PlannedStatus, 1);
    EXPECT_EQ(read.MCInfo.PartDenominator, 0);
    EXPECT_EQ(read.MeasureUnit, 0);
    EXPECT_EQ(read.Qty, *TCurrency::FromText(u"1"_s));
    EXPECT_EQ(read.Sum, goods.Price);
}

// Closing saves only its texts; the cash amount is never written and loads as zero.
TEST(ReceiptSettings, ClosingKeepsOnlyItsTexts)
{
    TIniFile ini;
    TCloseCheckInfo info;
    info.Cash = *TCurrency::FromText(u"100"_s);
    info.AddHeadInfo = u"Спасибо"_s;
    TReceiptSettings::SaveCloseCheckInfo(ini, info);
    EXPECT_FALSE(ini.ValueExists(u"CloseCheck"_s, u"Cash"_s));
    const TCloseCheckInfo read = TReceiptSettings::LoadCloseCheckInfo(ini);
    EXPECT_EQ(read.AddHeadInfo, u"Спасибо"_s);
    EXPECT_EQ(read.Cash, TCurrency());
}

TEST(ReceiptTexts, ReceiptNumberShownIsTheNextOne)
{
    // The last line shows 8, one past the 7 passed.
    EXPECT_EQ(ReceiptTexts::Opened(u"170964762945"_s, 42, 7).last(), u"Номер чека  :  8"_s);
}

// A status with no code set gives four lines ending with the not-found message, and an unlisted
// code shows as unknown with the code in parentheses. A closed check gives twelve lines, with the
// time shown without seconds.
TEST(ReceiptTexts, StatusLinesByCode)
{
    TClosedCheckInfo info;
    EXPECT_EQ(ReceiptTexts::Status(u"1"_s, info),
              QStringList({QString(), u"ID чека     :  1"_s, QString(), u"Чек с указанным идентификатором не найден"_s}));
    info.StatusCode = 7;
    EXPECT_EQ(ReceiptTexts::Status(u"1"_s, info).last(), u"Состояние   :  (7) Неизвестно"_s);
    info.StatusCode = 3;
    info.CheckSum = *TCurrency::FromText(u"1234.5"_s);
    info.DateTime = TDateTime::FromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 7, 30)));
    const QStringList closed = ReceiptTexts::Status(u"1"_s, info);
    EXPECT_EQ(closed.size(), 12);
    EXPECT_EQ(closed[8], u"Дата/время  :  13.12.2026 09:07"_s);
    // Only the start and the end of the sum line are compared, because the digit grouping and the
    // decimal point depend on the locale.
    EXPECT_TRUE(closed[10].startsWith(u"Сумма чека  :  1"_s));
    EXPECT_TRUE(closed[10].endsWith(u"234"_s + QLocale().decimalPoint() + u"50"_s));
}

// Each pair of cases sits one minute apart across a firmware cutoff: refused before it, accepted
// from it. Codes 11 and 12 share one cutoff, and 7 and 10 another; code 1 needs none. A refusal is
// four lines, blank first and last.
TEST(ReceiptTexts, VatRatesNeedRecentFirmware)
{
    struct TCase
    {
        int TaxCode;
        QDateTime Firmware;
        bool Refused;
    };
    const QList<TCase> cases = {
        {11, QDateTime(QDate(2025, 11, 19), QTime(23, 59)), true},
        {12, QDateTime(QDate(2025, 11, 20), QTime(0, 0)), false},
        {7, QDateTime(QDate(2024, 12, 10), QTime(12, 0)), true},
        {10, QDateTime(QDate(2024, 12, 11), QTime(0, 0)), false},
        {1, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), false},
    };
    for (const TCase &test : cases)
        EXPECT_EQ(!ReceiptTexts::VatRateRefusal(test.TaxCode, TDateTime::FromQDateTime(test.Firmware)).isEmpty(),
                  test.Refused)
            << test.TaxCode;
    EXPECT_EQ(ReceiptTexts::VatRateRefusal(11, Day(2025, 1, 1)),
              QStringList({QString(), u"Для работы с НДС 22% необходимо обновить ПО ККТ."_s,
                           u"Дата выпуска ПО ККТ должна быть 20.11.2025 или выше."_s, QString()}));
    EXPECT_EQ(ReceiptTexts::VatRateRefusal(8, Day(2024, 1, 1))[1], u"Для работы с НДС 5%,7% необходимо обновить ПО ККТ."_s);
}

TEST(ReceiptTexts, RepeatPrintErrorLosesItsAdvice)
{
    // The advice in parentheses is dropped and the code is put in front; a text with no such
    // advice passes through with only the code added.
    EXPECT_EQ(ReceiptTexts::RepeatPrintError(639, u"Чек не может быть допечатан (повторите чек)"_s),
              u"(639) Чек не может быть допечатан"_s);
    EXPECT_EQ(ReceiptTexts::RepeatPrintError(618, u"Нет бумаги"_s), u"(618) Нет бумаги"_s);
}

} // namespace

/*
 * Checks the text layouts built for the register's common info, shift totals and status. Each
 * layout is a list of lines with a label padded so the colons line up, two spaces, then the value;
 * amounts go through the user's decimal separator and dates through fixed day-first formats.
 * Sections get a title and a dash underline. Unknown codes print as numbers and missing data as
 * "нет данных".
 */
#include "session/InfoLayout.h"
#include "support/QStringPrinter.h"

#include "common/CommonHelper.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // EncodeDate and EncodeTime return optionals; the arguments used here are valid, so both are
    // unwrapped and added.
    return *TDateTime::EncodeDate(year, month, day) + *TDateTime::EncodeTime(hour, minute, second);
}

// An amount as the user's locale writes it.
QString Money(QString text)
{
    // Expectations are written with a dot and turned into the locale's separator, so the tests
    // pass under any locale.
    return text.replace(u'.', TCommonHelper::DecimalSeparator());
}

TCurrency Rub(qint64 kopecks)
{
    // Amounts are given in kopecks: Rub(123456) is shown as 1234.56.
    return TCurrency::FromHundredths(kopecks);
}

// Every label line of a layout has its colon in the same column.
void ExpectColonsAligned(const QStringList &lines, qsizetype column)
{
    // Only lines with ":  " are label lines; titles, underlines and blank lines are skipped.
    for (const QString &line : lines) {
        if (line.contains(u":  "_s)) {
            EXPECT_EQ(line.indexOf(u':'), column) << line.toStdString();
        }
    }
}

TEST(InfoLayoutTest, CommonInfoLayout)
{
    TCommonInfo info;
    info.Model = u"Зорвик-740Ф"_s;
    info.KktNum = u"07400012345678"_s;
    info.FNNum = u"7380440800123456"_s;
    info.FfdFnVer = u"1.2"_s;
    info.FfdKktVer = u"1.2"_s;
    info.FfdTotalVer = u"1.1"_s;
    info.Mac = u"70:B3:D5:1B:71:4E"_s;
    info.ProgramVer = u"4.2.118"_s;
    info.ProgramDate = At(2025, 10, 14);
    info.ProtocolVer = u"1.4"_s;
    info.DateTime = At(2025, 12, 1, 9, 5, 7);
    info.CRC = u"8F3A61C2"_s;
    info.Cpl = {1, 2, 3};
    info.Dpl = 576;
    info.MaxGoodsSum = Rub(100000000);
    info.MaxCheckSum = Rub(123456);
    info.MaxGoodsQty = 100;
    // The Wi-Fi version is set only to show that it is left out of the layout.
    info.WiFi_ver = u"not shown"_s;

    const QStringList expected = {
        u"Модель              :  Зорвик-740Ф"_s,
        u"Заводской номер     :  07400012345678"_s,
        u"Номер ФН            :  7380440800123456"_s,
        u"Версия ФН           :  1.2"_s,
        u"Версия ФФД ККТ      :  1.2"_s,
        u"Версия ФФД          :  1.1"_s,
        u"MAC-адрес           :  70:B3:D5:1B:71:4E"_s,
        u"Версия ПО ККТ       :  4.2.118"_s,
        u"Дата ПО ККТ         :  14.10.2025"_s,
        u"Версия протокола    :  1.4"_s,
        u"Дата/время в ККТ    :  01.12.2025 09:05:07"_s,
        u"Контр. сумма ПО     :  8F3A61C2"_s,
        u"CPL                 :  [1,2,3]"_s,
        u"DPL                 :  576"_s,
        u"Макс. сумма покупки :  "_s + Money(u"1000000.00"_s),
        u"Макс. сумма чека    :  "_s + Money(u"1234.56"_s),
        u"Макс. размер чека   :  100"_s,
    };
    EXPECT_EQ(TInfoLayout::CommonInfo(info), expected);
    // Labels are padded to 20 characters, so every colon is in column 20.
    ExpectColonsAligned(expected, 20);

    info.Cpl.clear();
    EXPECT_EQ(TInfoLayout::CommonInfo(info)[12], u"CPL                 :  []"_s);
}

TEST(InfoLayoutTest, ShiftWithOnlyRefundsHasOneTotalsBlock)
{
    TShiftInfo shift;
    shift.IsOpen = true;
    shift.Num = 42;
    shift.LastOpen = At(2025, 11, 27, 9, 2, 15);
    // A negative amount keeps its sign: -150 kopecks are shown as -1.50.
    shift.Cash = Rub(-150);
    shift.Bring = Rub(500000);
    shift.Withdraw = Rub(1200000);
    // Only the return-of-income type has figures: five amounts, then the document count.
    shift.Check[ctiReturnIncome] = {Rub(45000), Rub(129900), Rub(1), Rub(2), Rub(3), 2};

    const QStringList expected = {
        u"Смена открыта              :  Да"_s,
        u"Смена истекла (24ч)        :  Нет"_s,
        u"Номер посл. открытой смены :  42"_s,
        u"Дата посл. открытия смены  :  27.11.2025 09:02"_s,
        u"Наличные в денежном ящике  :  "_s + Money(u"-1.50"_s),
        u"Сумма внесенных наличных   :  "_s + Money(u"5000.00"_s),
        u"Cумма снятых наличных      :  "_s + Money(u"12000.00"_s),
        QString(),
        u"Итоги по документам «Возврат прихода»"_s,
        QString(37, u'-'),
        u"Сумма наличными            :  "_s + Money(u"450.00"_s),
        u"Сумма безналичными         :  "_s + Money(u"1299.00"_s),
        u"Сумма предоплатой          :  "_s + Money(u"0.01"_s),
        u"Сумма постоплатой          :  "_s + Money(u"0.02"_s),
        u"Сумма встр. предост.       :  "_s + Money(u"0.03"_s),
        u"Количество документов      :  2"_s,
    };
    EXPECT_EQ(TInfoLayout::ShiftInfo(shift), expected);
    // The underline matches the title's length: "Итоги по документам «Возврат прихода»" is 37
    // characters.
    EXPECT_EQ(expected[8].size(), 37);
    ExpectColonsAligned(expected, 27);
    EXPECT_EQ(expected[6][0], u'C') << "Latin capital C, as the register prints it";
}

TEST(InfoLayoutTest, TotalsUnderlineGrowsButNeverShrinks)
{
    // Builds a shift with one document of each given type and collects the lengths of the lines
    // made only of dashes.
    const auto underlines = [](std::initializer_list<int> types) {
        TShiftInfo shift;
        for (int type : types)
            shift.Check[type].Qty = 1;
        QList<qsizetype> lengths;
        for (const QString &line : TInfoLayout::ShiftInfo(shift))
            if (!line.isEmpty() && line.count(u'-') == line.size())
                lengths << line.size();
        return lengths;
    };
    // "Расход" gives a 28-character title, yet the underline stays at the 37 of the longer title
    // before it.
    EXPECT_EQ(underlines({1, 2}), (QList<qsizetype>{37, 37})); // "Возврат прихода", then "Расход"
    // "Приход" gives 28; the correction title after it is longer, so its underline grows to 44.
    EXPECT_EQ(underlines({0, 4}), (QList<qsizetype>{28, 44})); // "Приход", then a longer correction name
    EXPECT_EQ(underlines({0, 6, 7}), (QList<qsizetype>{28, 53, 53}));
    // With no documents of any type there are no totals sections and no underlines.
    EXPECT_EQ(underlines({}), QList<qsizetype>{});
}

TEST(InfoLayoutTest, ShiftNeverOpenedPrintsNoDate)
{
    EXPECT_EQ(TInfoLayout::ShiftInfo(TShiftInfo())[3], u"Дата посл. открытия смены  :  "_s);
}

TStatusInfo SampleStatus()
{
    TStatusInfo status;
    status.KktNum = u"07400012345678"_s;
    status.ProgramDate = At(2025, 10, 14);
    status.DateTime = At(2025, 12, 1, 23, 59, 58);
    status.PaperPresence = true;
    status.LidIsClosed = false;
    status.FNInfo.FNNum = u"7380440800123456"_s;
    status.FNInfo.FNVer = u"fn v 2.41"_s;
    status.FNInfo.ExpiryDate = At(2027, 3, 15);
    status.FNInfo.RegistrationCount = 1;
    status.FNInfo.Status = fsFiscalMode;
    status.FNInfo.Flags = 8;
    status.FNInfo.LastDoc_Num = 1287;
    status.FNInfo.LastDoc_DateTime = At(2025, 11, 27, 21, 47, 3);
    return status;
}

TEST(InfoLayoutTest, StateLayoutWithoutReceiptOrUnsentDocuments)
{
    const QStringList lines = TInfoLayout::StatusInfo(SampleStatus());
    const QStringList head = {
        u"Заводской номер            :  07400012345678"_s,
        u"Дата ПО ККТ                :  14.10.2025"_s,
        u"Дата/время в ККТ           :  01.12.2025 23:59:58"_s,
        u"Бумага в ККТ               :  Есть"_s,
        u"Крышка лотка бумаги        :  Открыта"_s,
        u"Текущий чек                :  Нет открытого чека"_s,
        QString(),
        u"Текущая кассовая смена"_s,
        QString(22, u'-'),
    };
    // With no open receipt a single "no open receipt" line stands in the place of the receipt
    // section.
    EXPECT_EQ(lines.mid(0, head.size()), head);
    const QStringList tail = {
        QString(),
        u"Состояние ФН"_s,
        QString(12, u'-'),
        u"Номер ФН                   :  7380440800123456"_s,
        u"Версия ФН                  :  fn v 2.41"_s,
        u"Срока действия ФН          :  15.03.2027"_s,
        u"Количество регистраций     :  1"_s,
        u"Cтатус                     :  Фискальный режим"_s,
        u"Флаги                      :  8"_s,
        u"Номер последнего документа :  1287"_s,
        u"Дата последнего документа  :  27.11.2025"_s,
        u"Неотправ. документов ОФД   :  0"_s,
        u"Неотправ. уведомлений ОИСМ :  0"_s,
    };
    EXPECT_EQ(lines.mid(lines.size() - tail.size()), tail);
    // The shift section sits between head and tail with as many lines as a default shift's layout,
    // and nothing else is added.
    EXPECT_EQ(lines.size(), head.size() + TInfoLayout::ShiftInfo(TShiftInfo()).size() + tail.size());
    ExpectColonsAligned(lines, 27);
}

TEST(InfoLayoutTest, StateLayoutWithReceiptAndUnsentDocuments)
{
    TStatusInfo status = SampleStatus();
    // An open return-of-income receipt, number 17, with three items totalling 1234.50.
    status.CheckInfo = {true, 1, 17, 3, Rub(123450), 1};
    status.FNInfo.UnsignedDocs_Qty = 3;
    status.FNInfo.UnsignedDocs_FirstNum = 1285;
    status.FNInfo.UnsignedDocs_FirstDateTime = At(2025, 11, 27, 21, 40, 11);
    status.FNInfo.UnsignedNotifications_Qty = 1;
    status.FNInfo.UnsignedNotifications_FirstNum = 7;
    const QStringList lines = TInfoLayout::StatusInfo(status);

    const QStringList receipt = {
        QString(),
        u"Текущий кассовый чек"_s,
        QString(20, u'-'),
        u"Статус                     :  Открыт"_s,
        u"Тип чека                   :  Возврат прихода"_s,
        u"Номер чека                 :  17"_s,
        u"Кол-во покупок             :  3"_s,
        u"Сумма чека                 :  "_s + Money(u"1234.50"_s),
    };
    EXPECT_EQ(lines.mid(5, receipt.size()), receipt);
    // The unsent sections appear only when counts are set; the notifications section shows a count
    // and first number but no date.
    const QStringList unsent = {
        QString(),
        u"Неотправленные ОФД документы"_s,
        QString(28, u'-'),
        u"Количество                 :  3"_s,
        u"Номер первого неотправл.   :  1285"_s,
        u"Дата первого неотправл.    :  27.11.2025 21:40"_s,
        QString(),
        u"Неотправленные ОИСМ уведомления"_s,
        QString(31, u'-'),
        u"Количество                 :  1"_s,
        u"Номер первого неотправл.   :  7"_s,
    };
    EXPECT_EQ(lines.mid(lines.size() - unsent.size()), unsent);
}

TEST(InfoLayoutTest, UnknownCodesPrintAsNumbersOrNoData)
{
    TStatusInfo status = SampleStatus();
    // Receipt status 5 and type 9 have no names, so they print as numbers.
    status.CheckInfo.Status = 5;
    status.CheckInfo.CheckType = 9;
    status.FNInfo = TFNInfo();
    // A drive status outside the named values prints as "нет данных"; empty drive fields and zero
    // dates do too.
    status.FNInfo.Status = static_cast<TFNStatus>(7);
    const QStringList lines = TInfoLayout::StatusInfo(status);
    EXPECT_TRUE(lines.contains(u"Статус                     :  5"_s));
    EXPECT_TRUE(lines.contains(u"Тип чека                   :  9"_s));
    EXPECT_TRUE(lines.contains(u"Номер ФН                   :  нет данных"_s));
    EXPECT_TRUE(lines.contains(u"Версия ФН                  :  нет данных"_s));
    EXPECT_TRUE(lines.contains(u"Срока действия ФН          :  нет данных"_s));
    EXPECT_TRUE(lines.contains(u"Cтатус                     :  нет данных"_s));
    EXPECT_TRUE(lines.contains(u"Дата последнего документа  :  нет данных"_s));

    // Status 2 has a name of its own.
    status.CheckInfo.Status = 2;
    EXPECT_TRUE(TInfoLayout::StatusInfo(status).contains(u"Статус                     :  Закрыт, но не распечатан"_s));
}

TEST(InfoLayoutTest, NamesOfReceiptTypesAndDriveStates)
{
    // Receipt type names are looked up by code: 0 is income; 7 uses an en dash; a code with no
    // name, such as -1, prints as the number.
    EXPECT_EQ(TInfoLayout::CheckTypeName(0), u"Приход"_s);
    EXPECT_EQ(TInfoLayout::CheckTypeName(7), u"Чек коррекции \u2013 Возврат расхода"_s);
    EXPECT_EQ(TInfoLayout::CheckTypeName(-1), u"-1"_s);
    EXPECT_EQ(TInfoLayout::FNStatusName(fsReadyForFiscalization), u"Готов к фискализации"_s);
    EXPECT_EQ(TInfoLayout::FNStatusName(fsPostFiscalMode), u"Постфискальный режим (идет передача ФД в ОФД)"_s);
    EXPECT_EQ(TInfoLayout::FNStatusName(fsClosed), u"Закрыт. Только чтение данных из архива."_s);
    EXPECT_EQ(TInfoLayout::FNStatusName(fsUnknown), u"нет данных"_s);
}

} // namespace

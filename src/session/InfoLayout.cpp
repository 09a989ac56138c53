/*
 * Builds the text views of register information, status, shift and fiscal storage data from
 * protocol records, one label per line. StatusInfo composes the other blocks: the open receipt,
 * ShiftInfo's lines, and the fiscal storage state with its two unsent blocks. Each block is set
 * off by an empty line, a heading and a dashed underline. Dates, amounts and codes go through
 * shared formatters that fall back to empty text, a number or "нет данных" instead of failing.
 */
#include "session/InfoLayout.h"

#include "common/CommonHelper.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives empty text for a zero value, and also for any value whose conversion yields an invalid
// QDateTime, so callers need no check of their own.
QString Format(TDateTime value, const QString &pattern)
{
    const QDateTime dateTime = value.ToQDateTime();
    return value.IsZero() || !dateTime.isValid() ? QString() : dateTime.toString(pattern);
}

QString YesNo(bool value)
{
    return value ? u"Да"_s : u"Нет"_s;
}

QString OrNoData(const QString &text)
{
    return text.isEmpty() ? u"нет данных"_s : text;
}

// Unlike Date alone, a zero date shows as "нет данных"; a nonzero date that does not convert still
// prints empty.
QString DateOrNoData(TDateTime value)
{
    return value.IsZero() ? u"нет данных"_s : TInfoLayout::Date(value);
}

// The block of unsent documents or notifications: one line when there are
// none, else a heading with its underline and the details.
void AddUnsent(QStringList &lines, const QString &zeroLabel, const QString &heading, int qty, int firstNum,
               TDateTime firstDateTime)
{
    // A zero count gives the single line "Неотправ. документов ОФД   :  0" with no heading. Any
    // other count, a negative one included, gets the full block.
    if (qty == 0) {
        lines << zeroLabel + u"0"_s;
        return;
    }
    // The underline has as many dashes as the heading has characters, so the heading and its
    // dashes end together.
    lines << QString() << heading << QString(heading.size(), u'-');
    lines << u"Количество                 :  "_s + QString::number(qty);
    lines << u"Номер первого неотправл.   :  "_s + QString::number(firstNum);
    // A zero first date drops the date line rather than printing an empty value.
    if (!firstDateTime.IsZero())
        lines << u"Дата первого неотправл.    :  "_s + TInfoLayout::DateTimeMinutes(firstDateTime);
}

} // namespace

QString TInfoLayout::Date(TDateTime value)
{
    return Format(value, u"dd.MM.yyyy"_s);
}

QString TInfoLayout::DateTimeSeconds(TDateTime value)
{
    return Format(value, u"dd.MM.yyyy HH:mm:ss"_s);
}

QString TInfoLayout::DateTimeMinutes(TDateTime value)
{
    return Format(value, u"dd.MM.yyyy HH:mm"_s);
}

QString TInfoLayout::Amount(TCurrency value)
{
    // Every dot in the two-decimal text becomes the user's separator, so with a comma separator a
    // text "12.50" reads "12,50".
    return value.ToText(2).replace(u'.', TCommonHelper::DecimalSeparator());
}

QString TInfoLayout::CheckTypeName(int checkType)
{
    // The index is the receipt type code: 0 is Приход, and 4 to 7 are the correction receipts.
    static const QStringList names = {
        u"Приход"_s,
        u"Возврат прихода"_s,
        u"Расход"_s,
        u"Возврат расхода"_s,
        u"Чек коррекции – Приход"_s,
        u"Чек коррекции – Расход"_s,
        u"Чек коррекции – Возврат прихода"_s,
        u"Чек коррекции – Возврат расхода"_s,
    };
    // Codes outside 0..7, negatives included, print as their number; for example, 9 gives "9".
    return checkType >= 0 && checkType < names.size() ? names[checkType] : QString::number(checkType);
}

QString TInfoLayout::FNStatusName(TFNStatus status)
{
    // fsUnknown, and any value not listed, falls through to "нет данных".
    switch (status) {
    case fsReadyForFiscalization:
        return u"Готов к фискализации"_s;
    case fsFiscalMode:
        return u"Фискальный режим"_s;
    case fsPostFiscalMode:
        return u"Постфискальный режим (идет передача ФД в ОФД)"_s;
    case fsClosed:
        return u"Закрыт. Только чтение данных из архива."_s;
    case fsUnknown:
        break;
    }
    return u"нет данных"_s;
}

QStringList TInfoLayout::CommonInfo(const TCommonInfo &info)
{
    QStringList cpl;
    // The CPL values are joined with commas inside brackets: 1 and 2 give "[1,2]", and an empty
    // list gives "[]".
    for (int value : info.Cpl)
        cpl << QString::number(value);
    return {
        u"Модель              :  "_s + info.Model,
        u"Заводской номер     :  "_s + info.KktNum,
        u"Номер ФН            :  "_s + info.FNNum,
        u"Версия ФН           :  "_s + info.FfdFnVer,
        u"Версия ФФД ККТ      :  "_s + info.FfdKktVer,
        u"Версия ФФД          :  "_s + info.FfdTotalVer,
        u"MAC-адрес           :  "_s + info.Mac,
        u"Версия ПО ККТ       :  "_s + info.ProgramVer,
        u"Дата ПО ККТ         :  "_s + Date(info.ProgramDate),
        u"Версия протокола    :  "_s + info.ProtocolVer,
        u"Дата/время в ККТ    :  "_s + DateTimeSeconds(info.DateTime),
        u"Контр. сумма ПО     :  "_s + info.CRC,
        u"CPL                 :  "_s + u"["_s + cpl.join(u',') + u"]"_s,
        u"DPL                 :  "_s + QString::number(info.Dpl),
        u"Макс. сумма покупки :  "_s + Amount(info.MaxGoodsSum),
        u"Макс. сумма чека    :  "_s + Amount(info.MaxCheckSum),
        u"Макс. размер чека   :  "_s + QString::number(info.MaxGoodsQty),
    };
}

QStringList TInfoLayout::ShiftInfo(const TShiftInfo &info)
{
    QStringList lines = {
        u"Смена открыта              :  "_s + YesNo(info.IsOpen),
        u"Смена истекла (24ч)        :  "_s + YesNo(info.Is24Expired),
        u"Номер посл. открытой смены :  "_s + QString::number(info.Num),
        u"Дата посл. открытия смены  :  "_s + DateTimeMinutes(info.LastOpen),
        u"Наличные в денежном ящике  :  "_s + Amount(info.Cash),
        u"Сумма внесенных наличных   :  "_s + Amount(info.Bring),
        u"Cумма снятых наличных      :  "_s + Amount(info.Withdraw), // Latin C, as on the register's slips
    };
    // The underline grows to the longest heading so far and never shrinks.
    QString underline;
    // Types with no documents are left out, so a shift with no receipts lists only the seven
    // summary lines.
    for (int type = 0; type < ctiCount; ++type) {
        const TShiftCheckTotals &totals = info.Check[type];
        if (totals.Qty == 0)
            continue;
        const QString heading = u"Итоги по документам «"_s + CheckTypeName(type) + u"»"_s;
        // If the first heading has 30 characters and the next has 40, the second gets 40 dashes,
        // and a third of 35 still gets 40.
        if (underline.size() < heading.size())
            underline = QString(heading.size(), u'-');
        lines << QString() << heading << underline;
        lines << u"Сумма наличными            :  "_s + Amount(totals.Cash);
        lines << u"Сумма безналичными         :  "_s + Amount(totals.ECash);
        lines << u"Сумма предоплатой          :  "_s + Amount(totals.Prepayment);
        lines << u"Сумма постоплатой          :  "_s + Amount(totals.Credit);
        lines << u"Сумма встр. предост.       :  "_s + Amount(totals.Consideration);
        lines << u"Количество документов      :  "_s + QString::number(totals.Qty);
    }
    return lines;
}

QStringList TInfoLayout::StatusInfo(const TStatusInfo &info)
{
    QStringList lines = {
        u"Заводской номер            :  "_s + info.KktNum,
        u"Дата ПО ККТ                :  "_s + Date(info.ProgramDate),
        u"Дата/время в ККТ           :  "_s + DateTimeSeconds(info.DateTime),
        u"Бумага в ККТ               :  "_s + (info.PaperPresence ? u"Есть"_s : u"Нет"_s),
        u"Крышка лотка бумаги        :  "_s + (info.LidIsClosed ? u"Закрыта"_s : u"Открыта"_s),
    };

    const TStatusCheckInfo &check = info.CheckInfo;
    // Status 0 means no open receipt. Statuses 1 and 2 are named, and any other status prints as
    // its number within the receipt block.
    if (check.Status == 0) {
        lines << u"Текущий чек                :  Нет открытого чека"_s;
    } else {
        const QString status = check.Status == 1 ? u"Открыт"_s
            : check.Status == 2                  ? u"Закрыт, но не распечатан"_s
                                                 : QString::number(check.Status);
        // The dash counts 20, 22 and 12 match the lengths of the headings they underline.
        lines << QString() << u"Текущий кассовый чек"_s << QString(20, u'-');
        lines << u"Статус                     :  "_s + status;
        lines << u"Тип чека                   :  "_s + CheckTypeName(check.CheckType);
        lines << u"Номер чека                 :  "_s + QString::number(check.Num);
        lines << u"Кол-во покупок             :  "_s + QString::number(check.GoodsQty);
        lines << u"Сумма чека                 :  "_s + Amount(check.Sum);
    }

    lines << QString() << u"Текущая кассовая смена"_s << QString(22, u'-');
    // The shift block is ShiftInfo's own output, appended line by line.
    lines << ShiftInfo(info.ShiftInfo);

    const TFNInfo &fn = info.FNInfo;
    lines << QString() << u"Состояние ФН"_s << QString(12, u'-');
    lines << u"Номер ФН                   :  "_s + OrNoData(fn.FNNum);
    lines << u"Версия ФН                  :  "_s + OrNoData(fn.FNVer);
    lines << u"Срока действия ФН          :  "_s + DateOrNoData(fn.ExpiryDate);
    lines << u"Количество регистраций     :  "_s + QString::number(fn.RegistrationCount);
    lines << u"Cтатус                     :  "_s + FNStatusName(fn.Status); // Latin C
    lines << u"Флаги                      :  "_s + QString::number(fn.Flags);
    lines << u"Номер последнего документа :  "_s + QString::number(fn.LastDoc_Num);
    lines << u"Дата последнего документа  :  "_s + DateOrNoData(fn.LastDoc_DateTime);

    // Two calls with the same layout: unsent OFD documents first, then unsent notifications, each
    // reduced to one line when its count is zero.
    AddUnsent(lines, u"Неотправ. документов ОФД   :  "_s, u"Неотправленные ОФД документы"_s, fn.UnsignedDocs_Qty,
              fn.UnsignedDocs_FirstNum, fn.UnsignedDocs_FirstDateTime);
    AddUnsent(lines, u"Неотправ. уведомлений ОИСМ :  "_s, u"Неотправленные ОИСМ уведомления"_s,
              fn.UnsignedNotifications_Qty, fn.UnsignedNotifications_FirstNum, fn.UnsignedNotifications_FirstDateTime);
    return lines;
}

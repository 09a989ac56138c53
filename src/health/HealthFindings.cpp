/*
 * Turns one register reading into a fixed list of check rows, each with a state, a measured value
 * and advice. Nearly every check first asks reading.Has for the members it relies on, so a field
 * left at zero is shown as missing data rather than read as a real value. Ages and days left are
 * measured against the computer's now, after InFuture rules out stamps ahead of either clock; the
 * thresholds come from THealthLimits. WorstState folds the rows into one verdict, and
 * UnreachableFinding gives the single row for a register that could not be asked.
 */
#include "health/HealthFindings.h"

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fiscal drive stops the register when a document has waited this
// long for the ОФД.
constexpr int UnsentBlockDays = 30;
constexpr qint64 SecsPerMinute = 60;
constexpr qint64 SecsPerHour = 3600;
constexpr qint64 SecsPerDay = 86400;
// A stamp this little ahead is the rounding of two clocks read apart.
constexpr qint64 FutureToleranceSecs = 60;

// Only the date part is shown; the time is dropped.
QString DateText(const TDateTime &value)
{
    return value.ToDate().toString(u"dd.MM.yyyy"_s);
}

QString DateTimeText(const QDateTime &value, const QString &format = u"dd.MM.yyyy HH:mm"_s)
{
    return value.toString(format);
}

// An empty Advice means there is nothing to do.
THealthFinding Row(const QString &check, THealthState state, const QString &value, const QString &advice = {})
{
    return {.Check = check, .State = state, .Value = value, .Advice = advice};
}

// No-data rows carry no advice; LinkFinding adds its own afterwards.
THealthFinding NoData(const QString &check, const QString &value = u"нет данных"_s)
{
    return Row(check, hsNoData, value);
}

// A stamp after the register's own clock, or after this computer's, tells
// no age: the register's clock was or is wrong.
bool InFuture(const THealthReading &reading, const QDateTime &stamp, const QDateTime &now)
{
    // A missing register clock gives an invalid QDateTime, which `after` skips, so only the
    // computer's clock is compared.
    const QDateTime kkt = reading.KktClock ? reading.KktClock->ToQDateTime() : QDateTime();
    const auto after = [&](const QDateTime &clock) {
        // Example: clock 10:00:00 with stamp 10:01:30 gives 90 > 60, so the stamp counts as
        // future; with stamp 10:00:45 it does not.
        return clock.isValid() && clock.secsTo(stamp) > FutureToleranceSecs;
    };
    return after(kkt) || after(now);
}

THealthFinding FutureRow(const QString &check, const QString &value)
{
    return Row(check, hsWarning, value + u" — дата в будущем: проверьте часы ККТ"_s,
               u"Установите время ККТ по компьютеру (кнопка «Установить время ККТ»)"_s);
}

// "7 мин 05 с", "21 ч 05 мин", "3 дн. 4 ч".
QString DurationText(qint64 secs)
{
    // 425 s gives "7 мин 05 с", 75900 s gives "21 ч 05 мин", and 273600 s gives "3 дн. 4 ч" (the
    // day branch does not pad hours). Callers pass values that are zero or positive.
    if (secs < SecsPerHour)
        return u"%1 мин %2 с"_s.arg(secs / SecsPerMinute).arg(secs % SecsPerMinute, 2, 10, QLatin1Char('0'));
    if (secs < SecsPerDay)
        return u"%1 ч %2 мин"_s.arg(secs / SecsPerHour)
            .arg(secs % SecsPerHour / SecsPerMinute, 2, 10, QLatin1Char('0'));
    return u"%1 дн. %2 ч"_s.arg(secs / SecsPerDay).arg(secs % SecsPerDay / SecsPerHour);
}

THealthFinding FnStateFinding(const THealthReading &reading)
{
    const QString &check = THealthChecks::FnState;
    if (!reading.Has(u"fnInfo.status"_s))
        return NoData(check);
    switch (reading.Status.FNInfo.Status) {
    case fsFiscalMode:
        return Row(check, hsNormal, u"фискальный режим"_s);
    case fsReadyForFiscalization:
        return Row(check, hsWarning, u"готов к фискализации"_s, u"Зарегистрируйте ККТ (страница «Регистрация ККТ»)"_s);
    case fsPostFiscalMode:
        return Row(check, hsError, u"постфискальный режим"_s, u"Замените ФН и перерегистрируйте ККТ"_s);
    case fsClosed:
        return Row(check, hsError, u"архив ФН закрыт"_s, u"Замените ФН и перерегистрируйте ККТ"_s);
    // An unknown status code is reported as missing data, with its own wording.
    case fsUnknown:
        break;
    }
    return NoData(check, u"нет данных (неизвестный код состояния)"_s);
}

THealthFinding FnExpiryFinding(const THealthReading &reading, const THealthLimits &limits, const QDateTime &now)
{
    const QString &check = THealthChecks::FnExpiry;
    const TDateTime expiry = reading.Status.FNInfo.ExpiryDate;
    // A zero or invalid expiry date is missing data, not an expired drive.
    if (!reading.Has(u"fnInfo.expiryDate"_s) || expiry.IsZero() || !expiry.ToDate().isValid())
        return NoData(check);
    // Counts calendar days only, so the time of day has no effect. Example: now 14.12.2026 and
    // expiry 24.12.2026 give 10.
    const qint64 daysLeft = now.date().daysTo(expiry.ToDate());
    // Expiry before today is always an error; expiry today leaves 0 days, which then falls to the
    // ErrorDays test.
    if (daysLeft < 0)
        return Row(check, hsError, u"истёк "_s + DateText(expiry), u"Замените ФН"_s);
    const QString value = u"до %1, осталось %2 дн."_s.arg(DateText(expiry)).arg(daysLeft);
    // The error limit is tested first, so if FnExpiryErrorDays is at least FnExpiryWarnDays, no
    // warning is ever given.
    if (daysLeft <= limits.FnExpiryErrorDays)
        return Row(check, hsError, value, u"Срочно замените ФН"_s);
    if (daysLeft <= limits.FnExpiryWarnDays)
        return Row(check, hsWarning, value, u"Подготовьте замену ФН до "_s + DateText(expiry));
    return Row(check, hsNormal, value);
}

THealthFinding FnFlagsFinding(const THealthReading &reading)
{
    const QString &check = THealthChecks::FnWarnings;
    if (!reading.Has(u"fnInfo.flags"_s))
        return NoData(check);
    const int flags = reading.Status.FNInfo.Flags;
    if (flags == 0)
        return Row(check, hsNormal, u"нет (флаги 0)"_s);
    // Any non-zero value is a warning. Flags 5 read "флаги 5 (0x05)".
    return Row(check, hsWarning, u"флаги %1 (0x%2)"_s.arg(flags).arg(flags, 2, 16, QLatin1Char('0')),
               u"Выясните по документации ФН, о чём он предупреждает, и устраните причину"_s);
}

// What one queue of unsent documents looks like on the register.
struct TUnsentQueue
{
    TByName ByName = TByName();
    QString Check = {};
    // Used as a prefix: ".qty" and ".firstDateTime" are appended for the Has lookups.
    QString Member = {}; // "fnInfo.unsignedDocs"
    QString Receiver = {}; // "ОФД"
    // Zero means the queue is empty, but only once Has reports the qty.
    int Qty = 0;
    int FirstNum = 0;
    TDateTime FirstDateTime = {};
};

THealthFinding UnsentFinding(const THealthReading &reading, const TUnsentQueue &queue, const THealthLimits &limits,
                             const QDateTime &now)
{
    if (!reading.Has(queue.Member + u".qty"_s))
        return NoData(queue.Check);
    if (queue.Qty == 0)
        return Row(queue.Check, hsNormal, u"нет"_s);
    const QString head = u"%1 шт., первый № %2"_s.arg(queue.Qty).arg(queue.FirstNum);
    const QDateTime first = queue.FirstDateTime.ToQDateTime();
    // The count is still shown when only the first document's date is missing.
    if (!reading.Has(queue.Member + u".firstDateTime"_s) || queue.FirstDateTime.IsZero() || !first.isValid())
        return NoData(queue.Check, head + u", дата первого: нет данных"_s);
    if (InFuture(reading, first, now))
        return FutureRow(queue.Check, head + u" от "_s + DateTimeText(first));
    // Counts whole days, truncated. A stamp up to 60 s ahead gives a negative age, which is
    // clamped to 0. Example: 3 days 5 h ago gives 3.
    const qint64 ageDays = qMax<qint64>(0, first.secsTo(now) / SecsPerDay);
    // Example: age 3 gives 30 − 3 = 27, shown as "до блокировки 27 дн."; at age 30 or more it
    // shows "срок отправки истёк".
    const qint64 blockIn = UnsentBlockDays - ageDays;
    const QString value = u"%1 от %2, %3 дн. — %4"_s.arg(head, DateTimeText(first)).arg(ageDays).arg(
        blockIn > 0 ? u"до блокировки %1 дн."_s.arg(blockIn) : u"срок отправки истёк"_s);
    // Both limits are inclusive (≥), and the error limit is tested before the warning.
    if (ageDays >= limits.UnsentErrorDays)
        return Row(queue.Check, hsError, value,
                   u"Срочно восстановите обмен с %1: по истечении %2 дн. ККТ блокируется"_s.arg(queue.Receiver)
                       .arg(UnsentBlockDays));
    if (ageDays >= limits.UnsentWarnDays)
        return Row(queue.Check, hsWarning, value,
                   u"Проверьте связь ККТ с %1 (строка «Связь с %1»)"_s.arg(queue.Receiver));
    return Row(queue.Check, hsNormal, value);
}

THealthFinding ShiftFinding(const THealthReading &reading, const THealthLimits &limits, const QDateTime &now)
{
    const QString &check = THealthChecks::Shift;
    const TShiftInfo &shift = reading.Status.ShiftInfo;
    if (!reading.Has(u"shiftInfo.isOpen"_s))
        return NoData(check);
    if (!shift.IsOpen)
        return Row(check, hsNormal, u"закрыта"_s);
    const QString closeAdvice = u"Закройте смену (страница «Кассовая смена»)"_s;
    // The register's own 24-hour flag counts only when it was reported.
    const bool expired = reading.Has(u"shiftInfo.is24Expired"_s) && shift.Is24Expired;
    const QDateTime opened = shift.LastOpen.ToQDateTime();
    const bool known = reading.Has(u"shiftInfo.lastOpen"_s) && !shift.LastOpen.IsZero() && opened.isValid();
    // When the opening time is unknown or ahead of a clock, only the register's flag can show an
    // error. Otherwise the row is a future-clock warning if the time is known, and missing data if
    // it is not.
    if (!known || InFuture(reading, opened, now)) {
        if (expired)
            return Row(check, hsError, u"№ %1 открыта больше 24 ч"_s.arg(shift.Num), closeAdvice);
        if (known)
            return FutureRow(check, u"№ %1 открыта %2"_s.arg(shift.Num).arg(DateTimeText(opened)));
        return NoData(check, u"№ %1 открыта, время открытия: нет данных"_s.arg(shift.Num));
    }
    const qint64 secs = qMax<qint64>(0, opened.secsTo(now));
    const QString value = u"№ %1 открыта %2 (с %3)"_s.arg(shift.Num).arg(DurationText(secs), DateTimeText(opened));
    // Strictly greater, so a shift open exactly ShiftErrorHours is not yet an error. The
    // register's expired flag forces an error even when the computed age is shorter.
    if (secs > limits.ShiftErrorHours * SecsPerHour || expired)
        return Row(check, hsError, value, closeAdvice + u": чеки в ней не пробиваются"_s);
    if (secs > limits.ShiftWarnHours * SecsPerHour)
        return Row(check, hsWarning, value,
                   closeAdvice + u" до "_s + DateTimeText(opened.addSecs(limits.ShiftErrorHours * SecsPerHour)));
    return Row(check, hsNormal, value);
}

THealthFinding ReceiptFinding(const THealthReading &reading)
{
    const QString &check = THealthChecks::Receipt;
    if (!reading.Has(u"checkInfo.status"_s))
        return NoData(check);
    const TStatusCheckInfo &receipt = reading.Status.CheckInfo;
    switch (receipt.Status) {
    // 0 means no receipt, 1 open, 2 closed but not printed. Any other code is a warning that shows
    // the raw status.
    case 0:
        return Row(check, hsNormal, u"нет"_s);
    case 1:
        return Row(check, hsWarning, u"чек № %1 открыт, позиций %2"_s.arg(receipt.Num).arg(receipt.GoodsQty),
                   u"Закройте чек или отмените его (страница «Кассовая смена»)"_s);
    case 2:
        return Row(check, hsWarning, u"чек № %1 закрыт, но не распечатан"_s.arg(receipt.Num),
                   u"Допечатайте документ (страница «Кассовая смена»)"_s);
    default:
        return Row(check, hsWarning, u"чек № %1, статус %2"_s.arg(receipt.Num).arg(receipt.Status),
                   u"Закройте чек или отмените его (страница «Кассовая смена»)"_s);
    }
}

THealthFinding ClockFinding(const THealthReading &reading, const THealthLimits &limits)
{
    const QString &check = THealthChecks::Clock;
    const QDateTime kkt = reading.KktClock ? reading.KktClock->ToQDateTime() : QDateTime();
    // Both clocks are needed; either one missing gives no data.
    if (!kkt.isValid() || !reading.ComputerClock.isValid())
        return NoData(check);
    // A positive offset means the register runs ahead ("спешат"). Example: computer 12:00:00 and
    // register 11:58:30 give −90, shown as "отстают на 1 мин 30 с".
    const qint64 offset = reading.ComputerClock.secsTo(kkt);
    const qint64 size = std::llabs(offset);
    const QString shown = DateTimeText(kkt, u"dd.MM.yyyy HH:mm:ss"_s);
    // Only an exact match reads "совпадают"; even 1 s off takes the branch below and may still be
    // normal.
    if (size == 0)
        return Row(check, hsNormal, shown + u", совпадают с компьютером"_s);
    const QString value = u"%1, %2 на %3"_s.arg(shown, offset < 0 ? u"отстают"_s : u"спешат"_s, DurationText(size));
    const QString advice = u"Установите время ККТ по компьютеру (кнопка «Установить время ККТ»)"_s;
    // Both limits must be strictly exceeded.
    if (size > limits.ClockErrorSecs)
        return Row(check, hsError, value, advice);
    if (size > limits.ClockWarnSecs)
        return Row(check, hsWarning, value, advice);
    return Row(check, hsNormal, value);
}

THealthFinding FlagFinding(const THealthReading &reading, const QString &check, const QString &member, bool good,
                           const QString &goodText, const QString &badText, const QString &advice)
{
    // A false flag is always an error, never a warning.
    if (!reading.Has(member))
        return NoData(check);
    return good ? Row(check, hsNormal, goodText) : Row(check, hsError, badText, advice);
}

THealthFinding LinkFinding(const THealthReading &reading, const THealthLink &link, const QString &server)
{
    // The caption is built from the server's name, so it is not among the THealthChecks captions.
    const QString check = u"Связь с "_s + server;
    // If the server settings were not read, both link rows are missing data.
    if (!reading.ServersRead)
        return NoData(check, u"нет данных (настройки серверов не прочитаны)"_s);
    const QString serverPage = u" (страница «Серверы»)"_s;
    // When the link was not checked, the row reads as no server given, at warning level.
    if (!link.Checked)
        return Row(check, hsWarning, u"сервер не указан"_s, u"Укажите адрес и порт сервера "_s + server + serverPage);
    const QString address = link.Url + u':' + QString::number(link.Port);
    if (link.Reached)
        return Row(check, hsNormal, address + u" доступен"_s);
    const QString error = u"(%1) %2"_s.arg(link.ErrorCode).arg(link.ErrorMessage);
    // Code −1 means the register gave no answer. That is missing data rather than an error, and
    // unlike other no-data rows it gets advice to retry.
    if (link.ErrorCode == -1) {
        THealthFinding row = NoData(check, address + u": ККТ не ответила "_s + error);
        row.Advice = u"Повторите проверку"_s;
        return row;
    }
    // The register's text usually names the server itself.
    return Row(check, hsError, link.ErrorMessage.contains(link.Url) ? error : address + u": "_s + error,
               u"Проверьте сеть ККТ и адрес сервера "_s + server + serverPage);
}

THealthFinding InfoFinding(const THealthReading &reading, const QString &check, const QString &member,
                           const QString &value)
{
    // An empty value is missing data even if the member was reported. The registration count's
    // number text is never empty, so that row hangs on Has alone.
    return reading.Has(member) && !value.isEmpty() ? Row(check, hsInfo, value) : NoData(check);
}

QString FirmwareText(const THealthReading &reading)
{
    const TCommonInfo &common = reading.Common;
    if (common.ProgramVer.isEmpty())
        return QString();
    // Without a usable date, only the version is shown.
    if (!reading.Has(u"programDate"_s) || common.ProgramDate.IsZero())
        return common.ProgramVer;
    return common.ProgramVer + u" от "_s + DateText(common.ProgramDate);
}

} // namespace

QString HealthStateText(THealthState state)
{
    switch (state) {
    case hsNormal:
        return u"норма"_s;
    case hsWarning:
        return u"внимание"_s;
    case hsError:
        return u"ошибка"_s;
    case hsInfo:
        return u"сведения"_s;
    case hsNoData:
        break;
    }
    return u"нет данных"_s;
}

// The list's order is fixed and is the order the page and the report show. The document and
// notification queues go through the same UnsentFinding, differing only in their TUnsentQueue.
QList<THealthFinding> HealthFindings(const THealthReading &reading, const THealthLimits &limits, const QDateTime &now)
{
    const TFNInfo &fn = reading.Status.FNInfo;
    const TUnsentQueue docs{.Check = THealthChecks::UnsentDocs,
                            .Member = u"fnInfo.unsignedDocs"_s,
                            .Receiver = u"ОФД"_s,
                            .Qty = fn.UnsignedDocs_Qty,
                            .FirstNum = fn.UnsignedDocs_FirstNum,
                            .FirstDateTime = fn.UnsignedDocs_FirstDateTime};
    const TUnsentQueue notifications{.Check = THealthChecks::UnsentNotifications,
                                     .Member = u"fnInfo.unsignedNotifications"_s,
                                     .Receiver = u"ОИСМ"_s,
                                     .Qty = fn.UnsignedNotifications_Qty,
                                     .FirstNum = fn.UnsignedNotifications_FirstNum,
                                     .FirstDateTime = fn.UnsignedNotifications_FirstDateTime};
    const TStatusInfo &status = reading.Status;
    return {
        FnStateFinding(reading),
        FnExpiryFinding(reading, limits, now),
        FnFlagsFinding(reading),
        UnsentFinding(reading, docs, limits, now),
        UnsentFinding(reading, notifications, limits, now),
        ShiftFinding(reading, limits, now),
        ReceiptFinding(reading),
        ClockFinding(reading, limits),
        FlagFinding(reading, u"Бумага"_s, u"paperPresence"_s, status.PaperPresence, u"есть"_s, u"нет"_s,
                    u"Вставьте бумажную ленту"_s),
        FlagFinding(reading, u"Крышка лотка бумаги"_s, u"lidIsClosed"_s, status.LidIsClosed, u"закрыта"_s,
                    u"открыта"_s, u"Закройте крышку лотка бумаги"_s),
        LinkFinding(reading, reading.Ofd, u"ОФД"_s),
        LinkFinding(reading, reading.Oism, u"ОИСМ"_s),
        InfoFinding(reading, u"Версия ПО ККТ"_s, u"programVer"_s, FirmwareText(reading)),
        InfoFinding(reading, u"Версия ФФД"_s, u"ffdTotalVer"_s, reading.Common.FfdTotalVer),
        InfoFinding(reading, u"Количество регистраций"_s, u"fnInfo.registration\u0421ount"_s,
                    QString::number(fn.RegistrationCount)),
    };
}

THealthFinding UnreachableFinding(const QString &headline, const QString &errorLine)
{
    // Always an error, with advice about power, network and the configured address.
    return Row(headline, hsError, errorLine, u"Проверьте, что ККТ включена и подключена к сети, и адрес в настройке"_s);
}

// An error returns at once. A warning overrides missing data; missing data only replaces normal,
// and info rows are ignored. Example: normal, no data, info gives no data; no data then warning
// gives warning; warning then no data stays warning.
THealthState WorstState(const QList<THealthFinding> &findings)
{
    THealthState worst = hsNormal;
    for (const THealthFinding &finding : findings) {
        if (finding.State == hsError)
            return hsError;
        if (finding.State == hsWarning || (finding.State == hsNoData && worst == hsNormal))
            worst = finding.State;
    }
    return worst;
}

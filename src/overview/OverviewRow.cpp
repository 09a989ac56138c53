/*
 * Turns one register's health read into a table row and the page's status line. OverviewRowOf
 * starts from the waiting row and sets a failed or read phase. It then builds one cell per verdict
 * column from the findings, in CheckColumns order, and appends the change since the previous
 * snapshot. TOverviewRow::Cell picks a cell by column, answering fixed columns from the row's
 * fields and verdict columns from Checks.
 */
#include "overview/OverviewRow.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TCheckColumn
{
    TOverviewColumn Column;
    QString Check;
};

// The check of "Проверка ККТ" whose verdict colours each column.
const std::array<TCheckColumn, 6> &CheckColumns()
{
    // The order must follow the enum from ocShift to ocClock, because OverviewRowOf appends cells
    // in this order and CheckIndex reads them back by column offset.
    static const std::array<TCheckColumn, 6> columns = {{
        {ocShift, THealthChecks::Shift},
        {ocFnExpiry, THealthChecks::FnExpiry},
        {ocUnsentDocs, THealthChecks::UnsentDocs},
        {ocUnsentNotifications, THealthChecks::UnsentNotifications},
        {ocReceipt, THealthChecks::Receipt},
        {ocClock, THealthChecks::Clock},
    }};
    return columns;
}

int CheckIndex(int column)
{
    // ocFnExpiry gives 1; columns before ocShift give a negative index, which Cell rejects.
    return column - ocShift;
}

// Whole days from the day of `at` to `date`; nothing without a date.
std::optional<qint64> DaysLeft(const std::optional<QDate> &date, const QDateTime &at)
{
    if (!date || !at.isValid())
        return std::nullopt;
    // A reading taken three days before the expiry date gives 3; a date already past gives a
    // negative count.
    return at.toUTC().date().daysTo(*date);
}

// " (было …)" when the previous reading said something else.
QString Before(const std::optional<qint64> &was, const std::optional<qint64> &now, const QString &unit)
{
    // Nothing is added when the previous figure is missing or the same; a previous 12 with the
    // unit " дн." against 10 now gives " (было 12 дн.)".
    if (!was || was == now)
        return {};
    return u" (было "_s + QString::number(*was) + unit + u")"_s;
}

QString Signed(qint64 secs)
{
    const qint64 size = std::llabs(secs);
    const QString sign = secs < 0 ? u"−"_s : u"+"_s;
    // 45 gives "+45 с", −90 gives "−1 мин" and 3725 gives "+1 ч 2 мин"; minutes are cut, not
    // rounded.
    if (size < 60)
        return sign + QString::number(size) + u" с"_s;
    if (size < 3600)
        return sign + QString::number(size / 60) + u" мин"_s;
    return sign + QString::number(size / 3600) + u" ч "_s + QString::number(size % 3600 / 60) + u" мин"_s;
}

QString QueueText(int qty, const TDateTime &first, const QDateTime &now)
{
    if (qty <= 0)
        return u"0"_s;
    const QDateTime oldest = first.ToQDateTime();
    if (first.IsZero() || !oldest.isValid())
        return QString::number(qty);
    // Whole days the oldest item has waited: 4 items whose first came 200000 seconds ago give "4,
    // 2 дн."; a first time later than now gives 0 days.
    return u"%1, %2 дн."_s.arg(qty).arg(qMax<qint64>(0, oldest.secsTo(now) / 86400));
}

// A cell's few words; the check's whole verdict goes into its tool tip. Only
// called for a check whose finding had the data it needs.
QString ShortText(TOverviewColumn column, const THealthReading &reading, const QDateTime &now)
{
    const TStatusInfo &status = reading.Status;
    const TFNInfo &fn = status.FNInfo;
    switch (column) {
    case ocShift: {
        const TShiftInfo &shift = status.ShiftInfo;
        if (!shift.IsOpen)
            return u"закрыта"_s;
        const QDateTime opened = shift.LastOpen.ToQDateTime();
        return shift.LastOpen.IsZero() || !opened.isValid()
                   ? u"№ %1 открыта"_s.arg(shift.Num)
                   : u"№ %1 с %2"_s.arg(shift.Num).arg(opened.toString(u"dd.MM HH:mm"_s));
    }
    case ocFnExpiry: {
        // Days from today's date to the expiry date; the count turns negative once the date has
        // passed, which shows as expired.
        const qint64 days = now.date().daysTo(fn.ExpiryDate.ToQDateTime().date());
        return days < 0 ? u"истёк"_s : QString::number(days) + u" дн."_s;
    }
    case ocUnsentDocs:
        return QueueText(fn.UnsignedDocs_Qty, fn.UnsignedDocs_FirstDateTime, now);
    case ocUnsentNotifications:
        return QueueText(fn.UnsignedNotifications_Qty, fn.UnsignedNotifications_FirstDateTime, now);
    case ocReceipt:
        return status.CheckInfo.Status == 0 ? u"нет"_s : u"№ "_s + QString::number(status.CheckInfo.Num);
    case ocClock: {
        // Positive when the register's clock is ahead of the computer's.
        const qint64 offset = reading.ComputerClock.secsTo(reading.KktClock->ToQDateTime());
        return offset == 0 ? u"точно"_s : Signed(offset);
    }
    default:
        return {};
    }
}

} // namespace

QString OverviewColumnCaption(int column)
{
    switch (column) {
    case ocName:
        return u"Касса"_s;
    case ocAddress:
        return u"Адрес"_s;
    case ocKktNum:
        return u"ЗН ККТ"_s;
    case ocState:
        return u"Итог"_s;
    case ocShift:
        return u"Смена"_s;
    case ocFnExpiry:
        return u"ФН"_s;
    case ocUnsentDocs:
        return u"В ОФД"_s;
    case ocUnsentNotifications:
        return u"В ОИСМ"_s;
    case ocReceipt:
        return u"Чек"_s;
    case ocClock:
        return u"Часы"_s;
    case ocReadAt:
        return u"Прочитано"_s;
    default:
        return {};
    }
}

TOverviewCell TOverviewRow::Cell(int column) const
{
    switch (column) {
    case ocName:
        return {.Text = Name};
    case ocAddress:
        return {.Text = Address};
    case ocKktNum:
        return {.Text = KktNum};
    case ocState:
        // A row still waiting shows the poll text, which the model keeps visible instead of an
        // icon.
        if (Phase == opWaiting)
            return {.Text = u"опрос…"_s};
        if (Phase == opFailed)
            return {.Text = HealthStateText(hsError), .State = hsError, .ToolTip = Error};
        return {.Text = HealthStateText(Worst), .State = Worst};
    case ocReadAt:
        return {.Text = ReadAt.isValid() ? ReadAt.toString(u"HH:mm:ss"_s) : QString(),
                .ToolTip = ReadAt.isValid() ? ReadAt.toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString()};
    default:
        break;
    }
    // A register that did not answer shows its error where its shift would stand.
    if (Phase == opFailed)
        return column == ocShift ? TOverviewCell{.Text = Error, .State = hsError, .ToolTip = Error} : TOverviewCell{};
    const int index = CheckIndex(column);
    // A waiting row has no Checks yet, so its verdict cells come out empty.
    return index >= 0 && index < Checks.size() ? Checks[index] : TOverviewCell{};
}

TOverviewRow WaitingOverviewRow(const TFleetTarget &target)
{
    return {.Number = target.Number, .Name = target.Entry.Name, .Address = target.Address()};
}

TOverviewRow OverviewRowOf(const TFleetResult &result, const std::optional<TFleetSnapshot> &previous,
                           const QDateTime &readAt)
{
    // The fixed columns come from the target, so a read row keeps the name, address and number the
    // waiting row showed.
    TOverviewRow row = WaitingOverviewRow(result.Target);
    row.KktNum = result.KktNum;
    row.ReadAt = readAt;
    if (!result.Ok) {
        row.Phase = opFailed;
        row.Worst = hsError;
        row.Error = result.ErrorMessage;
        return row;
    }
    row.Phase = opRead;
    row.Worst = WorstState(result.Findings);
    for (const TCheckColumn &column : CheckColumns()) {
        // A column stays "no data" unless a finding for its check has a state and the reading it
        // needs; when several findings name the check, the last one wins.
        TOverviewCell cell{.Text = HealthStateText(hsNoData), .State = hsNoData};
        for (const THealthFinding &finding : result.Findings)
            if (finding.Check == column.Check && finding.State != hsNoData && result.Reading)
                cell = {.Text = ShortText(column.Column, *result.Reading, readAt),
                        .State = finding.State,
                        .ToolTip = finding.Value + (finding.Advice.isEmpty() ? QString() : u"\n"_s + finding.Advice)};
        row.Checks.append(cell);
    }
    // The change shown beside a new figure needs both the previous snapshot and a new one; the
    // shift, receipt and clock columns get none.
    if (previous && result.Snapshot) {
        const TFleetSnapshot &now = *result.Snapshot;
        // Days left are counted from each snapshot's own time, so one expiry date read yesterday
        // as 11 and today as 10 shows " (было 11 дн.)".
        row.Checks[CheckIndex(ocFnExpiry)].Text +=
            Before(DaysLeft(previous->FnExpiry, previous->TakenAt), DaysLeft(now.FnExpiry, now.TakenAt), u" дн."_s);
        row.Checks[CheckIndex(ocUnsentDocs)].Text += Before(previous->UnsentDocs, now.UnsentDocs, QString());
        row.Checks[CheckIndex(ocUnsentNotifications)].Text +=
            Before(previous->UnsentNotifications, now.UnsentNotifications, QString());
    }
    return row;
}

QString OverviewProgressText(const TOverviewProgress &progress)
{
    // An empty list is reported alone, without the counts, the stop state or the history error.
    if (progress.Total == 0)
        return u"Список касс пуст: добавьте кассы в «Настройка»."_s;
    // Total 10, Done 4 and Failed 1 while running give "Опрошено 4 из 10, без ответа: 1".
    QString text = progress.Running ? u"Опрошено %1 из %2"_s.arg(progress.Done).arg(progress.Total)
                                    : u"Касс в списке: %1"_s.arg(progress.Total);
    if (progress.Failed > 0)
        text += u", без ответа: %1"_s.arg(progress.Failed);
    if (progress.Stopped)
        text += progress.Running ? u". Опрос прерывается…"_s : u". Опрос прерван."_s;
    if (!progress.HistoryError.isEmpty())
        text += u"\nИстория не записана: "_s + progress.HistoryError;
    return text;
}

#include "overview/OverviewRow.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The check of "Проверка ККТ" each verdict column shows.
struct TCheckColumn
{
    TOverviewColumn Column;
    QString Check;
};

const std::array<TCheckColumn, 6> &CheckColumns()
{
    static const std::array<TCheckColumn, 6> columns = {{
        {ocShift, u"Кассовая смена"_s},
        {ocFnExpiry, u"Срок действия ФН"_s},
        {ocUnsentDocs, u"Неотправленные документы ОФД"_s},
        {ocUnsentNotifications, u"Неотправленные уведомления ОИСМ"_s},
        {ocReceipt, u"Открытый чек"_s},
        {ocClock, u"Часы ККТ"_s},
    }};
    return columns;
}

int CheckIndex(int column)
{
    return column - ocShift;
}

// Whole days from the day of `at` to `date`; nothing without a date.
std::optional<qint64> DaysLeft(const std::optional<QDate> &date, const QDateTime &at)
{
    if (!date || !at.isValid())
        return std::nullopt;
    return at.toUTC().date().daysTo(*date);
}

// " (было …)" when the previous reading said something else.
QString Before(const std::optional<qint64> &was, const std::optional<qint64> &now, const QString &unit)
{
    if (!was || was == now)
        return {};
    return u" (было "_s + QString::number(*was) + unit + u")"_s;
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
        return u"Заводской номер"_s;
    case ocState:
        return u"Состояние"_s;
    case ocShift:
        return u"Смена"_s;
    case ocFnExpiry:
        return u"Срок ФН"_s;
    case ocUnsentDocs:
        return u"Документы ОФД"_s;
    case ocUnsentNotifications:
        return u"Уведомления ОИСМ"_s;
    case ocReceipt:
        return u"Открытый чек"_s;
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
        if (Phase == opWaiting)
            return {.Text = u"опрос…"_s};
        if (Phase == opFailed)
            return {.Text = HealthStateText(hsError), .State = hsError, .ToolTip = Error};
        return {.Text = HealthStateText(Worst), .State = Worst};
    case ocReadAt:
        return {.Text = ReadAt.isValid() ? ReadAt.toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString()};
    default:
        break;
    }
    // A register that did not answer shows its error where its shift would stand.
    if (Phase == opFailed)
        return column == ocShift ? TOverviewCell{.Text = Error, .State = hsError, .ToolTip = Error} : TOverviewCell{};
    const int index = CheckIndex(column);
    return index >= 0 && index < Checks.size() ? Checks[index] : TOverviewCell{};
}

TOverviewRow WaitingOverviewRow(const TFleetTarget &target)
{
    return {.Number = target.Number, .Name = target.Entry.Name, .Address = target.Address()};
}

TOverviewRow OverviewRowOf(const TFleetResult &result, const std::optional<TFleetSnapshot> &previous,
                           const QDateTime &readAt)
{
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
        TOverviewCell cell{.Text = HealthStateText(hsNoData), .State = hsNoData};
        for (const THealthFinding &finding : result.Findings)
            if (finding.Check == column.Check)
                cell = {.Text = finding.Value, .State = finding.State, .ToolTip = finding.Advice};
        row.Checks.append(cell);
    }
    if (previous && result.Snapshot) {
        const TFleetSnapshot &now = *result.Snapshot;
        row.Checks[CheckIndex(ocFnExpiry)].Text +=
            Before(DaysLeft(previous->FnExpiry, previous->TakenAt), DaysLeft(now.FnExpiry, now.TakenAt), u" дн."_s);
        row.Checks[CheckIndex(ocUnsentDocs)].Text += Before(previous->UnsentDocs, now.UnsentDocs, QString());
        row.Checks[CheckIndex(ocUnsentNotifications)].Text +=
            Before(previous->UnsentNotifications, now.UnsentNotifications, QString());
    }
    return row;
}

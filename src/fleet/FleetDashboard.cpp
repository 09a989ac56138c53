/*
 * Renders the fleet dashboard as one self-contained HTML page and writes it to a folder. Html
 * walks the register states, counting them by worst state and by silence. It builds one table row
 * per register with Row and that register's history sparkline, adds the due list from DueTable,
 * and wraps it all in a page whose inline style and script are allowed by content-security hashes.
 * Rows carry their filter text, state and sort values in attributes, which the embedded script
 * reads to filter and sort in the browser. Write then saves the page as index.html.
 */
#include "fleet/FleetDashboard.h"

#include "health/HealthColours.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace FleetDashboard {

namespace {

// Polyline and the svg element are sized by these constants. Row passes the width to Sparkline,
// where it caps the bucket count.
constexpr int SparkWidth = 120;
constexpr int SparkHeight = 36;
constexpr qint64 SecsPerHour = 3600;
// From this many days before the date the due list marks a row as urgent.
constexpr int UrgentDays = 3;

QString Esc(const QString &text)
{
    // Register names, addresses, errors, notes and titles go through this before entering the
    // page.
    return text.toHtmlEscaped();
}

QString StateClass(const std::optional<THealthState> &state)
{
    // s0, s1 and s2 stand for normal, warning and error. Info, no data and a missing check all
    // share snd, which the state filter calls "нет проверки".
    if (!state)
        return u"snd"_s;
    switch (*state) {
    case hsNormal:
        return u"s0"_s;
    case hsWarning:
        return u"s1"_s;
    case hsError:
        return u"s2"_s;
    case hsInfo:
    case hsNoData:
        break;
    }
    return u"snd"_s;
}

QString StateCss(const QString &cls, THealthState state)
{
    const THealthColours colours = HealthColours(state);
    // Each state class takes its background from HealthColours. A text colour, when one is given,
    // also colours the state label and note items, with a separate colour in dark mode.
    QString css = u"td.%1{background:%2}"_s.arg(cls, colours.Paper);
    if (!colours.Text.isEmpty())
        css += u".%1 .st,li.%1{color:%2}@media(prefers-color-scheme:dark){.%1 .st,li.%1{color:%3}}"_s.arg(
            cls, colours.Text, colours.DarkText);
    return css;
}

QString Style()
{
    // In dark mode the state cells lose their backgrounds and keep only the coloured label text.
    return u"body{font:14px/1.35 system-ui,sans-serif;margin:1em;color:#1d1d1d;background:#fff}"
           u"@media(prefers-color-scheme:dark){body{color:#e6e6e6;background:#1e1e1e}td.s0,td.s1,td.s2,td.snd"
           u"{background:transparent}}"
           u"h1{font-size:1.4em;margin:0 0 .2em}h2{font-size:1.1em;margin:1.2em 0 .4em}"
           u"table{border-collapse:collapse;width:100%}th,td{border-bottom:1px solid #8884;padding:.25em .5em;"
           u"text-align:left;vertical-align:top}th{position:sticky;top:0;background:inherit}"
           u"#kkt th{cursor:pointer;user-select:none}#kkt th[data-dir=asc]::after{content:' \\25B2'}"
           u"#kkt th[data-dir=desc]::after{content:' \\25BC'}td.n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
           u".st{font-weight:600}ul{margin:0;padding-left:1.1em}.bar{display:flex;gap:1em;align-items:center;"
           u"flex-wrap:wrap;margin:.6em 0}.muted{opacity:.7}td svg{display:block}#q{min-width:22em}"
           u"#kkt td:nth-child(2){min-width:9em}#kkt td:nth-child(12){min-width:20em}"
           u"polyline{fill:none;stroke-width:1.5}.pu{stroke:#9a5b00}.pd{stroke:#1f5fa8}"
           u".off{color:#c01f1f;font-weight:600}@media(prefers-color-scheme:dark){.off{color:#ff8585}}"_s
           + StateCss(u"s0"_s, hsNormal) + StateCss(u"s1"_s, hsWarning) + StateCss(u"s2"_s, hsError)
           + StateCss(u"snd"_s, hsNoData);
}

// Filtering by text and state, sorting by a column's data-v: the rows keep
// every value they need in attributes. A text after "#" in the address is
// the filter's, so a filtered view can be bookmarked.
const QString Script =
    uR"(const body=document.querySelector('#kkt tbody');const rows=[...body.rows];)"
    uR"(const q=document.getElementById('q'),st=document.getElementById('st'),shown=document.getElementById('shown');)"
    uR"(function filter(){const t=q.value.trim().toLowerCase(),s=st.value;let n=0;)"
    uR"(for(const r of rows){const on=(!t||r.dataset.text.includes(t))&&(!s||r.dataset.state===s||(s==='off'&&r.dataset.off==='1'));)"
    uR"(r.hidden=!on;n+=on?1:0;}shown.textContent=n;})"
    uR"(q.addEventListener('input',filter);st.addEventListener('change',filter);)"
    uR"(document.querySelectorAll('#kkt th').forEach((th,i)=>th.addEventListener('click',()=>{)"
    uR"(const dir=th.dataset.dir==='asc'?'desc':'asc';th.parentNode.querySelectorAll('th').forEach(h=>delete h.dataset.dir);)"
    uR"(th.dataset.dir=dir;const num=th.dataset.type==='num',k=r=>r.cells[i].dataset.v??r.cells[i].textContent;)"
    uR"(rows.sort((a,b)=>{const x=k(a),y=k(b);const c=num?(x===''?1e15:+x)-(y===''?1e15:+y):x.localeCompare(y,'ru');)"
    uR"(return dir==='asc'?c:-c;});for(const r of rows)body.appendChild(r);}));)"
    uR"(if(location.hash.length>1)q.value=decodeURIComponent(location.hash.slice(1));filter();)"_s;

// The CSP allows the script and style only by the SHA-256 of their exact text, in the quoted
// 'sha256-<base64>' form. Html hashes the same strings it embeds, so the two stay matched.
QString Hash(const QString &text)
{
    return u"'sha256-"_s
           + QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64())
           + u'\'';
}

QString Cell(const QString &text, const QString &sortValue = QString(), bool number = false)
{
    // A null sortValue leaves out data-v, so the script sorts that column by the cell's text.
    // number adds the right-aligned numeric class.
    return u"<td"_s + (number ? u" class=\"n\""_s : QString())
           + (sortValue.isNull() ? QString() : u" data-v=\""_s + Esc(sortValue) + u'"') + u'>' + Esc(text)
           + u"</td>"_s;
}

QString OptionalNumber(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : u""_s; // sorts last, as an empty data-v
}

QString Queue(int count, const std::optional<int> &days)
{
    // Example: 0 gives "нет"; 3 with an oldest age of 2 days gives "3 шт., 2 дн."; 3 with no day
    // count gives "3 шт.".
    if (count == 0)
        return u"нет"_s;
    return QString::number(count) + u" шт."_s + (days ? u", "_s + QString::number(*days) + u" дн."_s : QString());
}

QString Shift(const TFleetState &state)
{
    // An unknown shift shows a dash. An open shift shows whole hours by integer division, so 7199
    // seconds reads "открыта 1 ч".
    if (!state.ShiftOpen)
        return u"—"_s;
    if (!*state.ShiftOpen)
        return u"закрыта"_s;
    return state.ShiftOpenSecs ? u"открыта %1 ч"_s.arg(*state.ShiftOpenSecs / SecsPerHour) : u"открыта"_s;
}

QString Clock(const std::optional<qint64> &offset)
{
    // Positive offsets get an explicit plus, as in "+5 с". Negative ones carry their own minus,
    // and zero has no sign.
    return offset ? (*offset > 0 ? u"+"_s : QString()) + QString::number(*offset) + u" с"_s : u"—"_s;
}

QString Notes(const TFleetState &state)
{
    QString items;
    // Only checks that are not normal are listed, each coloured by its state's class; when there
    // are none, the cell stays empty.
    for (const TFleetCheck &check : state.Checks)
        if (check.State != hsNormal)
            items += u"<li class=\""_s + StateClass(check.State) + u"\">"_s + Esc(check.Check) + u": "_s
                     + Esc(HealthStateText(check.State)) + (check.Value.isEmpty() ? QString() : u" — "_s + Esc(check.Value))
                     + u"</li>"_s;
    return items.isEmpty() ? QString() : u"<ul>"_s + items + u"</ul>"_s;
}

QString Row(const TFleetState &state, const QList<TFleetPoint> &points)
{
    const QString stateText = state.Worst ? HealthStateText(*state.Worst) : u"нет проверки"_s;
    const QString cls = StateClass(state.Worst);
    // This is the lower-cased text the filter searches: name, number, address and state text, plus
    // "нет связи" for a register that did not answer.
    const QString search = (state.Name + u' ' + state.KktNum + u' ' + state.Address + u' ' + stateText
                            + (state.Answered ? QString() : u" нет связи"_s))
                               .toLower();
    const QString taken = state.TakenAt.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s);
    // data-state and data-off feed the state filter, where "off" matches any row with data-off 1
    // whatever its state. The first cell sorts by the state number, with 3 for no check or no
    // number. Queue columns sort by the oldest item's age, with -1 when there is none, so empty
    // queues lead an ascending sort. An empty data-v counts as 1e15 in the script, so it sorts
    // last.
    return u"<tr data-state=\""_s + cls + u"\" data-off=\""_s + (state.Answered ? u"0"_s : u"1"_s)
           + u"\" data-text=\""_s + Esc(search) + u"\"><td class=\""_s + cls + u"\" data-v=\""_s
           + QString::number(state.Worst ? FleetState::StateNumber(*state.Worst).value_or(3) : 3)
           + u"\"><span class=\"st\">"_s + Esc(stateText) + u"</span></td>"_s + Cell(state.Name)
           + Cell(state.KktNum) + Cell(state.Address)
           + Cell(state.FnDaysLeft ? QString::number(*state.FnDaysLeft) : u"—"_s,
                  OptionalNumber(state.FnDaysLeft ? std::optional<qint64>(*state.FnDaysLeft) : std::nullopt), true)
           + Cell(Queue(state.UnsentDocs, state.OldestDocDays), QString::number(state.OldestDocDays.value_or(-1)), true)
           + Cell(Queue(state.UnsentNotifications, state.OldestNotificationDays),
                  QString::number(state.OldestNotificationDays.value_or(-1)), true)
           + Cell(Shift(state), OptionalNumber(state.ShiftOpenSecs), true)
           + Cell(Clock(state.ClockOffsetSecs), OptionalNumber(state.ClockOffsetSecs), true)
           + (state.Answered ? Cell(u"ответила"_s)
                             : u"<td><span class=\"off\">не ответила</span><br>"_s + Esc(state.Error) + u"</td>"_s)
           + Cell(taken, state.TakenAt.toUTC().toString(Qt::ISODate)) + u"<td>"_s + Notes(state) + u"</td><td>"_s
           + Sparkline(points, SparkWidth) + u"</td></tr>\n"_s;
}

QString DueTable(const TInput &input)
{
    if (input.Due.isEmpty())
        return u"<p>В ближайшие %1 дн. по истории ничего не требуется.</p>"_s.arg(input.DueDays);
    QString rows;
    for (const TFleetDue &due : input.Due) {
        // Rows three days or fewer from the date get the error colour, later ones the warning
        // colour: 3 days is s2, 4 is s1.
        const QString cls = due.DaysLeft <= UrgentDays ? u"s2"_s : u"s1"_s;
        rows += u"<tr><td class=\""_s + cls + u"\"><span class=\"st\">"_s + QString::number(due.DaysLeft)
                + u"</span></td>"_s + Cell(due.DueDate.toString(u"dd.MM.yyyy"_s)) + Cell(due.Reason) + Cell(due.Name)
                + Cell(due.KktNum) + Cell(due.Address) + u"</tr>\n"_s;
    }
    return u"<table id=\"due\"><thead><tr><th>Дней</th><th>Когда</th><th>Что</th><th>Имя</th><th>ЗН ККТ</th>"
           u"<th>Адрес</th></tr></thead><tbody>\n"_s
           + rows + u"</tbody></table>"_s;
}

// A line through the values, scaled to the box's height.
QString Polyline(const QList<double> &values, const QString &cls)
{
    if (values.isEmpty())
        return {};
    // Each line is scaled between its own low and high values, not on a scale shared with the
    // other line.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double span = *high - *low;
    // x runs from 1 to SparkWidth-1. Three values give a step of 59 and x at 1, 60 and 119; a
    // single value sits at x 1.
    const double step = values.size() > 1 ? double(SparkWidth - 2) / double(values.size() - 1) : 0;
    QString coordinates;
    // y is 34 minus (value − low) / span × 32, so the lowest value lies at 34, near the bottom,
    // and the highest at 2, near the top.
    for (qsizetype i = 0; i < values.size(); ++i)
        // Whole pixels: a page of a thousand pictures stays small. A steady
        // value runs through the middle.
        coordinates += QString::number(std::lround(1 + step * double(i))) + u','
                       + QString::number(span > 0 ? std::lround(SparkHeight - 2 - (values.at(i) - *low) / span
                                                                                       * (SparkHeight - 4))
                                                  : SparkHeight / 2)
                       + u' ';
    // Drops the space after the last coordinate pair.
    coordinates.chop(1);
    return u"<polyline class=\""_s + cls + u"\" points=\""_s + coordinates + u"\"/>"_s;
}

} // namespace

QString Sparkline(const QList<TFleetPoint> &points, int width)
{
    // With no points there is no picture, and the history cell stays empty.
    if (points.isEmpty())
        return {};
    // One value per bucket: the most unsent documents, the fewest days left.
    const qsizetype buckets = std::min<qsizetype>(points.size(), qMax(1, width));
    QList<double> unsent;
    QList<double> days;
    int mostUnsent = 0;
    std::optional<qint64> fewestDays;
    std::optional<qint64> mostDays;
    for (qsizetype b = 0; b < buckets; ++b) {
        // Integer division spreads the points evenly. 250 points in 120 buckets give ranges 0–2,
        // 2–4, 4–6, 6–8 and so on, two or three points each. None is lost at the end, because the
        // last bucket stops at points.size().
        const qsizetype from = b * points.size() / buckets;
        const qsizetype to = (b + 1) * points.size() / buckets;
        int bucketUnsent = 0;
        std::optional<qint64> bucketDays;
        for (qsizetype i = from; i < to; ++i) {
            const TFleetPoint &point = points.at(i);
            bucketUnsent = qMax(bucketUnsent, point.UnsentDocs);
            // Days left run from each point's own snapshot date to its drive expiry. A point
            // without a valid expiry adds nothing, and a bucket with none adds no day value, so
            // the days line can have fewer values than the unsent line.
            if (point.FnExpiry && point.FnExpiry->isValid()) {
                const qint64 left = point.TakenAt.date().daysTo(*point.FnExpiry);
                bucketDays = bucketDays ? qMin(*bucketDays, left) : left;
            }
        }
        unsent.append(bucketUnsent);
        mostUnsent = qMax(mostUnsent, bucketUnsent);
        if (bucketDays) {
            days.append(double(*bucketDays));
            fewestDays = fewestDays ? qMin(*fewestDays, *bucketDays) : *bucketDays;
            mostDays = mostDays ? qMax(*mostDays, *bucketDays) : *bucketDays;
        }
    }
    // The tooltip gives the snapshot count, the date of the first point in the list and the
    // highest unsent count, plus the range of days left when any were known.
    const QString title = u"%1 снимков с %2: не передано в ОФД до %3 шт.%4"_s.arg(
        QString::number(points.size()), points.first().TakenAt.toLocalTime().toString(u"dd.MM.yyyy"_s),
        QString::number(mostUnsent),
        fewestDays ? u"; ФН: осталось от %1 до %2 дн."_s.arg(*fewestDays).arg(*mostDays) : QString());
    // The days line is drawn first, so the unsent line lies on top of it.
    return u"<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" role=\"img\"><title>"_s.arg(SparkWidth).arg(SparkHeight)
           + Esc(title) + u"</title>"_s + Polyline(days, u"pd"_s) + Polyline(unsent, u"pu"_s) + u"</svg>"_s;
}

QByteArray Html(const TInput &input)
{
    // Indexes 0, 1 and 2 count normal, warning and error, as the summary line reads them.
    // Registers never checked, or whose state has no number, are not counted.
    int counts[3] = {0, 0, 0};
    int silent = 0;
    QString rows;
    for (const TFleetState &state : input.States) {
        if (const std::optional<int> n = state.Worst ? FleetState::StateNumber(*state.Worst) : std::nullopt)
            ++counts[*n];
        silent += state.Answered ? 0 : 1;
        // A register with no history gets an empty list from value(), and with it an empty history
        // cell.
        rows += Row(state, input.Points.value(state.KktNum));
    }
    const QString style = Style();
    const QString generated = input.Now.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s);
    // The shown counter starts at the number of registers; the script resets it once it applies a
    // filter, including one taken from the address.
    const QString html =
        u"<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
        u"<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "_s
        + Hash(Script) + u"; style-src "_s + Hash(style)
        + u"\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
          u"<title>ККТ: состояние на "_s
        + generated + u"</title><style>"_s + style + u"</style></head><body>\n<h1>ККТ: состояние на "_s + generated
        + u"</h1><p class=\"muted\">Всего "_s + QString::number(input.States.size()) + u": ошибка — "_s
        + QString::number(counts[2]) + u", внимание — "_s + QString::number(counts[1]) + u", норма — "_s
        + QString::number(counts[0]) + u", не ответили при последнем опросе — "_s + QString::number(silent)
        + u".</p>\n<h2>Требует обслуживания в ближайшие "_s + QString::number(input.DueDays) + u" дн.</h2>\n"_s
        + DueTable(input)
        + u"\n<h2>Все ККТ</h2><div class=\"bar\"><input id=\"q\" type=\"search\" placeholder=\"Фильтр: имя, номер, "
          u"адрес\" aria-label=\"Фильтр\"><select id=\"st\" aria-label=\"Итог\"><option value=\"\">все</option>"
          u"<option value=\"s2\">ошибка</option><option value=\"s1\">внимание</option><option value=\"s0\">норма"
          u"</option><option value=\"snd\">нет проверки</option><option value=\"off\">не ответили</option></select>"
          u"<span>показано <b id=\"shown\">"_s
        + QString::number(input.States.size())
        + u"</b></span><span class=\"muted\">История: <svg width=\"14\" height=\"6\"><polyline "
          u"class=\"pu\" points=\"0,3 14,3\"/></svg> не передано в ОФД, <svg width=\"14\" height=\"6\"><polyline "
          u"class=\"pd\" points=\"0,3 14,3\"/></svg> дней до конца ФН</span></div>\n"
          u"<table id=\"kkt\"><thead><tr><th data-type=\"num\">Итог</th><th>Имя</th><th>ЗН ККТ</th><th>Адрес</th>"
          u"<th data-type=\"num\">ФН, дн.</th><th data-type=\"num\">ОФД</th><th data-type=\"num\">ОИСМ</th>"
          u"<th data-type=\"num\">Смена</th><th data-type=\"num\">Часы</th><th>Последний опрос</th><th>Снимок</th>"
          u"<th>Замечания</th><th>История</th></tr></thead><tbody>\n"_s
        + rows + u"</tbody></table>\n<script>"_s + Script + u"</script>\n</body></html>\n"_s;
    // The page is returned as UTF-8, matching its charset meta tag.
    return html.toUtf8();
}

bool Write(const QString &folder, const QByteArray &html, QString &error)
{
    const QFileInfo where(folder);
    // An existing path that is a file or a symbolic link is refused rather than written through.
    if (where.exists() && (!where.isDir() || where.isSymLink())) {
        error = u"%1 — не папка"_s.arg(folder);
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        error = u"не удается создать папку %1"_s.arg(folder);
        return false;
    }
    const QString path = QDir(folder).filePath(u"index.html"_s);
    const QFileInfo target(path);
    // A symbolic link or non-file named index.html is refused, so the page is only ever written as
    // a regular file in the folder.
    if (target.isSymLink() || (target.exists() && !target.isFile())) {
        error = u"%1 — не обычный файл"_s.arg(path);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces index.html only on commit, so a failed or
    // short write leaves the previous page in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit()) {
        error = u"не удается записать %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace FleetDashboard

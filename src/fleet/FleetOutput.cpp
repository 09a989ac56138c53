/*
 * Renders run results for people and for scripts. Table pads each column to its widest cell and is
 * the base of ResultTable. ResultTexts gathers the text of each successful register under a
 * heading. JsonLine gives one compact ordered JSON object per result, and ProgressLine draws a
 * fixed-width bar with counts and elapsed time.
 */
#include "fleet/FleetOutput.h"

#include "fleet/FleetJson.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace TFleetOutput {

namespace {

constexpr int ProgressBarWidth = 30;

// Gives "Name (address)", or only the address when the name is empty.
QString RegisterLabel(const TFleetTarget &target)
{
    return target.Entry.Name.isEmpty() ? target.Address() : target.Entry.Name + u" ("_s + target.Address() + u")"_s;
}

QString Details(const TFleetResult &result)
{
    // A success shows its summary. A failure shows "(code) message" plus any outcome, and
    // simplified() folds line ends and repeated spaces into single spaces.
    if (result.Ok)
        return result.Summary;
    QString text = u"("_s + QString::number(result.ErrorCode) + u") "_s + result.ErrorMessage;
    if (!result.Outcome.isEmpty())
        text += u" "_s + result.Outcome;
    return text.simplified();
}

} // namespace

QString Table(const QStringList &head, const QList<QStringList> &rows)
{
    // Column count comes from the head: extra cells in a row are dropped, and missing ones print
    // as empty through value().
    QList<qsizetype> widths(head.size(), 0);
    for (qsizetype c = 0; c < head.size(); ++c) {
        widths[c] = head.at(c).size();
        for (const QStringList &row : rows)
            widths[c] = std::max(widths[c], row.value(c).size());
    }
    const auto line = [&](const QStringList &cells) {
        QString text;
        for (qsizetype c = 0; c < head.size(); ++c) {
            // The last column is not padded, so lines carry no trailing spaces.
            const bool last = c + 1 == head.size();
            text += last ? cells.value(c) : cells.value(c).leftJustified(widths[c]) + u"  "_s;
        }
        return text + u'\n';
    };
    QString text = line(head);
    QStringList rule;
    // The rule under the head uses the same widths, one dash per character.
    for (const qsizetype width : widths)
        rule.append(QString(width, u'-'));
    text += line(rule);
    for (const QStringList &row : rows)
        text += line(row);
    return text;
}

QString ResultTable(const QList<TFleetResult> &results)
{
    QList<QStringList> rows;
    for (const TFleetResult &result : results)
        rows.append({result.Target.Number > 0 ? QString::number(result.Target.Number) : QString(),
                     result.Target.Entry.Name, result.Target.Address(), result.KktNum,
                     result.Ok ? u"да"_s : u"нет"_s, Details(result)});
    return Table({u"№"_s, u"Имя"_s, u"Адрес"_s, u"ЗН ККТ"_s, u"Успех"_s, u"Результат"_s}, rows);
}

QString ResultTexts(const QList<TFleetResult> &results)
{
    QString text;
    for (const TFleetResult &result : results)
        if (result.Ok && !result.Text.isEmpty())
            text += u"\n== "_s + RegisterLabel(result.Target) + u" ==\n"_s + result.Text.trimmed() + u'\n';
    return text;
}

std::string JsonLine(const TFleetResult &result)
{
    using FleetJson::Text;
    // ordered_json keeps the keys in this order in the output.
    TFleetJson line = {{"address", Text(result.Target.Address())},
                             {"name", Text(result.Target.Entry.Name)},
                             {"number", result.Target.Number},
                             {"kktNum", Text(result.KktNum)},
                             {"ok", result.Ok},
                             {"errorCode", result.ErrorCode},
                             {"errorMessage", Text(result.ErrorMessage)}};
    if (!result.Outcome.isEmpty())
        line["outcome"] = Text(result.Outcome);
    // data comes last, after the optional outcome.
    line["data"] = result.Data;
    // -1 keeps the object on one line, and invalid UTF-8 is replaced instead of raising an
    // exception.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

QString ProgressLine(int done, int total, int failed, qint64 elapsedMs)
{
    // e.g. 5 of 20 done fills 5*30/20 = 7 cells; a total of 0 draws a full bar.
    const int filled = total > 0 ? done * ProgressBarWidth / total : ProgressBarWidth;
    // Minutes are not wrapped into hours: 3700 seconds show as "61:40", 125000 ms as "02:05".
    const qint64 seconds = elapsedMs / 1000;
    return u"["_s + QString(filled, u'#') + QString(ProgressBarWidth - filled, u'.') + u"]  "_s
           + QString::number(done) + u'/' + QString::number(total) + u"  ошибок: "_s + QString::number(failed)
           + u"  "_s + QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

} // namespace TFleetOutput

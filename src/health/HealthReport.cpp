/*
 * Builds the check report from a head and a list of findings in two forms, aligned plain text and
 * an HTML table. Both forms start with the same head lines from HeadLines. It also derives the
 * names the page saves them under: the PDF name comes from the factory number and date, and the
 * text name from whatever PDF name was chosen. The text file goes through QSaveFile, so the target
 * is replaced only when the whole write succeeds.
 */
#include "health/HealthReport.h"

#include "health/HealthColours.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Title = u"Проверка ККТ"_s;
// Widths in characters; leftJustified only pads, so a check name longer than 34 pushes that row's
// state and value to the right.
constexpr int CheckColumnWidth = 34;
constexpr int StateColumnWidth = 12;

struct THeadLine
{
    QString Label;
    QString Value;
};

// Text and HTML share these lines, so both show the same labels in the same order; the verdict is
// the worst state among all findings.
QList<THeadLine> HeadLines(const THealthReportHead &head, const QList<THealthFinding> &findings)
{
    return {
        {u"ККТ"_s, head.KktName},
        {u"Заводской номер"_s, head.KktNum.isEmpty() ? u"нет данных"_s : head.KktNum},
        {u"Адрес"_s, head.Address},
        {u"Дата проверки"_s, head.CheckedAt.toString(u"dd.MM.yyyy HH:mm:ss"_s)},
        {u"Итог"_s, HealthStateText(WorstState(findings))},
    };
}

} // namespace

QString HealthReportText(const THealthReportHead &head, const QList<THealthFinding> &findings)
{
    QStringList lines{Title, QString()};
    for (const THeadLine &line : HeadLines(head, findings))
        lines.append(line.Label.leftJustified(16) + u":  "_s + line.Value);
    lines.append(QString());
    // 34 + 12 = 46 spaces, which puts the advice line under the value column.
    const QString indent(CheckColumnWidth + StateColumnWidth, u' ');
    for (const THealthFinding &finding : findings) {
        lines.append(finding.Check.leftJustified(CheckColumnWidth) + HealthStateText(finding.State)
                         .leftJustified(StateColumnWidth) + finding.Value);
        if (!finding.Advice.isEmpty())
            lines.append(indent + u"Что сделать: "_s + finding.Advice);
    }
    // The added newline makes the saved file end with a line break.
    return lines.join(u'\n') + u'\n';
}

QString HealthReportHtml(const THealthReportHead &head, const QList<THealthFinding> &findings)
{
    QString html = u"<html><body style=\"font-family: sans-serif; font-size: 9pt;\"><h2>"_s + Title
        + u"</h2><table cellspacing=\"0\" cellpadding=\"2\">"_s;
    for (const THeadLine &line : HeadLines(head, findings))
        html += u"<tr><td><b>%1:</b></td><td>%2</td></tr>"_s.arg(line.Label.toHtmlEscaped(),
                                                                 line.Value.toHtmlEscaped());
    html += u"</table><br/><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\""
            u" style=\"border-collapse: collapse;\"><tr><th align=\"left\" width=\"22%\">Проверка</th>"
            u"<th align=\"left\" width=\"14%\">Состояние</th><th align=\"left\" width=\"34%\">Значение</th>"
            u"<th align=\"left\" width=\"30%\">Что сделать</th></tr>"_s;
    for (const THealthFinding &finding : findings)
        html += u"<tr><td>%1</td><td bgcolor=\"%2\">%3</td><td>%4</td><td>%5</td></tr>"_s.arg(
            finding.Check.toHtmlEscaped(), HealthColours(finding.State).Paper, HealthStateText(finding.State),
            finding.Value.toHtmlEscaped(), finding.Advice.toHtmlEscaped());
    return html + u"</table></body></html>"_s;
}

QString HealthReportFileName(const QString &kktNum, const QDate &date)
{
    // Matches anything other than a word character, dot or hyphen; Unicode properties make
    // Cyrillic letters count as word characters, so "00 12/34" becomes "00_12_34". The expression
    // is static, so it is compiled once.
    static const QRegularExpression unsafe(u"[^\\w.-]"_s, QRegularExpression::UseUnicodePropertiesOption);
    QString number = kktNum.trimmed();
    number.replace(unsafe, u"_"_s);
    // A blank factory number falls back to "ККТ", giving "Проверка_ККТ_<yyyy-MM-dd>.pdf".
    return u"Проверка_%1_%2.pdf"_s.arg(number.isEmpty() ? u"ККТ"_s : number, date.toString(u"yyyy-MM-dd"_s));
}

QString HealthReportTextFileName(const QString &pdfFileName)
{
    const QFileInfo info(pdfFileName);
    // Only a ".pdf" suffix, in any case, is dropped: "a.b.PDF" gives "a.b.txt", while "report.doc"
    // gives "report.doc.txt".
    const QString base = info.suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                                    : info.fileName();
    return info.dir().filePath(base + u".txt"_s);
}

bool SaveHealthReportText(const QString &fileName, const QString &text)
{
    QSaveFile file(fileName);
    // Short-circuit order means commit runs only after a successful open and write (write returns
    // -1 on error); an uncommitted QSaveFile leaves the target untouched.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

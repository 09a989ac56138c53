/*
 * Checks the health report on fixed data: the plain-text layout, HTML escaping, the proposed file
 * names and saving the text as UTF-8. Head and Findings hold one warning row with advice and one
 * normal row.
 */
#include "health/HealthReport.h"
#include "support/QStringPrinter.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const THealthReportHead Head{.KktName = u"Касса у окна"_s, .KktNum = u"07400012345678"_s,
                             .Address = u"127.0.0.1:49152"_s,
                             .CheckedAt = QDateTime(QDate(2026, 3, 10), QTime(12, 0, 5))};

const QList<THealthFinding> Findings{
    {.Check = u"Срок действия ФН"_s, .State = hsWarning, .Value = u"до 20.03.2026, осталось 10 дн."_s,
     .Advice = u"Подготовьте замену ФН до 20.03.2026"_s},
    {.Check = u"Бумага"_s, .State = hsNormal, .Value = u"есть"_s},
};

TEST(HealthReportTest, TextHoldsTheHeadAndEveryRow)
{
    // Splitting on newlines leaves a final empty string, since the text ends with a newline.
    const QStringList lines = HealthReportText(Head, Findings).split(u'\n');
    // Labels are padded so the colons line up. The overall result is the worst state present, a
    // warning here, and advice goes on its own line, aligned under the value.
    const QStringList expected{
        u"Проверка ККТ"_s,
        QString(),
        u"ККТ             :  Касса у окна"_s,
        u"Заводской номер :  07400012345678"_s,
        u"Адрес           :  127.0.0.1:49152"_s,
        u"Дата проверки   :  10.03.2026 12:00:05"_s,
        u"Итог            :  внимание"_s,
        QString(),
        u"Срок действия ФН                  внимание    до 20.03.2026, осталось 10 дн."_s,
        u"                                              Что сделать: Подготовьте замену ФН до 20.03.2026"_s,
        u"Бумага                            норма       есть"_s,
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST(HealthReportTest, HtmlEscapesTexts)
{
    THealthReportHead head = Head;
    head.KktName = u"<Касса & Ко>"_s;
    const QString html = HealthReportHtml(head, Findings);
    EXPECT_TRUE(html.contains(u"&lt;Касса &amp; Ко&gt;"_s));
    // Advice reaches the HTML as well as the text.
    EXPECT_TRUE(html.contains(u"Подготовьте замену ФН до 20.03.2026"_s));
}

TEST(HealthReportTest, FileNames)
{
    EXPECT_EQ(HealthReportFileName(u"07400012345678"_s, QDate(2026, 3, 10)),
              u"Проверка_07400012345678_2026-03-10.pdf"_s);
    // Surrounding spaces are trimmed and the slash and colon become underscores; an empty number
    // falls back to ККТ.
    EXPECT_EQ(HealthReportFileName(u" 07/40:1 "_s, QDate(2026, 3, 10)), u"Проверка_07_40_1_2026-03-10.pdf"_s);
    EXPECT_EQ(HealthReportFileName(QString(), QDate(2026, 3, 10)), u"Проверка_ККТ_2026-03-10.pdf"_s);
    // A .pdf ending is replaced by .txt; a name without an extension has .txt appended.
    EXPECT_EQ(HealthReportTextFileName(u"/r/Проверка_1_2026-03-10.pdf"_s), u"/r/Проверка_1_2026-03-10.txt"_s);
    EXPECT_EQ(HealthReportTextFileName(u"/r/отчёт"_s), u"/r/отчёт.txt"_s);
}

TEST(HealthReportTest, TextFileIsUtf8)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"отчёт.txt"_s);
    ASSERT_TRUE(SaveHealthReportText(name, u"Проверка ККТ\n"_s));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), u"Проверка ККТ\n"_s);
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(SaveHealthReportText(dir.filePath(u"нет/такой/папки.txt"_s), u"x"_s));
}

} // namespace

/*
 * Drives the main form's health page against a register whose state SetUp fixes before each test,
 * presses the page's buttons and checks its findings, its table and the report files it saves.
 * Check runs a check, and Row and ExpectRow then look up findings by check name. Dialogs records
 * every dialog and message and answers them from queues the tests fill beforehand. An answer such
 * as a file name or daOk must therefore be queued before the click that asks for it.
 */
#include "support/MainFormFixture.h"

#include "health/ui/HealthPage.h"
#include "health/ui/HealthTable.h"

#include <QFile>
#include <QPushButton>

namespace {

using namespace Qt::Literals::StringLiterals;

// The page against the stand-in register with a drive that expires in 10
// days, documents that have waited 27 days for the ОФД and a clock 7
// minutes slow; the register reaches its ОФД but not its ОИСМ.
class HealthPageTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        // The register's clock runs 7 minutes behind the computer's, and the first unsent
        // document's date is counted back from that register time.
        Host.WithState([](TRegisterState &state) {
            state.SetNow(QDateTime::currentDateTime().addSecs(-7 * 60));
            state.FiscalDrive.ExpiryDate = TDateTime::FromDate(QDate::currentDate().addDays(10));
            state.FiscalDrive.UnsignedDocs = {.Qty = 4, .FirstNum = 117,
                                              .FirstDateTime = TDateTime::FromQDateTime(state.Now().addDays(-27))};
        });
        // Only the ОФД address is listed as reachable, so the ОИСМ check fails and its row is
        // expected to carry code 120.
        Host.Settings().SetReachable({u"ofd.zorv-test.ru:7777"_s});
    }

    THealthPage &Page()
    {
        // Selecting the page before returning it means every call, Row included, leaves the health
        // page shown.
        Form->SelectPage(ptHealth);
        return *PageOf<THealthPage>(ptHealth);
    }

    THealthFinding Row(const QString &check)
    {
        for (const THealthFinding &finding : Page().Findings())
            if (finding.Check == check)
                return finding;
        // A missing row is recorded as a failure but a default finding is still returned, so the
        // caller's expectations run on and report their own mismatch.
        ADD_FAILURE() << "no row " << check.toStdString();
        return {};
    }

    void ExpectRow(const QString &check, THealthState state, const QString &valuePart)
    {
        const THealthFinding row = Row(check);
        // States are compared through their text so a failure prints readable words; the value is
        // matched as a substring, so an empty valuePart checks the state alone.
        EXPECT_EQ(HealthStateText(row.State), HealthStateText(state)) << check.toStdString();
        EXPECT_TRUE(row.Value.contains(valuePart)) << row.Value.toStdString();
    }

    void Check() { Find<QPushButton>(u"HealthCheckButton"_s)->click(); }
};

TEST_F(HealthPageTest, RowsOfAPatchedRegisterAndTheReport)
{
    NewForm();
    Check();
    ExpectRow(u"Состояние ФН"_s, hsNormal, u"фискальный режим"_s);
    ExpectRow(u"Срок действия ФН"_s, hsWarning, u"осталось 10 дн."_s);
    ExpectRow(u"Неотправленные документы ОФД"_s, hsError, u"4 шт., первый № 117"_s);
    // This checks a second part of the same row's value: 27 days waited and 3 left, 30 in all.
    ExpectRow(u"Неотправленные документы ОФД"_s, hsError, u"27 дн. — до блокировки 3 дн."_s);
    ExpectRow(u"Часы ККТ"_s, hsError, u"отстают на 7 мин"_s);
    ExpectRow(u"Связь с ОФД"_s, hsNormal, u"ofd.zorv-test.ru:7777 доступен"_s);
    ExpectRow(u"Связь с ОИСМ"_s, hsError, u"(120)"_s);
    ExpectRow(u"Бумага"_s, hsNormal, u"есть"_s);
    ExpectRow(u"Версия ФФД"_s, hsInfo, u"1.2"_s);
    EXPECT_EQ(Find<THealthTable>(u"HealthTable"_s)->rowCount(), Page().Findings().size());
    EXPECT_TRUE(Host.Faults().Commands().contains(u"CheckConnect"_s));
    // Faults found by the check show up only as rows; no message box is raised.
    EXPECT_TRUE(Dialogs.Messages.isEmpty());

    const QString kktNum = u"07400012345678"_s;
    // The name the save dialog should propose, built from the register number and today's date as
    // yyyy-MM-dd.
    const QString proposed = u"Проверка_%1_%2.pdf"_s.arg(kktNum, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    const QString pdf = Paths.ReportDir() + u"/"_s + proposed;
    // The dialog's answer is queued before the click, and the proposed name and folder are then
    // checked separately from that answer.
    Dialogs.FileNames.push_back(pdf);
    Find<QPushButton>(u"HealthSaveReportButton"_s)->click();
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1);
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, proposed);
    EXPECT_EQ(Dialogs.FileDialogs[0].Directory, Paths.ReportDir());
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Icon, miInformation) << Dialogs.Messages[0].Text.toStdString();

    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    // The PDF is checked only by its five-byte header; the wording is checked in the text file
    // saved beside it, named by swapping the trailing ".pdf" for ".txt".
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
    QFile textFile(Paths.ReportDir() + u"/"_s + proposed.chopped(4) + u".txt"_s);
    ASSERT_TRUE(textFile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(textFile.readAll());
    EXPECT_TRUE(text.contains(u"Касса у окна"_s));
    EXPECT_TRUE(text.contains(u"Заводской номер :  "_s + kktNum));
    EXPECT_TRUE(text.contains(u"Адрес           :  127.0.0.1:"_s + QString::number(Host.Port())));
    // With error rows present, the overall result reads as an error.
    EXPECT_TRUE(text.contains(u"Итог            :  ошибка"_s));
    for (const THealthFinding &finding : Page().Findings())
        EXPECT_TRUE(text.contains(finding.Check) && text.contains(finding.Value)) << finding.Check.toStdString();
}

TEST_F(HealthPageTest, TheClockButtonSetsTheRegistersClockAndChecksAgain)
{
    NewForm();
    Check();
    ExpectRow(u"Часы ККТ"_s, hsError, u"отстают"_s);
    // The confirmation is answered with daOk in advance; Texts then lists the question and the
    // success message in that order.
    Dialogs.Answers.push_back(daOk);
    Find<QPushButton>(u"HealthSetClockButton"_s)->click();
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Выполнить установку даты/времени в ККТ ?"_s,
                                            u"Дата/время успешно установлены"_s}));
    // The clock row turns normal without another press of the check button, so setting the clock
    // also reruns the check.
    ExpectRow(u"Часы ККТ"_s, hsNormal, QString());
}

// The state colours follow the palette: deep on a light base, light on a
// dark one, so both themes read.
TEST_F(HealthPageTest, StateColoursFollowThePalette)
{
    NewForm();
    Check();
    auto *table = Find<THealthTable>(u"HealthTable"_s);
    int errorRow = -1;
    // Table rows are matched to Findings by index, and the loop stops at the first error row.
    for (int row = 0; row < table->rowCount() && errorRow < 0; ++row)
        if (Page().Findings()[row].State == hsError)
            errorRow = row;
    ASSERT_GE(errorRow, 0);
    // Lightness runs from 0 to 255, so 128 separates dark from light; the state column is read
    // again after each palette change.
    const auto lightness = [&] { return table->item(errorRow, 1)->foreground().color().lightness(); };
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, Qt::white);
    table->setPalette(palette);
    EXPECT_LT(lightness(), 128);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    table->setPalette(palette);
    EXPECT_GT(lightness(), 128);
}

TEST_F(HealthPageTest, AnUnreachableRegisterGivesOneRow)
{
    // The list is written before NewForm so the form starts with a single register on a port that
    // refuses connections.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Касса у окна"_s, RefusedPort())}));
    NewForm();
    Check();
    ASSERT_EQ(Page().Findings().size(), 1);
    const THealthFinding row = Page().Findings()[0];
    EXPECT_EQ(row.Check, u"Нет связи с ККТ"_s);
    EXPECT_EQ(row.State, hsError);
    // The value begins with the error code in brackets, -1 here, before its text.
    EXPECT_TRUE(row.Value.startsWith(u"(-1) "_s)) << row.Value.toStdString();
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(HealthPageTest, AWrongPasswordGivesOneRowOfItsOwn)
{
    TKktEntry entry = Register(u"Касса у окна"_s);
    // The register is reached but the password is refused, which gives a row of its own rather
    // than the unreachable one.
    entry.Pass = u"неверный"_s;
    ASSERT_TRUE(TKktList::WriteAll(Settings, {entry}));
    NewForm();
    Check();
    ASSERT_EQ(Page().Findings().size(), 1);
    EXPECT_EQ(Page().Findings()[0].Check, u"Ошибка связи с ККТ"_s);
}

} // namespace

/*
 * Drives the fiscal-drive reports page through its widgets against the register behind Host. It
 * checks the visible buttons, the number and range dialogs, the memo output, the commands sent and
 * the pauses waited. Each test picks a report entry with the combo, queues scripts that answer the
 * next dialog, and clicks a button. It then reads the memo lines, the command log and the device
 * log. The helpers hold the dialog's object names, so renaming a dialog widget breaks every test
 * that uses them.
 */
#include "FiscalPageFixture.h"

#include "fiscal/FnReportRules.h"
#include "session/DocumentFetch.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

using namespace Qt::Literals::StringLiterals;

class FnReportsPageTest : public TFiscalPageTest
{
protected:
    // Memo lines come from the widget named FnReportMemo. MemoText joins them with newlines so
    // substrings can be checked across lines.
    QStringList Memo() const { return MemoLines(u"FnReportMemo"_s); }
    QString MemoText() const { return Memo().join(u'\n'); }
    // Choose relies on the combo index equalling the fre* constant, matching the entry order the
    // rules test checks.
    void Choose(int entry) { Find<QComboBox>(u"FnReportsCombo"_s)->setCurrentIndex(entry); }

    // The number dialog answered with the number.
    void ScriptNumber(int number, std::function<void(QDialog &)> look = {})
    {
        // The look callback runs before the value is set, so it sees the dialog as opened, with
        // its initial spin value.
        ScriptOk([number, look](QDialog &dialog) {
            if (look)
                look(dialog);
            dialog.findChild<QSpinBox *>(u"NumSpin"_s)->setValue(number);
        });
    }

    // The document dialog in range mode with first and last.
    void ScriptRange(int first, int last, std::function<void()> beforeOk = {})
    {
        // Index 1 of ModeCombo is range mode, and the spins are set after the switch. beforeOk
        // runs last, so a test can change the register state after the range is chosen but before
        // the page acts on it.
        ScriptOk([first, last, beforeOk](QDialog &dialog) {
            dialog.findChild<QComboBox *>(u"ModeCombo"_s)->setCurrentIndex(1);
            dialog.findChild<QSpinBox *>(u"BeginNumSpin"_s)->setValue(first);
            dialog.findChild<QSpinBox *>(u"EndNumSpin"_s)->setValue(last);
            if (beforeOk)
                beforeOk();
        });
    }

    // Collects the text of every device-log event of kind document, in log order, so last() is the
    // most recent printout.
    QStringList DocumentsPrinted()
    {
        QStringList texts;
        Host.WithState([&](TRegisterState &state) {
            for (const TDeviceEvent &event : state.DeviceLog)
                if (event.Kind == u"document"_s)
                    texts.append(event.Text);
        });
        return texts;
    }
};

TEST_F(FnReportsPageTest, TheButtonColumnFollowsTheEntryWithoutGaps)
{
    Form->SelectPage(ptFnReports);
    Form->show();
    const QStringList names = {u"FnReportRequestButton"_s, u"FnReportPrintButton"_s, u"FnReportCopyButton"_s,
                               u"FormCrptReportButton"_s, u"SaveCrptReportButton"_s, u"OpenCrptReportsButton"_s};
    // Returns the captions of the visible buttons in the fixed order of names. It fails if any
    // visible button does not sit strictly below the previous visible one.
    const auto visible = [&] {
        QCoreApplication::processEvents(); // the layout follows the buttons shown
        QStringList shown;
        int top = -1;
        for (const QString &name : names) {
            auto *button = Find<QPushButton>(name);
            if (!button->isVisible())
                continue;
            shown.append(button->text());
            EXPECT_GT(button->y(), top) << "stacked from the top";
            top = button->y();
        }
        return shown;
    };
    EXPECT_EQ(visible(), (QStringList{u"Запрос отчета"_s, u"Печать отчета"_s}));
    // The first visible button's y is kept so the first Crpt button can be checked against the
    // same position.
    const int top = Find<QPushButton>(u"FnReportRequestButton"_s)->y();
    Choose(freFiscalDocument);
    EXPECT_EQ(visible(), (QStringList{u"Запрос документа"_s, u"Печать документа"_s, u"Копия документа"_s}));
    // A line added before switching entries lets the test see that the switch clears the memo.
    Find<TMemo>(u"FnReportMemo"_s)->AddLine(u"old"_s);
    Choose(freCrpt);
    EXPECT_EQ(visible(),
              (QStringList{u"Сформировать отчет"_s, u"Сохранить отчет как ..."_s, u"Открыть папку с отчетами"_s}));
    EXPECT_EQ(Find<QPushButton>(u"FormCrptReportButton"_s)->y(), top) << "hidden buttons leave no gap";
    EXPECT_EQ(Memo(), QStringList()) << "a change of entry clears the memo";
}

TEST_F(FnReportsPageTest, RegistrationReportAsText)
{
    // The spin allows up to 255 whatever the registration count in the title, and it starts at 0.
    ScriptNumber(1, [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Запрос отчета о регистрации"_s);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"TittleLabel"_s)->text(), u"Введите номер регистрации (1 - 1)"_s);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"HintLabel"_s)->text(), u"0 - текущая регистрация"_s);
        auto *spin = dialog.findChild<QSpinBox *>(u"NumSpin"_s);
        EXPECT_EQ(spin->maximum(), 255);
        EXPECT_EQ(spin->value(), 0);
    });
    Click(u"FnReportRequestButton"_s);
    const QStringList memo = Memo();
    ASSERT_GT(memo.size(), 3);
    // The memo begins with an empty line and the number line before the report text. The command
    // order shows the status is read first, then the report is made, read back as a file and the
    // file removed.
    EXPECT_EQ(memo.mid(0, 2), (QStringList{QString(), u"Номер регистрации: 1"_s}));
    EXPECT_TRUE(MemoText().contains(u"ОТЧЕТ О РЕГИСТРАЦИИ"_s)) << MemoText().toStdString();
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"ReportFnRegistration"_s, u"ReadFile"_s, u"RemoveFile"_s}));
    EXPECT_FALSE(RegisterHasFile(TDocFiles::Registration));
    EXPECT_EQ(Waiter.Pauses, QList<int>{350}) << "the counters are read without the pause";
    ExpectIdleWindow();
}

TEST_F(FnReportsPageTest, CancelledNumberDialogLeavesTheEmptyLineOfTheCounters)
{
    // The empty first line is written before GetStatus, so a cancel still leaves it and no report
    // command follows.
    ScriptCancel();
    Click(u"FnReportPrintButton"_s);
    EXPECT_EQ(Memo(), QStringList{QString()});
    EXPECT_EQ(Commands(), QStringList{u"GetStatus"_s});
    ExpectIdleWindow();
}

TEST_F(FnReportsPageTest, CountersThatCannotBeReadEndTheOperationWithoutDialog)
{
    // A refused GetStatus puts its code in parentheses and its text after the empty line, and no
    // dialog is opened.
    Host.Faults().RefuseCommand(u"GetStatus"_s, 211, u"Принтер не готов"_s);
    Click(u"FnReportRequestButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"(211) Принтер не готов"_s}));
    EXPECT_TRUE(Dialogs.ShownDialogs.isEmpty());
}

TEST_F(FnReportsPageTest, SettlementsReportPrintedClearsTheMemo)
{
    // Settlements printing sends GetCommonInfo instead of GetStatus and opens no dialog, and on
    // success it empties the memo. Requesting it as text afterwards leaves no file on the
    // register.
    Choose(freSettlements);
    Click(u"FnReportPrintButton"_s);
    EXPECT_EQ(Memo(), QStringList());
    EXPECT_EQ(Commands(), (QStringList{u"GetCommonInfo"_s, u"ReportStatusOfSettlements"_s}));
    ASSERT_FALSE(DocumentsPrinted().isEmpty());
    EXPECT_TRUE(DocumentsPrinted().last().contains(u"ОТЧЕТ О ТЕК. СОСТОЯНИИ РАСЧЕТОВ"_s));

    Click(u"FnReportRequestButton"_s);
    EXPECT_TRUE(MemoText().contains(u"ОТЧЕТ О ТЕК. СОСТОЯНИИ РАСЧЕТОВ"_s));
    EXPECT_FALSE(RegisterHasFile(TDocFiles::Settlements));
}

TEST_F(FnReportsPageTest, RequestingDocumentsFiveToSevenShowsThemOneAfterAnother)
{
    Choose(freFiscalDocument);
    // Each of the three documents adds a pause, 350 for the first and 500 for each next one, and
    // each document file is removed after it is read.
    ScriptRange(5, 7);
    Click(u"FnReportRequestButton"_s);
    const QString text = MemoText();
    // Unlike a single document, a range keeps the leading empty line in the memo.
    EXPECT_TRUE(Memo().startsWith(QString()));
    EXPECT_EQ(text.count(u"КАССОВЫЙ ЧЕК"_s), 3) << text.toStdString();
    EXPECT_EQ(Commands().count(u"GetFnDocument"_s), 3);
    EXPECT_EQ(Waiter.Pauses, (QList<int>{350, 500, 500}));
    for (int num = 5; num <= 7; ++num)
        EXPECT_FALSE(RegisterHasFile(TDocFiles::FiscalDocument(num)));
    ExpectIdleWindow();
}

TEST_F(FnReportsPageTest, AFailureInTheMiddleOfARangeLeavesOnlyTheErrorLine)
{
    Choose(freFiscalDocument);
    // Documents above 5 disappear once the dialog is answered.
    ScriptRange(5, 7, [this] { Host.WithState([](TRegisterState &state) { state.FiscalDrive.LastDocNum = 5; }); });
    // Since the drive now ends at 5, document 6 fails. The memo is reset to the empty line plus
    // that error, and the text already shown for 5 is dropped.
    Click(u"FnReportRequestButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"(654) Документ с номером 6 не найден в ФН"_s}));
    EXPECT_EQ(Commands().count(u"GetFnDocument"_s), 2) << "7 is not asked for";
}

TEST_F(FnReportsPageTest, FirstAboveLastSendsNoDocumentCommand)
{
    Choose(freFiscalDocument);
    // The dialog accepts a reversed range, but nothing is fetched, so only GetStatus was sent.
    ScriptRange(7, 5);
    Click(u"FnReportRequestButton"_s);
    EXPECT_EQ(Memo(), QStringList{QString()});
    EXPECT_EQ(Commands(), QStringList{u"GetStatus"_s});
}

TEST_F(FnReportsPageTest, OneDocumentReplacesTheHeading)
{
    Choose(freFiscalDocument);
    // No value is set, so the dialog is answered with the spin's initial 0, which asks for the
    // last document.
    ScriptOk([](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QLabel *>(u"TittleLabel"_s)->text(), u"Номер  (1..1287)"_s);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"HintLabel"_s)->text(), u"0 - последний документ"_s);
        EXPECT_EQ(dialog.findChild<QSpinBox *>(u"NumSpin"_s)->maximum(), 1287);
    });
    Click(u"FnReportRequestButton"_s);
    EXPECT_TRUE(MemoText().contains(u"КАССОВЫЙ ЧЕК"_s));
    EXPECT_NE(Memo().value(0), QString()) << "the memo holds the document alone";
    EXPECT_EQ(Waiter.Pauses, QList<int>{350});
}

TEST_F(FnReportsPageTest, AnEmptyDriveOpensTheDocumentDialogReadOnly)
{
    // With LastDocNum 0, every spin is read-only with value and maximum 0. Switching ModeCombo to
    // range hides NumSpin and shows the begin spin.
    Host.WithState([](TRegisterState &state) { state.FiscalDrive.LastDocNum = 0; });
    Choose(freFiscalDocument);
    // The script is pushed directly rather than through ScriptOk, so it can switch the mode back
    // and reject the dialog itself.
    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Запрос документа по номеру ФД"_s);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"TittleLabel"_s)->text(), u"Номер  (0)"_s);
        for (const QString &name : {u"NumSpin"_s, u"BeginNumSpin"_s, u"EndNumSpin"_s}) {
            auto *spin = dialog.findChild<QSpinBox *>(name);
            EXPECT_TRUE(spin->isReadOnly()) << name.toStdString();
            EXPECT_EQ(spin->value(), 0);
            EXPECT_EQ(spin->maximum(), 0);
        }
        dialog.findChild<QComboBox *>(u"ModeCombo"_s)->setCurrentIndex(1);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"HintLabel"_s)->text(), u"Нет документов"_s);
        EXPECT_FALSE(dialog.findChild<QSpinBox *>(u"NumSpin"_s)->isVisible());
        EXPECT_TRUE(dialog.findChild<QSpinBox *>(u"BeginNumSpin"_s)->isVisible());
        dialog.findChild<QComboBox *>(u"ModeCombo"_s)->setCurrentIndex(0);
        dialog.reject();
    });
    Click(u"FnReportRequestButton"_s);
    // Rejecting the document dialog leaves it the only dialog shown.
    EXPECT_EQ(Dialogs.ShownDialogs, QStringList{u"FnReportDialogExForm"_s});
}

TEST_F(FnReportsPageTest, PrintAndCopyOfADocument)
{
    Choose(freFiscalDocument);
    // For printing, the title shows 1 - 1287 but the spin maximum is 999999999, so larger numbers
    // reach the register.
    ScriptNumber(12, [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Печать документа по номеру ФД"_s);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"TittleLabel"_s)->text(), u"Введите номер ФД  (1 - 1287)"_s);
        EXPECT_EQ(dialog.findChild<QSpinBox *>(u"NumSpin"_s)->maximum(), 999999999);
    });
    Click(u"FnReportPrintButton"_s);
    EXPECT_EQ(Memo(), QStringList());
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"GetFnDocument"_s}));

    // Clearing the traffic resets the command log, so the copy's commands are compared on their
    // own.
    Host.Faults().ClearTraffic();
    ScriptNumber(0, [](QDialog &dialog) { EXPECT_EQ(dialog.windowTitle(), u"Копия документа по номеру ФД"_s); });
    Click(u"FnReportCopyButton"_s);
    EXPECT_EQ(Memo(), QStringList());
    // A copy of number 0 reads the status, then GetCommonInfo, then PrintDocFromFN, and the
    // printed text carries the copy marking.
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"GetCommonInfo"_s, u"PrintDocFromFN"_s}));
    EXPECT_TRUE(DocumentsPrinted().last().contains(u"КОПИЯ"_s));
}

TEST_F(FnReportsPageTest, APrintFailureShowsTheErrorLineAlone)
{
    Choose(freFiscalDocument);
    // 5000 passes the spin but not the drive, so the register's error line follows the empty line
    // in place of any output.
    ScriptNumber(5000);
    Click(u"FnReportPrintButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"(654) Документ с номером 5000 не найден в ФН"_s}));
}

TEST_F(FnReportsPageTest, XReportPrintedKeepsItsHeadingAndTheTypeIsKept)
{
    Choose(freXReport);
    // RepTypeCombo index 1 prints the registers report and index 0 the current-shift report. The
    // page keeps the chosen index for the next dialog.
    ScriptOk([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Печать ведомости показаний"_s);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"TittleLabel"_s)->text(), u"Тип отчета"_s);
        dialog.findChild<QComboBox *>(u"RepTypeCombo"_s)->setCurrentIndex(1);
    });
    Click(u"FnReportPrintButton"_s);
    // After an X-report print the memo keeps its heading line, unlike settlements and document
    // prints, which empty it.
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Печать ведомости показаний ..."_s}));
    EXPECT_TRUE(DocumentsPrinted().last().contains(u"ОТЧЕТ ПО РЕГИСТРАМ ФН"_s));

    ScriptOk([](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox *>(u"RepTypeCombo"_s)->currentIndex(), 1) << "the choice is kept";
        dialog.findChild<QComboBox *>(u"RepTypeCombo"_s)->setCurrentIndex(0);
    });
    Click(u"FnReportRequestButton"_s);
    EXPECT_TRUE(MemoText().contains(u"ОТЧЕТ ПО ТЕКУЩЕЙ СМЕНЕ"_s)) << MemoText().toStdString();
    EXPECT_FALSE(RegisterHasFile(TDocFiles::XReport));
}

TEST_F(FnReportsPageTest, XReportConnectionFailureIsHeadedAsACommunicationError)
{
    // A register entry pointing at a refused port is written to the settings, and a new form is
    // built so the page uses that entry.
    TKktEntry entry = Register(u"Нет ответа"_s, RefusedPort());
    ASSERT_TRUE(TKktList::WriteAll(Settings, {entry}));
    NewForm();
    Choose(freXReport);
    ScriptOk();
    Click(u"FnReportRequestButton"_s);
    const QStringList memo = Memo();
    // A connection failure gives four lines: empty, the communication-error heading, empty, and
    // the error text starting with code -1.
    ASSERT_EQ(memo.size(), 4);
    EXPECT_EQ(memo.mid(0, 3), (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString()}));
    EXPECT_TRUE(memo[3].startsWith(u"(-1) "_s));
}

} // namespace

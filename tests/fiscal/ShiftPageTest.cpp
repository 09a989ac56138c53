/*
 * Exercises the shift page's open, close, cash-in and cash-out buttons against the register state
 * held by Host. Each test scripts the print question and the sum dialog before the click. It then
 * checks the lines written to ShiftMemo, the command names sent in order, whether the document
 * file is left on the register, and the shift state and cash afterwards. When the report is not
 * printed, the page reads the document file into the memo and removes it; when it is printed, no
 * file is requested.
 */
#include "FiscalPageFixture.h"

#include "fiscal/SumEntry.h"
#include "fiscal/ui/SumCalcEdit.h"
#include "session/DocumentFetch.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace Qt::Literals::StringLiterals;

class ShiftPageTest : public TFiscalPageTest
{
protected:
    // The memo's text split into lines; blank lines appear as empty strings and are part of the
    // expected lists.
    QStringList Memo() const { return MemoLines(u"ShiftMemo"_s); }

    void OpenShiftOnRegister()
    {
        // Opens shift 43 straight in the register state, holding 500000 kopecks, that is 5000.00,
        // in cash.
        Host.WithState([](TRegisterState &state) {
            state.Shift.IsOpen = true;
            state.Shift.Num = 43;
            state.Shift.LastOpen = state.NowDateTime();
            state.Shift.Cash = 500000;
        });
    }

    bool ShiftOpenOnRegister()
    {
        bool open = false;
        Host.WithState([&](TRegisterState &state) { open = state.Shift.IsOpen; });
        return open;
    }

    // The sum dialog answered with the text typed and the print box.
    void ScriptSum(const QString &text, bool print)
    {
        // Fills the sum field and the print box of the next dialog the page shows, before the
        // script accepts it.
        ScriptOk([text, print](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(u"SumCalcEdit"_s)->setText(text);
            dialog.findChild<QCheckBox *>(u"PrintDocCB"_s)->setChecked(print);
        });
    }
};

TEST_F(ShiftPageTest, OpeningWithoutPrintingShowsTheReportAndLeavesNoFileOnTheRegister)
{
    // Answering No to the print question means the report is not printed, so the page fetches it
    // from the register file into the memo.
    Dialogs.Answers = {daNo};
    Click(u"OpenShiftButton"_s);

    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Подтверждение"_s);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"Печатать отчет об открытии смены?"_s);
    const QStringList memo = Memo();
    ASSERT_GT(memo.size(), 6);
    EXPECT_EQ(memo.mid(0, 5),
              (QStringList{QString(), u"Смена открыта"_s, QString(), u"Номер смены :  43"_s, QString()}));
    EXPECT_TRUE(memo.join(u'\n').contains(u"ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"_s)) << memo.join(u'\n').toStdString();
    EXPECT_FALSE(memo.join(u'\n').contains(u'#'));
    // ReadFile followed by RemoveFile: the document is fetched and then deleted, which is why no
    // file is left on the register.
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"OpenShift"_s, u"ReadFile"_s, u"RemoveFile"_s}));
    EXPECT_FALSE(RegisterHasFile(TDocFiles::ShiftOpen));
    EXPECT_TRUE(ShiftOpenOnRegister());
    EXPECT_EQ(Waiter.Pauses, QList<int>{350});
    ExpectIdleWindow();
}

TEST_F(ShiftPageTest, OpeningWithPrintingSendsNoFileAndShowsNoDocument)
{
    Dialogs.Answers = {daYes};
    Click(u"OpenShiftButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Смена открыта"_s, QString(), u"Номер смены :  43"_s}));
    // Printing sends only OpenShift after the status, and the last request carries no filename
    // key.
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"OpenShift"_s}));
    EXPECT_FALSE(TJson::Find(Host.Faults().LastRequest(), u"filename"));
}

TEST_F(ShiftPageTest, AShiftAlreadyOpenIsNotOpenedAgain)
{
    OpenShiftOnRegister();
    Dialogs.Answers = {daNo};
    Click(u"OpenShiftButton"_s);
    // With the shift already open, only the status is queried, and the memo reports the open
    // shift's number.
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Смена уже открыта"_s, QString(), u"Номер открытой смены :  43"_s}));
    EXPECT_EQ(Commands(), QStringList{u"GetStatus"_s});
    ExpectIdleWindow();
}

TEST_F(ShiftPageTest, ClosingNeedsAnOpenShift)
{
    Dialogs.Answers = {daYes};
    Click(u"CloseShiftButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"На ККТ нет открытой смены"_s}));

    OpenShiftOnRegister();
    Host.Faults().ClearTraffic();
    Dialogs.Answers = {daNo};
    Click(u"CloseShiftButton"_s);
    EXPECT_EQ(Dialogs.Messages.last().Text, u"Печатать отчет о закрытии смены?"_s);
    const QStringList memo = Memo();
    // Closing shift 43 writes the closing report into the memo after four heading lines, like
    // opening.
    EXPECT_EQ(memo.mid(0, 4), (QStringList{QString(), u"Смена закрыта"_s, QString(), u"Номер смены :  43"_s}));
    EXPECT_TRUE(memo.join(u'\n').contains(u"ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"_s));
    EXPECT_FALSE(RegisterHasFile(TDocFiles::ShiftClose));
    EXPECT_FALSE(ShiftOpenOnRegister());
}

TEST_F(ShiftPageTest, CancelledQuestionClearsTheMemoAndTouchesNothing)
{
    Dialogs.Answers = {daCancel};
    Click(u"OpenShiftButton"_s);
    // A cancel on the print question leaves the memo empty and sends no request.
    EXPECT_EQ(Memo(), QStringList());
    EXPECT_EQ(Host.Faults().RequestCount(), 0);
    ExpectIdleWindow();
}

TEST_F(ShiftPageTest, ACashierWithAnInnAndNoNameRefusesEveryOperationWithoutConnecting)
{
    // An INN without a name refuses every operation before any question is asked or any request is
    // sent.
    SetCashier(QString(), u"500100732259"_s);
    const QStringList refusal = {QString(), u"В настройке программы указан ИНН кассира, но не указано имя кассира. ИНН "
                                            u"кассира можно использовать только совместно с именем кассира."_s};
    for (const QString &button : {u"OpenShiftButton"_s, u"CloseShiftButton"_s}) {
        Click(button);
        EXPECT_EQ(Memo(), refusal) << button.toStdString();
    }
    for (const QString &button : {u"BringMoneyButton"_s, u"WithdrawMoneyButton"_s}) {
        ScriptSum(u"100"_s, true);
        Click(button);
        EXPECT_EQ(Memo(), refusal) << button.toStdString();
    }
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << "no question asked";
    EXPECT_EQ(Host.Faults().RequestCount(), 0);
    ExpectIdleWindow();
}

TEST_F(ShiftPageTest, TheCashierGoesToTheRegister)
{
    SetCashier(u"Иванова А.А."_s, u"500100732259"_s);
    Dialogs.Answers = {daNo};
    Click(u"OpenShiftButton"_s);
    const QString report = Memo().join(u'\n');
    EXPECT_TRUE(report.contains(u"Иванова А.А."_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"500100732259"_s));
}

TEST_F(ShiftPageTest, CashInWithoutPrintingShowsTheSumAndTheDocument)
{
    OpenShiftOnRegister();
    // With 1234.5 typed and no printing, the cash grows by 123450 kopecks and the memo shows the
    // sum with two decimals.
    ScriptSum(u"1234.5"_s, false);
    Click(u"BringMoneyButton"_s);

    ASSERT_EQ(Dialogs.ShownDialogs, QStringList{u"InputSumDialogForm"_s});
    auto *dialog = Form->findChild<QDialog *>(u"InputSumDialogForm"_s);
    EXPECT_EQ(dialog->windowTitle(), u"Внесение суммы"_s);
    EXPECT_EQ(dialog->findChild<QLabel *>(u"TittleLabel"_s)->text(), u"Введите сумму"_s);
    const QStringList memo = Memo();
    ASSERT_GT(memo.size(), 5);
    EXPECT_EQ(memo.mid(0, 5), (QStringList{QString(), u"Сумма внесена"_s, QString(),
                                           u"Сумма :  "_s + Money(u"1234.50"_s), QString()}));
    EXPECT_TRUE(memo.join(u'\n').contains(u"ВНЕСЕНИЕ"_s)) << memo.join(u'\n').toStdString();
    // The status before the command is what a lost answer would be judged by.
    EXPECT_EQ(Commands(),
              (QStringList{u"GetCommonInfo"_s, u"GetStatus"_s, u"BringMoney"_s, u"ReadFile"_s, u"RemoveFile"_s}));
    EXPECT_FALSE(RegisterHasFile(TDocFiles::BringMoney));
    qint64 cash = 0;
    Host.WithState([&](TRegisterState &state) { cash = state.Shift.Cash; });
    EXPECT_EQ(cash, 500000 + 123450);
}

// The suite runs under LANG=C.UTF-8, where "," is the group separator of
// the system locale; a comma typed as the decimal separator must stay one.
TEST_F(ShiftPageTest, ACommaTypedIntoTheSumIsTheDecimalSeparatorWhateverTheLocale)
{
    // Each case types keys one at a time, so the field's input filter must accept every character.
    // Cash accumulates 15050 three times, then 150050, then 150000, ending at 500000 + 345200 =
    // 845200.
    ASSERT_EQ(QLocale::system().decimalPoint(), u"."_s) << "the test needs a locale without a decimal comma";
    OpenShiftOnRegister();
    const struct
    {
        QString Typed;
        qint64 Kopecks;
    } cases[] = {{u"150,5"_s, 15050}, {u"150.5"_s, 15050}, {u"150,50"_s, 15050}, {u"1 500,50"_s, 150050},
                 {u"1500"_s, 150000}};
    qint64 expected = 500000;
    for (const auto &c : cases) {
        ScriptOk([&c](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(u"SumCalcEdit"_s);
            // Selecting all first makes the typed keys replace the preset text instead of adding
            // to it.
            edit->selectAll();
            QTest::keyClicks(edit, c.Typed);
            EXPECT_EQ(edit->text(), c.Typed) << "every character was taken";
            dialog.findChild<QCheckBox *>(u"PrintDocCB"_s)->setChecked(true);
        });
        Click(u"BringMoneyButton"_s);
        expected += c.Kopecks;
        qint64 cash = 0;
        Host.WithState([&](TRegisterState &state) { cash = state.Shift.Cash; });
        EXPECT_EQ(cash, expected) << c.Typed.toStdString();
        EXPECT_EQ(Memo().value(3), u"Сумма :  "_s + Money(TCurrency::FromHundredths(c.Kopecks).ToText(2)));
    }
}

TEST_F(ShiftPageTest, CashOutPrintedAndRefusedByTheRegister)
{
    OpenShiftOnRegister();
    ScriptSum(u"100"_s, true);
    Click(u"WithdrawMoneyButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Сумма снята"_s, QString(), u"Сумма :  "_s + Money(u"100.00"_s)}));

    // 999999 roubles is far above the 4900.00 left after the first withdrawal, so the register
    // refuses; the memo shows its code 608 and text alone.
    ScriptSum(u"999999"_s, true);
    Click(u"WithdrawMoneyButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"(608) Недостаточно наличных в денежном ящике"_s}));
    ExpectIdleWindow();
}

TEST_F(ShiftPageTest, CancelledSumDialogTouchesNothing)
{
    // A line already in the memo survives a cancelled sum dialog, and no pause is taken.
    Find<TMemo>(u"ShiftMemo"_s)->AddLine(u"что было"_s);
    ScriptCancel();
    Click(u"BringMoneyButton"_s);
    EXPECT_EQ(Memo(), QStringList{u"что было"_s});
    EXPECT_EQ(Host.Faults().RequestCount(), 0);
    EXPECT_TRUE(Waiter.Pauses.isEmpty());
}

TEST_F(ShiftPageTest, SumDialogRefusesSumsNotAboveZeroAndStaysOpen)
{
    OpenShiftOnRegister();
    // The refused texts are zero, a negative sum, an empty field, two commas, three decimals, and
    // a dot before the comma. Each pass presses OK, checks that the dialog stays open with the
    // field selected and one error shown, then cancels.
    for (const QString &text : {u"0"_s, u"-5"_s, u""_s, u"1,5,0"_s, u"150,505"_s, u"1.500,50"_s}) {
        Dialogs.DialogScripts.push_back([this, text](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(u"SumCalcEdit"_s);
            EXPECT_EQ(edit->text(), TSumEntry::FieldText(TCurrency())) << "preset to 0";
            EXPECT_TRUE(dialog.findChild<QCheckBox *>(u"PrintDocCB"_s)->isChecked());
            edit->setText(text);
            dialog.findChild<QAbstractButton *>(u"OkButton"_s)->click();
            EXPECT_FALSE(dialog.result() == QDialog::Accepted);
            EXPECT_EQ(edit->selectedText(), text) << "the field selected again";
            ASSERT_EQ(Dialogs.Messages.size(), 1);
            EXPECT_EQ(Dialogs.Messages[0].Text, u"Введите сумму"_s);
            EXPECT_EQ(Dialogs.Messages[0].Caption, u"Информация"_s);
            EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
            Dialogs.Messages.clear();
            dialog.findChild<QAbstractButton *>(u"CancelButton"_s)->click();
        });
        Click(u"BringMoneyButton"_s);
    }
    EXPECT_EQ(Host.Faults().RequestCount(), 0);
}

TEST_F(ShiftPageTest, TheCalculatorPutsItsResultIntoTheSumField)
{
    OpenShiftOnRegister();
    ScriptOk([](QDialog &dialog) {
        auto *edit = dialog.findChild<TSumCalcEdit *>(u"SumCalcEdit"_s);
        // The button in the field takes no focus; its key is in its tool tip.
        EXPECT_TRUE(edit->findChild<QAction *>(u"SumCalcAction"_s)->toolTip().contains(u"Alt+Вниз"_s));
        // Alt+Down opens the calculator popup from the field. Evaluated left to right, 1200*2+34.5
        // is 2434.5, which Return writes back in field format as 243450 kopecks.
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        auto *popup = edit->findChild<QWidget *>(u"SumCalcPopup"_s);
        ASSERT_NE(popup, nullptr);
        QTest::keyClicks(popup, u"1200*2+34.5"_s);
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(edit->text(), TSumEntry::FieldText(TCurrency::FromHundredths(243450)));
    });
    Click(u"BringMoneyButton"_s);
    EXPECT_EQ(Memo().value(3), u"Сумма :  "_s + Money(u"2434.50"_s));
}

TEST_F(ShiftPageTest, ADocumentThatCannotBeReadLeavesTheErrorLineAndTheShiftOpen)
{
    // ReadFile is refused with code 105 after the shift has opened. The memo shows only the error,
    // and the file stays because RemoveFile is never reached.
    Host.Faults().RefuseCommand(u"ReadFile"_s, 105, u"Файл не найден"_s);
    Dialogs.Answers = {daNo};
    Click(u"OpenShiftButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"(105) Файл не найден"_s}));
    EXPECT_TRUE(ShiftOpenOnRegister());
    EXPECT_TRUE(RegisterHasFile(TDocFiles::ShiftOpen));
}

} // namespace

/*
 * Drives the main form's receipt page against a register whose state Host holds, reading back memo
 * lines, the settings file and the register's receipt and shift state. Each dialog a click will
 * show is scripted first, by pushing a handler onto Dialogs.DialogScripts. Answers to questions
 * are pushed onto Dialogs.Answers. Handlers are consumed in the order the dialogs appear, so they
 * must be queued before the click and in that order; a handler that pushes another one covers a
 * dialog opened from inside a dialog. The later tests work the property grid through its editors,
 * keys, calendar and industry attribute list.
 */
#include "support/MainFormFixture.h"

#include "common/IniFile.h"
#include "emulator/RegisterState.h"
#include "receipts/ui/CheckIDForm.h"
#include "receipts/ui/IndAttrPropForm.h"
#include "receipts/ui/PropertyGrid.h"
#include "receipts/ui/ReceiptDialogs.h"
#include "receipts/ui/ReceiptPage.h"
#include "shell/ui/Memo.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

using namespace Qt::Literals::StringLiterals;

// The register's validation table gets these two joined by the GS character 0x1D; the dialog
// receives them with the text form <0x1D> between.
const QString MarkedCode = u"010460000000000021ABC123"_s;
const QString MarkedCodeTail = u"93XYZ1"_s;

// The optional from FromText is dereferenced unchecked, so this suits only text that parses as an
// amount.
TCurrency Money(const QString &text)
{
    return *TCurrency::FromText(text);
}

// The receipt page against a register with an open shift; dialogs are
// filled the way a user would fill them.
class ReceiptPageTest : public TMainFormTest
{
protected:
    // Every test starts with shift 43 open since now, no receipts counted and empty Check totals,
    // then opens a new window through Reopen.
    void SetUp() override
    {
        TMainFormTest::SetUp();
        Host.WithState([](TRegisterState &state) {
            state.Shift.IsOpen = true;
            state.Shift.Num = 43;
            state.Shift.LastOpen = state.NowDateTime();
            state.Shift.ReceiptCount = 0;
            state.Shift.Check = {};
        });
        Reopen();
    }

    // A new window, which reads the settings afresh.
    void Reopen()
    {
        // Page and Memo are fetched again after each NewForm, since they belong to the new window.
        NewForm();
        Page = PageOf<TReceiptPage>(ptReceipt);
        Memo = Find<TMemo>(u"ReceiptMemo"_s);
    }

    // A script that sets the values in the dialog's grid and presses OK.
    template <class TForm>
    void Fill(const QList<std::pair<QString, QString>> &values)
    {
        // values is captured by copy because the script runs later, when the page shows the
        // dialog. A value the model refuses fails the check with the field, value and lock state
        // in the message. OK is pressed all the same.
        Dialogs.DialogScripts.push_back([values](QDialog &dialog) {
            auto &form = dynamic_cast<TForm &>(dialog);
            for (const auto &[field, value] : values)
                EXPECT_TRUE(form.Model().SetByUser(field, value))
                    << field.toStdString() << " " << value.toStdString() << " " << form.Model().State(field).Locked;
            form.OkButtonClick();
        });
    }
    void Cancel()
    {
        // Rejects whichever dialog appears next, so each click that should be cancelled needs its
        // own call.
        Dialogs.DialogScripts.push_back([](QDialog &dialog) { dialog.reject(); });
    }

    QString Section(const QString &name) const
    {
        // The file is read from disk, so only values actually written appear; each key becomes
        // key=value, lines joined by newlines, and a missing section yields an empty string.
        TIniFile ini(Settings.FileName());
        ini.Load();
        QStringList lines;
        for (const QString &key : ini.ReadSection(name))
            lines << key + u'=' + ini.ReadString(name, key, {});
        return lines.join(u'\n');
    }

    TReceiptState Receipt()
    {
        TReceiptState receipt;
        // The receipt is copied out under WithState, so later checks see a snapshot, not the live
        // state.
        Host.WithState([&](TRegisterState &state) { receipt = state.Receipt; });
        return receipt;
    }

    TReceiptPage *Page = nullptr;
    TMemo *Memo = nullptr;
};

TEST_F(ReceiptPageTest, ACompleteReceiptIsRecordedByTheRegister)
{
    Host.WithState([](TRegisterState &state) {
        // The marked code is put into the register's validation table before the item carrying it
        // is added.
        state.FiscalDrive.ValidationTable.append((MarkedCode + QChar(0x1D) + MarkedCodeTail).toLatin1());
    });
    // With no values, the opening dialog is accepted as preset.
    Fill<TOpenCheckPropForm>({});
    Page->OpenCheckButtonClick();
    ASSERT_EQ(Memo->Lines().value(1), u"Чек успешно открыт"_s) << Memo->toPlainText().toStdString();
    EXPECT_EQ(Memo->Lines().value(5), u"Номер чека  :  1"_s) << "the register answers the last receipt's number";
    const QString checkID = Page->CheckID();
    EXPECT_FALSE(checkID.isEmpty());

    // A marked item, its code typed in its text form.
    Fill<TAddCheckPosForm>({{u"ProductName"_s, u"Обувь"_s},
                            {u"Price"_s, u"100"_s},
                            {u"MCInfo.Exists"_s, u"1"_s},
                            {u"MCInfo.MC"_s, MarkedCode + u"<0x1D>"_s + MarkedCodeTail}});
    Page->AddCheckPosButtonClick();
    ASSERT_EQ(Memo->Lines().value(1), u"Покупка добавлена"_s) << Memo->toPlainText().toStdString();
    // An item sold for a supplier; the dialog offers the marked type of the
    // last position again.
    Fill<TAddCheckPosForm>({{u"MCInfo.Exists"_s, u"0"_s},
                            {u"ProductName"_s, u"Услуга поставщика"_s},
                            {u"Price"_s, u"25"_s},
                            {u"Qty"_s, u"2"_s},
                            {u"PayAgent.Present"_s, u"1"_s},
                            {u"PayAgent.Code"_s, u"4"_s},
                            {u"PayAgent.SupplierINN"_s, u"7701234560"_s}});
    // One item at 100 plus 25 twice gives the total of 150 checked below.
    Page->AddCheckPosButtonClick();
    ASSERT_EQ(Memo->Lines().value(5), u"Номер покупки  :  2"_s) << Memo->toPlainText().toStdString();
    EXPECT_EQ(Page->CheckSum(), Money(u"150"_s));

    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        auto &form = dynamic_cast<TCloseCheckPropForm &>(dialog);
        EXPECT_EQ(form.Model().Money(u"Cash"_s), Money(u"150"_s)) << "the receipt's total preset as cash";
        form.Model().SetByUser(u"Cash"_s, u"200"_s);
        form.Model().SetByUser(u"ECash"_s, u"50"_s);
        form.OkButtonClick();
    });
    Page->CloseCheckButtonClick();
    const QStringList closed = Memo->Lines();
    ASSERT_EQ(closed.value(1), u"Чек закрыт"_s) << Memo->toPlainText().toStdString();
    EXPECT_TRUE(closed.value(9).startsWith(u"Сумма сдачи :  100"_s)) << closed.value(9).toStdString();
    EXPECT_EQ(Page->CheckSum(), TCurrency());

    Host.WithState([&](TRegisterState &state) {
        EXPECT_EQ(state.Receipt.Status, rsNone);
        EXPECT_EQ(state.Shift.Check[0].Qty, 1);
        EXPECT_EQ(state.Shift.Check[0].Cash, 10000);
        EXPECT_EQ(state.Shift.Check[0].ECash, 5000);
        EXPECT_EQ(QStringLiteral("Номер ФД    :  ") + QString::number(state.FiscalDrive.LastDocNum), closed.value(5));
    });

    // The status dialog is preset with the id of the receipt just opened; the spaces added round
    // it must be dropped, since the status lines quote the bare id.
    Dialogs.DialogScripts.push_back([&](QDialog &dialog) {
        auto &form = dynamic_cast<TCheckIDForm &>(dialog);
        EXPECT_EQ(form.CheckIDEdit()->text(), checkID);
        form.CheckIDEdit()->setText(u"  "_s + checkID + u" "_s);
        form.OkButtonClick();
    });
    Page->GetCheckStatusButtonClick();
    const QStringList status = Memo->Lines();
    EXPECT_EQ(status.value(1), u"ID чека     :  "_s + checkID);
    EXPECT_EQ(status.value(3), u"Состояние   :  Чек закрыт (зарегистрирован)"_s);
    EXPECT_EQ(status.value(5), closed.value(4));
    EXPECT_TRUE(status.value(10).startsWith(u"Сумма чека  :  150"_s));
}

TEST_F(ReceiptPageTest, TheRegistersReceiptStateDecidesWhetherADialogIsShown)
{
    // A receipt already open refuses the opening in the memo alone; with none, adding, closing and
    // cancelling are each refused, as is repeat printing.
    Host.WithState([](TRegisterState &state) {
        state.Receipt.Status = rsOpen;
        state.Receipt.Num = 5;
    });
    Page->OpenCheckButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"В ККТ уже есть открытый чек"_s}));

    Host.WithState([](TRegisterState &state) { state.Receipt = {}; });
    // Each member function pointer is called on Page in turn, and the memo is checked after each,
    // since every call rewrites it.
    for (auto click : {&TReceiptPage::AddCheckPosButtonClick, &TReceiptPage::CloseCheckButtonClick,
                       &TReceiptPage::ResetCheckButtonClick}) {
        (Page->*click)();
        EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"В ККТ нет открытого чека"_s}));
    }
    Page->RepeatPrintButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"В ККТ нет чека, который необходимо допечатать"_s}));
    // No dialog appears for any refusal, which is why no scripts are queued here.
    EXPECT_TRUE(Dialogs.ShownDialogs.isEmpty());
}

TEST_F(ReceiptPageTest, CancelInADialogLeavesTheMemoEmptyAndTheValuesUnwritten)
{
    // A cancelled dialog writes neither to the memo nor to its settings section, and the
    // register's receipt stays as it was.
    Cancel();
    Page->OpenCheckButtonClick();
    EXPECT_TRUE(Memo->Lines().isEmpty());
    EXPECT_TRUE(Section(u"OpenCheck"_s).isEmpty());
    EXPECT_EQ(Receipt().Status, rsNone);

    // The receipt is marked open so that adding and closing reach their dialogs instead of being
    // refused.
    Host.WithState([](TRegisterState &state) { state.Receipt.Status = rsOpen; });
    Cancel();
    Page->AddCheckPosButtonClick();
    Cancel();
    Page->CloseCheckButtonClick();
    EXPECT_TRUE(Memo->Lines().isEmpty());
    EXPECT_TRUE(Section(u"AddCheckPos"_s).isEmpty());
    EXPECT_TRUE(Section(u"CloseCheck"_s).isEmpty());
    EXPECT_EQ(Dialogs.ShownDialogs,
              QStringList({u"OpenCheckPropForm"_s, u"AddCheckPosForm"_s, u"CloseCheckPropForm"_s}));
}

TEST_F(ReceiptPageTest, OpeningValuesAreKeptAndOfferedNextTime)
{
    // Settings are written, then the window is reopened so the dialog reads them.
    Settings.WriteString(u"Cashier"_s, u"Name"_s, u"Иванова"_s);
    Settings.WriteString(u"OpenCheck"_s, u"BuyerInn"_s, u"500100732259"_s);
    Settings.WriteString(u"OpenCheck"_s, u"BuyerName"_s, u"Петров"_s);
    Reopen();
    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        auto &form = dynamic_cast<TOpenCheckPropForm &>(dialog);
        EXPECT_EQ(form.Model().Value(u"CashierName"_s), u"Иванова"_s);
        // The stored buyer INN and name are not offered in the dialog, although the INN stays in
        // the file.
        EXPECT_TRUE(form.Model().DisplayText(u"BuyerName"_s).isEmpty());
        EXPECT_TRUE(form.Model().DisplayText(u"BuyerInn"_s).isEmpty());
        form.Model().SetByUser(u"CalcSign"_s, u"2"_s);
        form.Model().SetByUser(u"PrintDoc"_s, u"0"_s);
        form.Model().SetByUser(u"SendCheckTo"_s, u"buyer@example.ru"_s);
        form.OkButtonClick();
    });
    Page->OpenCheckButtonClick();
    EXPECT_EQ(Memo->Lines().value(1), u"Чек успешно открыт"_s) << Memo->toPlainText().toStdString();
    // CalcSign 2 is saved as CheckType 2 and reaches the register as the receipt's type.
    EXPECT_EQ(Settings.ReadInteger(u"OpenCheck"_s, u"CheckType"_s, -1), 2);
    EXPECT_FALSE(Settings.ReadBool(u"OpenCheck"_s, u"PrintDoc"_s, true));
    EXPECT_EQ(Settings.ReadString(u"OpenCheck"_s, u"BuyerInn"_s, {}), u"500100732259"_s);
    // The default x would come back if the key were missing, so an empty result means the key is
    // kept with an empty value.
    EXPECT_TRUE(Settings.ReadString(u"OpenCheck"_s, u"BuyerName"_s, u"x"_s).isEmpty());
    EXPECT_EQ(Receipt().CheckType, 2);
    EXPECT_FALSE(Receipt().PrintDoc);
}

TEST_F(ReceiptPageTest, AnUnprintedReceiptIsReadBackAndRemovedFromTheRegister)
{
    // Printing off and an address to send to: after closing, the memo gets the receipt's text,
    // with the additional info line and no #.
    Settings.WriteBool(u"OpenCheck"_s, u"PrintDoc"_s, false);
    Settings.WriteString(u"OpenCheck"_s, u"SendCheckTo"_s, u"+79001234567"_s);
    Fill<TOpenCheckPropForm>({});
    Page->OpenCheckButtonClick();
    Fill<TAddCheckPosForm>({{u"Price"_s, u"10"_s}, {u"Qty"_s, u"1"_s}});
    Page->AddCheckPosButtonClick();
    Fill<TCloseCheckPropForm>({{u"AddInfo"_s, u"Спасибо за покупку"_s}});
    Page->CloseCheckButtonClick();
    const QString text = Memo->toPlainText();
    EXPECT_TRUE(text.contains(u"Чек закрыт"_s));
    EXPECT_TRUE(text.contains(u"Спасибо за покупку"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"#"_s));
    EXPECT_EQ(Settings.ReadString(u"CloseCheck"_s, u"AddInfo"_s, {}), u"Спасибо за покупку"_s);
    Host.WithState([](TRegisterState &state) {
        // The register no longer holds the document file after it is read back.
        EXPECT_EQ(state.Files.Read(u"/ext/doc/wm.pr"_s), nullptr);
    });
}

TEST_F(ReceiptPageTest, AVatRateTooNewForTheFirmwareIsRefusedWithoutAsking)
{
    // Legacy firmware with a receipt open: tax code 11 is refused before anything is sent.
    Host.WithState([](TRegisterState &state) {
        state.SetLegacyFirmware(true);
        state.Receipt.Status = rsOpen;
    });
    Fill<TAddCheckPosForm>({{u"Price"_s, u"10"_s}, {u"Qty"_s, u"1"_s}, {u"TaxCode"_s, u"11"_s}});
    Page->AddCheckPosButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"Для работы с НДС 22% необходимо обновить ПО ККТ."_s,
                                          u"Дата выпуска ПО ККТ должна быть 20.11.2025 или выше."_s, QString()}));
    EXPECT_TRUE(Receipt().Positions.isEmpty());
    // The dialog's values are saved even though the register never got the position.
    EXPECT_EQ(Settings.ReadInteger(u"AddCheckPos"_s, u"TaxCode"_s, 0), 11) << "the position is kept all the same";
}

TEST_F(ReceiptPageTest, ARoundingSumOfARoubleKeepsTheClosingDialogOpen)
{
    Host.WithState([](TRegisterState &state) {
        state.Receipt.Status = rsOpen;
        state.Receipt.Positions.append({u"Товар"_s, 10000, 1000, 1000, 6, 0, 4, 1, {}, 0});
    });
    // The first OK, with rounding 1, is refused with a message; the dialog stays open with
    // RoundingSum selected. Within the same script, 0.5 is then accepted and closes the receipt.
    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        auto &form = dynamic_cast<TCloseCheckPropForm &>(dialog);
        form.Model().SetByUser(u"Cash"_s, u"10"_s);
        form.Model().SetByUser(u"RoundingSum"_s, u"1"_s);
        form.OkButtonClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Model().Selected(), u"RoundingSum"_s);
        form.Model().SetByUser(u"RoundingSum"_s, u"0.5"_s);
        form.OkButtonClick();
    });
    Page->CloseCheckButtonClick();
    ASSERT_FALSE(Dialogs.Messages.isEmpty());
    EXPECT_TRUE(Dialogs.Messages.first().Text.startsWith(u"Сумма округления должна содержать только число копеек"_s));
    EXPECT_EQ(Memo->Lines().value(1), u"Чек закрыт"_s) << Memo->toPlainText().toStdString();
}

TEST_F(ReceiptPageTest, AnOpenReceiptIsCancelledAfterConfirmation)
{
    Fill<TOpenCheckPropForm>({});
    Page->OpenCheckButtonClick();
    // The confirmation is answered from Dialogs.Answers: daCancel leaves the receipt open with
    // only the progress line in the memo, while daOk cancels it.
    Dialogs.Answers.push_back(daCancel);
    Page->ResetCheckButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"Отмена открытого чека ..."_s}));
    EXPECT_EQ(Receipt().Status, rsOpen);

    Dialogs.Answers.push_back(daOk);
    Page->ResetCheckButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"Открытый чек успешно отменен"_s}));
    EXPECT_EQ(Receipt().Status, rsNone);
    EXPECT_EQ(Dialogs.Texts().last(), u"Отменить открытый чек?"_s);
}

TEST_F(ReceiptPageTest, ARepeatPrintTheRegisterCannotDoResetsTheReceipt)
{
    Host.WithState([](TRegisterState &state) {
        // PendingDocNum equals the last document number, so the unprinted document is the latest
        // one.
        state.Receipt.Status = rsClosedNotPrinted;
        state.Receipt.PendingDocNum = state.FiscalDrive.LastDocNum;
    });
    // With repeat printing set to fail, the page reports the register's error and then resets the
    // receipt; once allowed, the same pending receipt is printed.
    Host.Settings().SetRepeatPrintFails(true);
    Page->RepeatPrintButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"(639) Чек не может быть допечатан"_s, QString(),
                                          u"Данный чек невозможно допечатать"_s}));
    EXPECT_EQ(Receipt().Status, rsNone);

    Host.Settings().SetRepeatPrintFails(false);
    Host.WithState([](TRegisterState &state) {
        state.Receipt.Status = rsClosedNotPrinted;
        state.Receipt.PendingDocNum = state.FiscalDrive.LastDocNum;
    });
    Page->RepeatPrintButtonClick();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"Чек успешно допечатан"_s}));
}

TEST_F(ReceiptPageTest, TestReceiptsRunAtTheirIntervalUntilStopped)
{
    auto *button = Find<QPushButton>(u"PrintChecksButton"_s);
    EXPECT_FALSE(button->isVisibleTo(Page)) << "hidden unless asked for";
    // The three input dialogs are answered 3, 5 and 2 in turn. The first tick comes at interval 1,
    // later ticks at 5 times 1000, that is 5000.
    for (const QString &answer : {u"3"_s, u"5"_s, u"2"_s})
        Dialogs.DialogScripts.push_back([answer](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(u"InputEdit"_s)->setText(answer);
            dialog.accept();
        });
    Page->PrintChecksButtonClick();
    EXPECT_EQ(button->text(), u"Остановить"_s);
    EXPECT_TRUE(Page->PrintChecksTimer().isActive());
    EXPECT_EQ(Page->PrintChecksTimer().interval(), 1);

    // Now is fixed so the date line of the closed receipt is known.
    Form->Services().Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); };
    Page->PrintChecksTimerTimer();
    EXPECT_EQ(Memo->Lines(), QStringList({QString(), u"Чек закрыт"_s, u"Дата/время  :  14.12.2026 10:00:00"_s,
                                          u"Номер смены :  43"_s, u"Номер чека  :  1"_s, u"Осталось чеков :  2"_s}));
    EXPECT_TRUE(Page->PrintChecksTimer().isActive());
    EXPECT_EQ(Page->PrintChecksTimer().interval(), 5000);
    Page->PrintChecksTimerTimer();
    EXPECT_EQ(Memo->Lines().last(), u"Осталось чеков :  1"_s);

    // The button stops the run; the next tick stops the timer with one of three receipts left, 3 -
    // 2 = 1, and two receipts in the shift.
    Page->PrintChecksButtonClick();
    EXPECT_EQ(button->text(), u"Печать чеков"_s);
    Page->PrintChecksTimerTimer();
    EXPECT_FALSE(Page->PrintChecksTimer().isActive());
    EXPECT_EQ(Page->TestCheckCount(), 1);
    Host.WithState([](TRegisterState &state) {
        EXPECT_EQ(state.Shift.ReceiptCount, 2);
        EXPECT_EQ(state.Shift.Check[0].Qty, 2);
        // Not printed: "2" is not "1".
        EXPECT_FALSE(state.Journal.isEmpty());
    });
}

TEST_F(ReceiptPageTest, ATestRunReportsAFailedReceiptAndGoesOn)
{
    // With the shift closed, the register refuses the receipt. A run of one, answered 1, 0 and 1,
    // reports the error and 0 left, then stops and restores the button caption.
    Host.WithState([](TRegisterState &state) { state.Shift.IsOpen = false; });
    for (const QString &answer : {u"1"_s, u"0"_s, u"1"_s})
        Dialogs.DialogScripts.push_back([answer](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(u"InputEdit"_s)->setText(answer);
            dialog.accept();
        });
    Page->PrintChecksButtonClick();
    Page->PrintChecksTimerTimer();
    const QStringList lines = Memo->Lines();
    EXPECT_EQ(lines.value(1), u"Чек не закрыт"_s);
    EXPECT_EQ(lines.value(3), u"Ошибка      :  601 Смена не открыта"_s);
    EXPECT_EQ(lines.last(), u"Осталось чеков :  0"_s);
    EXPECT_FALSE(Page->PrintChecksTimer().isActive());
    EXPECT_EQ(Find<QPushButton>(u"PrintChecksButton"_s)->text(), u"Печать чеков"_s);
}

} // namespace

namespace {

using namespace Qt::Literals::StringLiterals;

TEST_F(ReceiptPageTest, TheGridEditsThroughItsEditorsAndCommitsOnOk)
{
    Host.WithState([](TRegisterState &state) { state.Receipt.Status = rsOpen; });
    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        auto &form = dynamic_cast<TAddCheckPosForm &>(dialog);
        TPropertyGrid &grid = form.Grid();
        // Selecting Price shows its hint; editItem opens a line editor on the value column.
        grid.SelectField(u"Price"_s);
        EXPECT_TRUE(form.Hint().startsWith(u"Тег <1079>"_s));
        grid.editItem(form.RowByFieldName(u"Price"_s), 1);
        auto *editor = grid.findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Three decimals are no amount, so OK leaves the cell editing and the price untaken. With
        // 10,56, OK commits the cell first, then stops at the missing quantity and selects Qty,
        // which the outer check finds as the only message.
        editor->setText(u"10,555"_s);
        form.OkButtonClick(); // a price of three decimals is no amount: the cell stays open
        EXPECT_TRUE(grid.IsEditing());
        EXPECT_NE(form.Model().Money(u"Price"_s), Money(u"10.56"_s));
        editor->setText(u"10,56"_s);
        form.OkButtonClick(); // commits the cell first: then the quantity is missing
        EXPECT_EQ(form.Model().Money(u"Price"_s), Money(u"10.56"_s));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(form.Model().Selected(), u"Qty"_s);
        // The committed row shows the price with the system decimal point, whatever separator was
        // typed.
        EXPECT_EQ(form.RowByFieldName(u"Price"_s)->text(1), u"10"_s + QLocale::system().decimalPoint() + u"56"_s);

        // A double-click steps a pick row to its next value.
        QTreeWidgetItem *tax = form.RowByFieldName(u"TaxCode"_s);
        // The signal is emitted directly, as a double-click on the value column would.
        emit grid.itemDoubleClicked(tax, 1);
        EXPECT_EQ(form.Model().Int(u"TaxCode"_s), 7);
        dialog.reject();
    });
    Page->AddCheckPosButtonClick();
    EXPECT_EQ(Dialogs.Texts(), QStringList({u"Не указано количество"_s}));
}

// As in any property editor: typing or F2 edits the value of the current
// row, Enter commits it and only an Enter outside an editor is the dialog's
// OK, Escape cancels the edit, Tab commits and leaves the grid.
TEST_F(ReceiptPageTest, TheGridIsEditedFromTheKeyboard)
{
    Host.WithState([](TRegisterState &state) { state.Receipt.Status = rsOpen; });
    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        auto &form = dynamic_cast<TAddCheckPosForm &>(dialog);
        TPropertyGrid &grid = form.Grid();
        // The open editor (a closed one waits for its deletion a while).
        const auto editor = [&grid]() -> QLineEdit * {
            for (QLineEdit *line : grid.findChildren<QLineEdit *>())
                if (line->isVisible())
                    return line;
            return nullptr;
        };
        form.Model().SetByUser(u"ProductName"_s, u"Хлеб"_s);
        form.Model().SetByUser(u"Qty"_s, u"1"_s);
        grid.Refresh();

        // A click lands on the caption; typing still edits the value.
        grid.setCurrentItem(form.RowByFieldName(u"Price"_s), 0);
        // The first key both opens the editor and goes into it, so typing 50,5 after it gives
        // 150,5.
        QTest::keyClicks(&grid, u"1"_s);
        ASSERT_TRUE(grid.IsEditing());
        QTest::keyClicks(editor(), u"50,5"_s);
        EXPECT_EQ(editor()->text(), u"150,5"_s);
        // Enter in the editor commits without accepting the dialog.
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_FALSE(grid.IsEditing());
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "the first Enter only commits the value";
        EXPECT_EQ(form.Model().Money(u"Price"_s), Money(u"150.5"_s));

        // F2, then Escape: the value stays.
        grid.setCurrentItem(form.RowByFieldName(u"Qty"_s), 0);
        QTest::keyClick(&grid, Qt::Key_F2);
        ASSERT_TRUE(grid.IsEditing());
        // Escape drops the typed 7; processEvents lets the editor's closing finish before the
        // check.
        QTest::keyClicks(editor(), u"7"_s);
        QTest::keyClick(editor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid.IsEditing());
        EXPECT_EQ(form.Model().Money(u"Qty"_s), Money(u"1"_s));
        EXPECT_TRUE(dialog.isVisible()) << "Escape in an editor does not close the dialog";

        // A value that is no amount keeps its editor open under Enter.
        QTest::keyClick(&grid, Qt::Key_F2);
        // 1,5,0 is no amount, so Enter keeps the editor open; Tab then commits 2 and leaves the
        // grid.
        editor()->setText(u"1,5,0"_s);
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_TRUE(grid.IsEditing());
        editor()->setText(u"2"_s);
        QTest::keyClick(editor(), Qt::Key_Tab);
        EXPECT_FALSE(grid.IsEditing());
        EXPECT_EQ(form.Model().Money(u"Qty"_s), Money(u"2"_s));
        EXPECT_NE(dialog.result(), QDialog::Accepted);

        // With no editor open, Enter is the dialog's OK.
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    Page->AddCheckPosButtonClick();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(Memo->Lines().value(1), u"Покупка добавлена"_s) << Memo->toPlainText().toStdString();
    // 150,5 is stored as 15050 hundredths.
    EXPECT_EQ(Receipt().Positions.value(0).Price, 15050);
}

TEST_F(ReceiptPageTest, AnEmptyDatesCalendarOpensAtToday)
{
    // Now is fixed at 14 December 2026, the month the empty date's calendar must open at.
    Form->Services().Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
    Dialogs.DialogScripts.push_back([](QDialog &dialog) {
        auto &form = dynamic_cast<TOpenCheckPropForm &>(dialog);
        TPropertyGrid &grid = form.Grid();
        const QString field = u"CorrectionDocDate"_s;
        ASSERT_TRUE(form.Model().Table().Field(field));
        // CheckKind 1 makes the correction date row appear; SetValue then empties it before F2
        // opens the date editor.
        form.Model().SetByUser(u"CheckKind"_s, u"1"_s); // a correction receipt shows its date
        form.Model().SetValue(field, QString());
        grid.Refresh();
        grid.SelectField(field);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *edit = grid.findChild<QDateTimeEdit *>();
        ASSERT_NE(edit, nullptr);
        QCalendarWidget *calendar = edit->calendarWidget();
        calendar->window()->show(); // the drop-down, as a click opens it
        EXPECT_EQ(calendar->yearShown(), 2026);
        EXPECT_EQ(calendar->monthShown(), 12);
        calendar->window()->hide();
        dialog.reject();
    });
    Page->OpenCheckButtonClick();
}

TEST_F(ReceiptPageTest, IndustryAttributesAreEditedInTheirOwnDialogAndCounted)
{
    // The outer script pushes a script for the attribute list, which the button opens from inside
    // the opening dialog. The list gets two rows, and row 1 column 3 a value. Once accepted, the
    // count 2 stands in IndAttrList with that row selected.
    Dialogs.DialogScripts.push_back([this](QDialog &dialog) {
        auto &form = dynamic_cast<TOpenCheckPropForm &>(dialog);
        Dialogs.DialogScripts.push_back([](QDialog &list) {
            auto &industry = dynamic_cast<TIndAttrPropForm &>(list);
            industry.AddButtonClick();
            industry.AddButtonClick();
            industry.Table()->item(1, 3)->setText(u"Значение"_s);
            industry.accept();
        });
        form.Grid().findChild<QToolButton *>(u"IndAttrListButton"_s)->click();
        EXPECT_EQ(form.Model().Int(u"IndAttrList"_s), 2);
        EXPECT_EQ(form.Model().Selected(), u"IndAttrList"_s);
        // "По умолчанию" empties the list as well, after a question.
        Dialogs.Answers.push_back(daNo);
        form.DefaultButtonClick();
        EXPECT_EQ(form.Model().Int(u"IndAttrList"_s), 2);
        form.OkButtonClick();
    });
    Page->OpenCheckButtonClick();
    EXPECT_EQ(Settings.ReadInteger(u"OpenCheck"_s, u"IndustryAttributes.Count"_s, 0), 2);
    EXPECT_EQ(Settings.ReadString(u"OpenCheck"_s, u"IndustryAttributes[1].idFOIV"_s, {}), u"001"_s);
    EXPECT_EQ(Settings.ReadString(u"OpenCheck"_s, u"IndustryAttributes[1].Value"_s, {}), u"Значение"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Установить значения по умолчанию?"_s);

    // The next opening offers the two saved entries. daYes restores the defaults and empties the
    // list, but the rejected dialog leaves the saved count at 2.
    Dialogs.DialogScripts.push_back([this](QDialog &dialog) {
        auto &form = dynamic_cast<TOpenCheckPropForm &>(dialog);
        EXPECT_EQ(form.Model().Int(u"IndAttrList"_s), 2);
        Dialogs.Answers.push_back(daYes);
        form.DefaultButtonClick();
        EXPECT_EQ(form.Model().Int(u"IndAttrList"_s), 0);
        dialog.reject();
    });
    Page->OpenCheckButtonClick();
    EXPECT_EQ(Settings.ReadInteger(u"OpenCheck"_s, u"IndustryAttributes.Count"_s, 0), 2) << "cancelled: kept";
}

} // namespace

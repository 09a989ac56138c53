/*
 * Lists the receipt and marking screenshots. Some shots drive the page end to end:
 * ScriptOneReceipt opens a shift in the register host and queues one filling script for each of
 * the three receipt dialogs, in the order that the open, add and close buttons bring them up.
 * Other shots fill one of the page's dialogs directly and return it shown, so only that dialog is
 * captured. The two marking shots share ShotMarkingCode: one puts it into the form itself, the
 * other goes through the check button with a scripted dialog and a Yes answer.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "emulator/RegisterState.h"
#include "receipts/ui/CheckMarkCodeForm.h"
#include "receipts/ui/IndAttrPropForm.h"
#include "receipts/ui/MarkingOperations.h"
#include "receipts/ui/PropertyGrid.h"
#include "receipts/ui/ReceiptDialogs.h"
#include "receipts/ui/ReceiptPage.h"

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

TReceiptPage &PageOf(TShotRig &rig)
{
    // The page is cast to the concrete receipt page to reach its dialogs.
    return *dynamic_cast<TReceiptPage *>(rig.Form.Page(ptReceipt));
}

void OpenShift(TShotRig &rig)
{
    // Shift 43 is marked open as of the register's current time.
    rig.Host.WithState([](TRegisterState &state) {
        state.Shift.IsOpen = true;
        state.Shift.Num = 43;
        state.Shift.LastOpen = state.NowDateTime();
    });
}

// A script that sets grid values and presses OK.
template <class TForm>
std::function<void(QDialog &)> Fill(const QList<std::pair<QString, QString>> &values)
{
    // The values are copied into the script. Each one goes through SetByUser as if typed, then
    // OkButtonClick confirms the form. A dialog of another type makes the reference dynamic_cast
    // throw std::bad_cast.
    return [values](QDialog &dialog) {
        auto &form = dynamic_cast<TForm &>(dialog);
        for (const auto &[field, value] : values)
            form.Model().SetByUser(field, value);
        form.OkButtonClick();
    };
}

// A property dialog shown as the user meets it, one row selected.
QWidget *ShowDialog(TPropertyDialog &dialog, const QString &selected)
{
    // Prepare comes first, then show, and the named field is selected only once the dialog is
    // visible.
    dialog.Prepare();
    dialog.show();
    dialog.Grid().SelectField(selected);
    return &dialog;
}

// Built from a fixed head, 40 'x' characters and a fixed tail; both marking shots use it.
const QString ShotMarkingCode = u"0104600000000000215ABCDEFGHIJKLM<0x1D>91EE10<0x1D>92"_s + QString(40, u'x') + u"ab12"_s;

TCheckMarkCodeForm &MarkingForm(TShotRig &rig)
{
    // Reaches the marking form through the receipt page's Marking() object; a page of another type
    // makes the reference cast throw.
    return dynamic_cast<TReceiptPage &>(*rig.Form.Page(ptReceipt)).Marking().CheckMarkCodeForm();
}

// A shift opened and the three receipt dialogs scripted: one bag of coffee
// paid in cash.
void ScriptOneReceipt(TShotRig &rig)
{
    OpenShift(rig);
    // No values, so the opening dialog is confirmed as it comes.
    rig.Dialogs.DialogScripts.push_back(Fill<TOpenCheckPropForm>({}));
    rig.Dialogs.DialogScripts.push_back(Fill<TAddCheckPosForm>(
        {{u"ProductName"_s, u"Кофе в зёрнах 1 кг"_s}, {u"Price"_s, u"1249.90"_s}, {u"Qty"_s, u"1"_s}}));
    // 1500 in cash against a price of 1249.90 leaves 250.10 above the receipt sum.
    rig.Dialogs.DialogScripts.push_back(Fill<TCloseCheckPropForm>({{u"Cash"_s, u"1500"_s}}));
}

} // namespace

QList<TShot> ReceiptShots()
{
    return {
        {u"receipt"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             ScriptOneReceipt(rig);
             // Clicked in this order, so the queued scripts meet the three dialogs in turn.
             for (const QString &button : {u"OpenCheckButton"_s, u"AddCheckPosButton"_s, u"CloseCheckButton"_s})
                 ClickButton(rig.Form, button);
             return nullptr;
         }},
        // The answer to "CloseCheck" is lost; the register had closed the
        // receipt, and the page says so below the error.
        {u"receipt-answer-lost"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             ScriptOneReceipt(rig);
             ClickButton(rig.Form, u"OpenCheckButton"_s);
             ClickButton(rig.Form, u"AddCheckPosButton"_s);
             // Armed only after the first two clicks, so only the close request is hit by the
             // dropped connection.
             rig.Host.Faults().DropConnection({.Command = u"CloseCheck"_s, .Moment = dmAfterPerforming});
             ClickButton(rig.Form, u"CloseCheckButton"_s);
             return nullptr;
         }},
        {u"receipt-open"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             TOpenCheckPropForm &form = PageOf(rig).OpenCheckPropForm();
             // The form's data is set before ShowDialog, which prepares the form from it and shows
             // it.
             form.OpenCheckInfo.Cashier.Name = u"Иванова А. С."_s;
             form.OpenCheckInfo.Buyer.INN = u"500100732259"_s;
             return ShowDialog(form, u"TaxSystem"_s);
         }},
        {u"receipt-position"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             TAddCheckPosForm &form = PageOf(rig).AddCheckPosForm();
             TGoodsInfo &goods = form.GoodsInfo;
             goods.ProductName = u"Ботинки мужские"_s;
             goods.Qty = *TCurrency::FromText(u"1"_s);
             goods.Price = *TCurrency::FromText(u"4590"_s);
             // With Qty 1, the sum equals the price: 4590.
             goods.Sum = goods.Price;
             goods.TaxCode = 1;
             goods.PaymentFormCode = 4;
             goods.ProductTypeCode = 33;
             goods.MCInfoExists = true;
             goods.MCInfo.MC = u"010460000000000021ABC123<0x1D>93XYZ1"_s;
             goods.MCInfo.PlannedStatus = 1;
             return ShowDialog(form, u"MCInfo.MC"_s);
         }},
        {u"receipt-close"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             TCloseCheckPropForm &form = PageOf(rig).CloseCheckPropForm();
             form.CloseCheckInfo.Cash = *TCurrency::FromText(u"1500"_s);
             form.CloseCheckInfo.ECash = *TCurrency::FromText(u"250.5"_s);
             return ShowDialog(form, u"RoundingSum"_s);
         }},
        {u"receipt-industry"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             TIndAttrPropForm &form = PageOf(rig).IndAttrPropForm();
             // Two rows are loaded straight into the form. This form is not shown through
             // ShowDialog, so it is sized (500 by 380) and shown by hand.
             form.Load({{u"001"_s, TDateTime::FromDate(QDate(2026, 12, 1)), u"123/45"_s, u"Значение реквизита"_s},
                        {u"003"_s, TDateTime::FromDate(QDate(2026, 11, 15)), u"7"_s, u"Ещё значение"_s}});
             form.resize(500, 380);
             form.show();
             return &form;
         }},
        {u"marking-dialog"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             TCheckMarkCodeForm &form = MarkingForm(rig);
             form.Prepare();
             form.PlannedStatusCombo()->setCurrentIndex(1);
             // The change handler is called explicitly after the index is set in code.
             form.PlannedStatusComboChange();
             form.MarkCodeMemo()->setPlainText(ShotMarkingCode);
             form.show();
             return &form;
         }},
        {u"marking-check"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             rig.Host.Settings().SetOnlineCheckPolls(0);
             // The script only writes the code into the check form's memo; it neither accepts nor
             // rejects the dialog.
             rig.Dialogs.DialogScripts.push_back([](QDialog &dialog) {
                 dynamic_cast<TCheckMarkCodeForm &>(dialog).MarkCodeMemo()->setPlainText(ShotMarkingCode);
             });
             // Yes is appended for the question that the check raises.
             rig.Dialogs.Answers.push_back(daYes);
             ClickButton(rig.Form, u"CheckMarkingCodeButton"_s);
             return nullptr;
         }},
    };
}

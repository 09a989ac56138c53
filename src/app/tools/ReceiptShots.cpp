#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "receipts/ui/CheckMarkCodeForm.h"
#include "receipts/ui/MarkingOperations.h"
#include "receipts/ui/ReceiptPage.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ShotMarkingCode = u"0104600000000000215ABCDEFGHIJKLM<0x1D>91EE10<0x1D>92"_s + QString(40, u'x') + u"ab12"_s;

TCheckMarkCodeForm &MarkingForm(TShotRig &rig)
{
    return dynamic_cast<TReceiptPage &>(*rig.Form.Page(ptReceipt)).Marking().CheckMarkCodeForm();
}

} // namespace

QList<TShot> ReceiptShots()
{
    return {
        {u"receipt"_s, ptReceipt, nullptr},
        {u"marking-dialog"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             TCheckMarkCodeForm &form = MarkingForm(rig);
             form.Prepare();
             form.PlannedStatusCombo()->setCurrentIndex(1);
             form.PlannedStatusComboChange();
             form.MarkCodeMemo()->setPlainText(ShotMarkingCode);
             form.show();
             return &form;
         }},
        {u"marking-check"_s, ptReceipt,
         [](TShotRig &rig) -> QWidget * {
             rig.Host.Settings().SetOnlineCheckPolls(0);
             rig.Dialogs.DialogScripts.push_back([](QDialog &dialog) {
                 dynamic_cast<TCheckMarkCodeForm &>(dialog).MarkCodeMemo()->setPlainText(ShotMarkingCode);
             });
             rig.Dialogs.Answers.push_back(daYes);
             ClickButton(rig.Form, u"CheckMarkingCodeButton"_s);
             return nullptr;
         }},
    };
}

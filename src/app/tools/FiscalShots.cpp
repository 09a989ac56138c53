/*
 * Lists the screenshots of the shift, registration and drive-report pages. Each function prepares
 * rig.Dialogs with answers or dialog scripts before it clicks, so the questions and dialogs that
 * the click raises are settled without a user. Some functions change the register host's state
 * first. Two shots return the page's dialog after the click, so it is captured on its own.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "fiscal/ui/RegReasonCombo.h"

#include <QComboBox>
#include <QDialog>

using namespace Qt::Literals::StringLiterals;

namespace {

void ChooseReport(TShotRig &rig, int entry)
{
    // entry is a zero-based index into FnReportsCombo.
    rig.Form.findChild<QComboBox *>(u"FnReportsCombo"_s)->setCurrentIndex(entry);
}

// The page's dialog as its button leaves it, shown again for the picture.
QWidget *ReopenedDialog(TShotRig &rig, const QString &name)
{
    auto *dialog = rig.Form.findChild<QDialog *>(name);
    if (dialog)
        dialog->show();
    return dialog;
}

} // namespace

QList<TShot> FiscalShots()
{
    return {
        {u"shift"_s, ptShift, [](TShotRig &rig) {
             // Answers is replaced by a single No for the question that the open-shift click asks.
             rig.Dialogs.Answers = {daNo};
             ClickButton(rig.Form, u"OpenShiftButton"_s);
             return nullptr;
         }},
        {u"reg"_s, ptReg, nullptr},
        {u"reg_rereg"_s, ptReg,
         [](TShotRig &rig) {
             ClickButton(rig.Form, u"RegReadFromKktButton"_s);
             // The combo is looked up as a plain QWidget and then cast; if it is missing or of
             // another type, the reasons stay as read from the register.
             if (auto *reasons = dynamic_cast<TRegReasonCombo *>(rig.Form.findChild<QWidget *>(u"RegReasonCombo"_s)))
                 reasons->SetCheckedBits({3, 21});
             return nullptr;
         }},
        {u"fnreports"_s, ptFnReports, [](TShotRig &rig) {
             // The request dialog gets a script that leaves it untouched.
             rig.Dialogs.DialogScripts = {[](QDialog &) {}};
             ClickButton(rig.Form, u"FnReportRequestButton"_s);
             return nullptr;
         }},
        {u"shift-sum"_s, ptShift, [](TShotRig &rig) {
             ClickButton(rig.Form, u"BringMoneyButton"_s); // unanswered: cancelled
             return ReopenedDialog(rig, u"InputSumDialogForm"_s);
         }},
        {u"fnreports-doc"_s, ptFnReports, [](TShotRig &rig) {
             ChooseReport(rig, 2);
             rig.Dialogs.DialogScripts = {[](QDialog &dialog) {
                 // Switches the dialog's mode combo to its second entry and rejects the dialog.
                 // ReopenedDialog then shows it again with that mode still selected.
                 dialog.findChild<QComboBox *>(u"ModeCombo"_s)->setCurrentIndex(1);
                 dialog.reject();
             }};
             ClickButton(rig.Form, u"FnReportRequestButton"_s);
             return ReopenedDialog(rig, u"FnReportDialogExForm"_s);
         }},
        {u"fnreports-crpt"_s, ptFnReports, [](TShotRig &rig) {
             rig.Host.WithState([](TRegisterState &state) {
                 // Sets kkt.mode.offline on the latest registration and replaces all notifications
                 // with a single entry dated at the register's current time.
                 TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
                 state.FiscalDrive.Notifications = {{1, state.NowDateTime(), "0104600000000000215ABC", 1, 10000}};
             });
             ChooseReport(rig, 4);
             // The question that the report button asks is answered No.
             rig.Dialogs.Answers = {daNo};
             ClickButton(rig.Form, u"FormCrptReportButton"_s);
             return nullptr;
         }},
    };
}

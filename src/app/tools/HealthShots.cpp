/*
 * Lists the health-check screenshots. TroubledRegister puts the register host into a state with
 * several findings before the check runs. The dark variant also swaps the window palette first.
 * The settings shot builds a TSetupForm over the window and selects the last section of its tree.
 * The first shot also queues a file name, so the save-report click writes its report into the
 * output folder.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "settings/dialogs/SetupForm.h"

#include <QPalette>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// A register with something to report: the drive expires in 10 days,
// documents have waited 27 days for the ОФД, the clock is 7 minutes slow
// and the ОИСМ cannot be reached.
void TroubledRegister(TEmulatorHost &host)
{
    host.WithState([](TRegisterState &state) {
        // 7 * 60 = 420 seconds behind the local time.
        state.SetNow(QDateTime::currentDateTime().addSecs(-7 * 60));
        state.FiscalDrive.ExpiryDate = TDateTime::FromDate(QDate::currentDate().addDays(10));
        // Four unsent documents, numbered from 117, the first of them dated 27 days before the
        // register's current time.
        state.FiscalDrive.UnsignedDocs = {.Qty = 4, .FirstNum = 117,
                                          .FirstDateTime = TDateTime::FromQDateTime(state.Now().addDays(-27))};
    });
    // Only this host and port is set as reachable.
    host.Settings().SetReachable({u"ofd.zorv-test.ru:7777"_s});
}

QPalette DarkPalette()
{
    QPalette palette;
    // Only the roles set below change; every other role keeps the default palette's value.
    // Disabled text and button text are grey.
    const QColor window(0x2b, 0x2d, 0x31), base(0x1e, 0x1f, 0x22), text(0xe6, 0xe6, 0xe6);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

} // namespace

QList<TShot> HealthShots()
{
    return {
        // Also leaves the report of this check in the output folder
        // (health-report.pdf and .txt).
        {u"health"_s, ptHealth,
         [](TShotRig &rig) {
             TroubledRegister(rig.Host);
             ClickButton(rig.Form, u"HealthCheckButton"_s);
             // Queued before the save click, so the save dialog's file name becomes
             // health-report.pdf inside the output folder.
             rig.Dialogs.FileNames.push_back(rig.OutputDir + u"/health-report.pdf"_s);
             ClickButton(rig.Form, u"HealthSaveReportButton"_s);
             return nullptr;
         }},
        {u"health-dark"_s, ptHealth,
         [](TShotRig &rig) {
             TroubledRegister(rig.Host);
             rig.Form.setPalette(DarkPalette());
             ClickButton(rig.Form, u"HealthCheckButton"_s);
             return nullptr;
         }},
        // The thresholds in the settings dialog.
        {u"setup-health"_s, ptHealth,
         [](TShotRig &rig) -> QWidget * {
             // The form is parented to the window, so it is deleted with it; it uses the window's
             // settings and the rig's scripted dialog service.
             auto *setup = new TSetupForm(rig.Form.Settings(), rig.WorkDir, {.Dialogs = &rig.Dialogs}, &rig.Form);
             setup->show();
             auto *tree = setup->findChild<QTreeWidget *>(u"TreeView"_s);
             // topLevelItemCount() - 1 selects the last top-level section of the tree.
             tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1));
             return setup;
         }},
    };
}

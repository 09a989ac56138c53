/*
 * Runs one screenshot scene in isolation. It starts an emulated register and writes a throwaway
 * settings file that points at it. It then builds the main window with scripted dialogs, shows it
 * in the chosen look, and selects and prepares the scene's page. After a short settle, the
 * resulting widget is handed to the caller's check. Also gathers every folder's scenes into one
 * list and parses look names.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/UiWaiter.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lets layouts and scroll bars settle before the picture.
void Settle()
{
    QEventLoop settle;
    // Running the event loop for 200 ms lets posted layout and resize events go through before the
    // picture is taken.
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
}

} // namespace

QList<TShot> AllShots()
{
    // The order of concatenation is the order in which the shots come out.
    return OverviewShots() + AppShots() + FiscalShots() + ReceiptShots() + ConfigShots() + ServiceShots() + HealthShots();
}

bool ParseShotLook(const QString &text, TShotLook &look)
{
    static const QList<std::pair<QString, TShotLook>> looks{{u"docs"_s, TShotLook::Docs},
                                                            {u"default"_s, TShotLook::Default},
                                                            {u"minimum"_s, TShotLook::Minimum},
                                                            {u"font12"_s, TShotLook::Font12}};
    for (const auto &[name, value] : looks)
        if (name == text) {
            // When nothing matches, look is left untouched and false is returned.
            look = value;
            return true;
        }
    return false;
}

bool RunShot(const TShot &shot, TShotLook look, const QString &outputDir, const std::function<bool(QWidget &)> &use,
             QString &error, const std::function<void(QDialog &)> &dialogShown)
{
    TEmulatorHost host;
    if (!host.Start(&error)) {
        error = u"stand-in register: "_s + error;
        return false;
    }
    // The directory is removed with its contents when RunShot returns, so the settings, the key
    // and any scratch files last only for this run.
    QTemporaryDir work;
    TSettings settings(work.filePath(u"zorv740svc.ini"_s),
                       std::make_shared<TAesGcmSecretProtector>(work.filePath(u"secret.key"_s)));
    // The single list entry points at the emulator's address and port.
    TKktList::WriteAll(settings,
                       {{u"Касса 1 (стенд)"_s, host.Address(), host.Port(), u"Talvoni"_s, u"admin"_s, u"30"_s}});
    if (look == TShotLook::Docs) {
        // These values are written before the form is built, so it opens at this saved size.
        settings.WriteInteger(u"MainForm"_s, u"Width"_s, 1000);
        settings.WriteInteger(u"MainForm"_s, u"Height"_s, 760);
    }
    const QFont systemFont = QApplication::font();
    // The font is set before the form exists and restored after use. The early return above
    // happens before any change, so it has nothing to restore.
    if (look == TShotLook::Font12) {
        QFont larger = systemFont;
        larger.setPointSize(12);
        QApplication::setFont(larger);
    }
    const TProgramPaths paths{work.path() + u"/"_s, work.path() + u"/"_s};

    TShotDialogs dialogs;
    dialogs.DialogShown = dialogShown;
    TUiWaiter waiter;
    TMainForm form(settings, paths, {&dialogs, &waiter});
    if (look == TShotLook::Minimum)
        form.resize(form.minimumSize());
    form.show();
    // Lets show() take effect before the navigation tree is driven.
    QApplication::processEvents();
    form.SelectNavNode(form.findChild<QTreeWidget *>(u"TreeView"_s), shot.Tag);
    TShotRig rig{form, host, dialogs, work.path() + u"/"_s, outputDir};
    QWidget *target = shot.Prepare ? shot.Prepare(rig) : nullptr;
    Settle();
    // use receives Prepare's widget, or the main window when there is no Prepare or it returns
    // nullptr.
    const bool used = use(target ? *target : form);
    QApplication::setFont(systemFont);
    // A refusal that brought no message of its own is reported by the shot's name.
    if (!used && error.isEmpty())
        error = shot.Name;
    return used;
}

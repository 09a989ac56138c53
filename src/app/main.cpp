/*
 * Starts the program. It resolves the data paths, opens the settings with secrets protected by an
 * AES-GCM key file, and creates the message-box dialogs and the waiter, which live on main's stack
 * for the whole run. Then it shows the main form.
 */
#include "app/Application.h"
#include "app/MainForm.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "shell/UiWaiter.h"
#include "shell/ui/MessageBoxDialogs.h"

#include <QStandardPaths>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorv740svc"));

    // Beside the executable when the user may write there, else in the
    // user's application data.
    const TProgramPaths paths = TProgramPaths::Resolve(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    TSettings settings(paths.SettingsFile(),
                       std::make_shared<TAesGcmSecretProtector>(TAesGcmSecretProtector::DefaultKeyFileName()));

    TMessageBoxDialogs dialogs;
    TUiWaiter waiter;
    app.SetDialogs(&dialogs);

    TMainForm form(settings, paths, {&dialogs, &waiter});
    form.show();
    const int code = app.exec();
    // Cleared before the dialogs are destroyed, since the application outlives them.
    app.SetDialogs(nullptr);
    return code;
}

/*
 * Calls a handler and returns its result. When it throws, the exception's text, or a fixed text
 * for anything other than std::exception, is shown as an error and false is returned.
 */
#include "shell/TopLevelGuard.h"

#include "shell/DialogService.h"

#include <exception>

bool RunGuarded(TDialogService &dialogs, const std::function<bool()> &handler)
{
    QString text;
    try {
        return handler();
    } catch (const std::exception &error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("Непредвиденная ошибка");
    }
    dialogs.ShowMessage(QStringLiteral("Информация"), text, miError);
    return false;
}

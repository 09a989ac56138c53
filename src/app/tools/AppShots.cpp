/*
 * Lists the general screenshots. The info and state shots click the page's read button and return
 * null. The other four find one of the window's dialogs by object name, show it and return it, or
 * return null when no such dialog exists.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"

#include <QDialog>

using namespace Qt::Literals::StringLiterals;

namespace {

// One of the window's own dialogs, made with the window, shown as it comes up.
std::function<QWidget *(TShotRig &)> Shown(const QString &name)
{
    return [name](TShotRig &rig) -> QWidget * {
        // findChild searches the whole child tree of the window; when no dialog has that name,
        // nothing is shown and null is returned.
        auto *dialog = rig.Form.findChild<QDialog *>(name);
        if (dialog)
            dialog->show();
        return dialog;
    };
}

} // namespace

QList<TShot> AppShots()
{
    return {
        {u"info"_s, ptInfo, [](TShotRig &rig) { ClickButton(rig.Form, u"ReadInfoButton"_s); return nullptr; }},
        {u"state"_s, ptState, [](TShotRig &rig) { ClickButton(rig.Form, u"ReadStateButton"_s); return nullptr; }},
        {u"setup"_s, ptInfo, Shown(u"SetupForm"_s)},
        {u"setup-kkt"_s, ptInfo, Shown(u"KktEditForm"_s)},
        {u"setup-find"_s, ptInfo, Shown(u"KKtFindForm"_s)},
        {u"about"_s, ptInfo, Shown(u"AboutForm"_s)},
    };
}

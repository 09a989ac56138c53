/*
 * Lists the settings-page screenshots. Read clicks a page's read button. ReadAndOpen clicks the
 * read button, then queues a dialog script on rig.Dialogs that records the dialog the second
 * button brings up, shows that dialog again and returns it. Two shots pass no function at all and
 * take the page as it comes up. The Wi-Fi shot reads the network page and then switches its
 * active-interface combo to the second entry.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"

#include <QComboBox>
#include <QDialog>

using namespace Qt::Literals::StringLiterals;

namespace {

// The page filled from the register.
std::function<QWidget *(TShotRig &)> Read(const QString &readButton)
{
    return [readButton](TShotRig &rig) -> QWidget * {
        ClickButton(rig.Form, readButton);
        return nullptr;
    };
}

// The page read, then one of its dialogs opened from the button and shown
// as it came up.
std::function<QWidget *(TShotRig &)> ReadAndOpen(const QString &readButton, const QString &dialogButton)
{
    return [readButton, dialogButton](TShotRig &rig) -> QWidget * {
        ClickButton(rig.Form, readButton);
        QDialog *opened = nullptr;
        // The script only stores the dialog it is given in opened. If the click brings up no
        // dialog, opened stays null and null is returned.
        rig.Dialogs.DialogScripts.push_back([&opened](QDialog &dialog) { opened = &dialog; });
        ClickButton(rig.Form, dialogButton);
        if (opened)
            opened->show();
        return opened;
    };
}

} // namespace

QList<TShot> ConfigShots()
{
    return {
        {u"params"_s, ptParams, nullptr},
        {u"params_ofd_locked"_s, ptParamsOfd, nullptr},
        {u"params_ofd"_s, ptParamsOfd, Read(u"ParamOfdReadButton"_s)},
        {u"params_headers"_s, ptParamsHeaders, Read(u"ParamHeadersReadButton"_s)},
        {u"params_users"_s, ptParamsUsers, Read(u"ParamUsersReadButton"_s)},
        {u"params_user_dialog"_s, ptParamsUsers, ReadAndOpen(u"ParamUsersReadButton"_s, u"UsersEditButton"_s)},
        {u"params_prot"_s, ptParamsProt, Read(u"ParamProtReadButton"_s)},
        {u"params_net"_s, ptParamsNet, Read(u"ParamNetReadButton"_s)},
        {u"params_net_wifi"_s, ptParamsNet,
         [](TShotRig &rig) -> QWidget * {
             ClickButton(rig.Form, u"ParamNetReadButton"_s);
             // Index 1 is the combo's second entry; when the combo is not found, the step is
             // skipped.
             if (auto *combo = rig.Form.findChild<QComboBox *>(u"ParamNetActiveInterfaceCombo"_s))
                 combo->setCurrentIndex(1);
             return nullptr;
         }},
        {u"params_ap_dialog"_s, ptParamsNet, ReadAndOpen(u"ParamNetReadButton"_s, u"EditApButton"_s)},
        {u"params_options"_s, ptParamsOptions, Read(u"ParamOptionsReadButton"_s)},
    };
}

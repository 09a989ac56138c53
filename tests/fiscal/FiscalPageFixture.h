#pragma once

#include "support/MainFormFixture.h"

#include "common/CommonHelper.h"
#include "shell/ui/Memo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTreeWidget>

// The shift and reports pages: the window against the stand-in register,
// with helpers to look into the register and to play the page's dialogs.
class TFiscalPageTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        NewForm();
        Host.Faults().ClearTraffic();
        Dialogs.Messages.clear();
        Waiter.Pauses.clear();
    }

    void Click(const QString &button) { Find<QAbstractButton>(button)->click(); }
    QStringList MemoLines(const QString &memo) const { return Find<TMemo>(memo)->Lines(); }

    // Commands after the window's own probe, without the session commands.
    QStringList Commands()
    {
        QStringList commands = Host.Faults().Commands();
        commands.removeAll(QStringLiteral("OpenSession"));
        commands.removeAll(QStringLiteral("CloseSession"));
        return commands;
    }

    bool RegisterHasFile(const QString &path)
    {
        bool exists = false;
        Host.WithState([&](TRegisterState &state) { exists = state.Files.Read(path) != nullptr; });
        return exists;
    }

    void SetCashier(const QString &name, const QString &inn)
    {
        Settings.WriteString(QStringLiteral("Cashier"), QStringLiteral("Name"), name);
        Settings.WriteString(QStringLiteral("Cashier"), QStringLiteral("INN"), inn);
        NewForm();
        Host.Faults().ClearTraffic();
    }

    // Plays the user in front of a dialog: the fill sets its fields, then
    // OK is pressed.
    void ScriptOk(std::function<void(QDialog &)> fill = {})
    {
        Dialogs.DialogScripts.push_back([fill](QDialog &dialog) {
            if (fill)
                fill(dialog);
            dialog.findChild<QAbstractButton *>(QStringLiteral("OkButton"))->click();
        });
    }
    void ScriptCancel()
    {
        Dialogs.DialogScripts.push_back([](QDialog &dialog) {
            dialog.findChild<QAbstractButton *>(QStringLiteral("CancelButton"))->click();
        });
    }

    void ExpectIdleWindow()
    {
        EXPECT_EQ(Panel(3), QString());
        EXPECT_TRUE(Form->NavTree()->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    static QString Money(QString text) { return text.replace(u'.', TCommonHelper::DecimalSeparator()); }
};

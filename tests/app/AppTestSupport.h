/*
 * Test helpers for driving the main window. They provide a dialog service that records every
 * message and answers questions from a queue, and a waiter that records pauses instead of
 * sleeping. They also provide a way to get a local port with no listener, and a gtest fixture. The
 * fixture makes settings in a temporary directory, with the key file beside them. SetUp starts the
 * emulator host and writes a one-entry register list aimed at the host. Tests then call NewForm,
 * and only after that may they use Find and Panel, which look inside Form.
 */
#pragma once

#include "../logging/QStringPrinter.h"
#include "app/MainForm.h"
#include "app/logic/DialogService.h"
#include "app/logic/UiWaiter.h"
#include "emulator/EmulatorHost.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"

#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// One recorded call to ShowMessage or Ask, kept in call order in Messages.
struct TShownMessage
{
    QString Caption;
    QString Text;
    TMessageIcon Icon;
};

// Message boxes answered from a script; a question nobody scripted fails
// the test instead of waiting for a person.
class TScriptedDialogs : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override
    {
        Messages.append({caption, text, icon});
    }
    // Questions are recorded like messages, then answered from the front of Answers, so answers
    // must be queued in the order the questions come. With the queue empty, ADD_FAILURE marks the
    // test failed but lets it go on, and daCancel is returned.
    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons) override
    {
        Messages.append({caption, text, icon});
        if (Answers.empty()) {
            ADD_FAILURE() << "unanswered question: " << text.toStdString();
            return daCancel;
        }
        const TDialogAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    QList<TShownMessage> Messages;
    std::deque<TDialogAnswer> Answers;
};

// Pauses are noted, not waited; exchanges still run off the test's thread.
class TInstantWaiter : public TUiWaiter
{
public:
    // Only the delay is recorded, so a test can assert, for example, that one read paused exactly
    // once for 350 ms.
    void Pause(int ms) override { Pauses.append(ms); }
    QList<int> Pauses;
};

// A port on which nothing listens.
inline quint16 RefusedPort()
{
    // listen() without a port lets the system pick a free one; once close() releases it, nothing
    // listens there and connections are refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A stand-in register, a settings file listing it, and a main window made
// on demand.
class TMainFormTest : public ::testing::Test
{
protected:
    // Dir is declared before Settings, and members are built in declaration order, so the
    // temporary directory exists when its paths are handed to Settings.
    TMainFormTest()
        : Settings(Dir.filePath(QStringLiteral("zorv740svc.ini")),
                   std::make_shared<TAesGcmSecretProtector>(Dir.filePath(QStringLiteral("key/secret.key"))))
    {
        // The trailing slash lets tests append file names directly, as in ProgramDir +
        // "8266WFB1.bin".
        Paths.ProgramDir = Dir.path() + QLatin1Char('/');
        Paths.DataDir = Paths.ProgramDir;
    }

    void SetUp() override
    {
        QString error;
        // ASSERT in SetUp ends the test before its body if the emulator host cannot start.
        ASSERT_TRUE(Host.Start(&error)) << error.toStdString();
        ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(QStringLiteral("Касса у окна"))}));
    }

    TKktEntry Register(const QString &name, quint16 port = 0) const
    {
        // A port of 0 means the emulator host's own port; pass RefusedPort() for a register that
        // cannot be reached.
        return {name, QStringLiteral("127.0.0.1"), port ? port : Host.Port(), QStringLiteral("Talvoni"),
                QStringLiteral("admin"), QStringLiteral("30")};
    }

    TMainForm &NewForm()
    {
        // The new window is built before the old one is destroyed, so two forms briefly exist when
        // a test calls this twice.
        Form = std::make_unique<TMainForm>(Settings, Paths, TAppServices{&Dialogs, &Waiter});
        return *Form;
    }

    template <class T>
    T *Find(const QString &name) const
    {
        // A missing widget is reported by name as a non-fatal failure, and null is returned to the
        // caller.
        T *widget = Form->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Status panels are found by object name, StatusPanel0, StatusPanel1 and so on.
    QString Panel(int index) const { return Find<QLabel>(QStringLiteral("StatusPanel%1").arg(index))->text(); }

    QTemporaryDir Dir;
    TEmulatorHost Host;
    TSettings Settings;
    TProgramPaths Paths;
    TScriptedDialogs Dialogs;
    TInstantWaiter Waiter;
    std::unique_ptr<TMainForm> Form;
};

#pragma once

#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedServices.h"

#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A port on which nothing listens.
inline quint16 RefusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A stand-in register, a settings file listing it, and a main window made
// on demand with every dialog answered from a script. The pages of every
// folder are tested through it.
class TMainFormTest : public ::testing::Test
{
protected:
    TMainFormTest()
        : Settings(Dir.filePath(QStringLiteral("zorv740svc.ini")),
                   std::make_shared<TAesGcmSecretProtector>(Dir.filePath(QStringLiteral("key/secret.key"))))
    {
        Paths.ProgramDir = Dir.path() + QLatin1Char('/');
        Paths.DataDir = Paths.ProgramDir;
    }

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Host.Start(&error)) << error.toStdString();
        ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(QStringLiteral("Касса у окна"))}));
    }

    TKktEntry Register(const QString &name, quint16 port = 0) const
    {
        return {name, QStringLiteral("127.0.0.1"), port ? port : Host.Port(), QStringLiteral("Talvoni"),
                QStringLiteral("admin"), QStringLiteral("30")};
    }

    // The window as the program starts it, with its start-up probe made
    // (which the first showing would otherwise queue).
    TMainForm &NewForm()
    {
        Form = std::make_unique<TMainForm>(Settings, Paths, TAppServices{&Dialogs, &Waiter});
        Form->ProbeAtStart();
        return *Form;
    }

    template <class T>
    T *Find(const QString &name) const
    {
        T *widget = Form->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The page with the tag, as its own class.
    template <class T>
    T *PageOf(int tag) const
    {
        T *page = dynamic_cast<T *>(Form->Page(tag));
        EXPECT_NE(page, nullptr) << tag;
        return page;
    }

    QString Panel(int index) const { return Find<QLabel>(QStringLiteral("StatusPanel%1").arg(index))->text(); }

    QTemporaryDir Dir;
    TEmulatorHost Host;
    TSettings Settings;
    TProgramPaths Paths;
    TScriptedDialogs Dialogs;
    TInstantWaiter Waiter;
    std::unique_ptr<TMainForm> Form;
};

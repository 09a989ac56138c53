#pragma once

#include "support/MainFormFixture.h"
#include "LoopbackRegisters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs the action on the modal dialog of type T once it is open; the action
// must close it. A dialog that never comes fails the test.
template <class T>
void WhenShown(std::function<void(T &)> action)
{
    auto *timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        T *dialog = dynamic_cast<T *>(QApplication::activeModalWidget());
        const bool opened = dialog && dialog->isVisible();
        if (!opened && clock.elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (opened)
            action(*dialog);
        else
            ADD_FAILURE() << "the dialog did not open";
    });
    timer->start(5);
}

template <class T>
T *Child(const QWidget &parent, const QString &name)
{
    T *widget = parent.findChild<T *>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

inline void Click(const QWidget &parent, const QString &buttonName)
{
    if (auto *button = Child<QAbstractButton>(parent, buttonName))
        button->click();
}

// A settings file in a directory of its own, the scripted message boxes and
// the services the dialogs are given.
class DialogTest : public ::testing::Test
{
protected:
    DialogTest()
        : Settings(Dir.filePath(QStringLiteral("zorv740svc.ini")),
                   std::make_shared<TAesGcmSecretProtector>(Dir.filePath(QStringLiteral("key/secret.key"))))
    {
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TShownMessage &message : Dialogs.Messages)
            texts.append(message.Text);
        return texts;
    }

    QTemporaryDir Dir;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TInstantWaiter Waiter;
    TAppServices Services{&Dialogs, &Waiter};
};

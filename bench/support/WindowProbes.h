#pragma once

// What the window benchmarks use to look at the window without a user.

#include "shell/DialogService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

// Answers nothing: a message is printed, a question cancelled.
class TSilentDialogs final : public TDialogService
{
public:
    void ShowMessage(const QString &, const QString &text, TMessageIcon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    TDialogAnswer Ask(const QString &, const QString &, TMessageIcon, TDialogButtons) override { return daCancel; }
    QString OpenFileName(const TFileDialogSpec &) override { return QString(); }
    QString SaveFileName(const TFileDialogSpec &) override { return QString(); }
    void OpenFolder(const QString &) override {}
    bool ExecDialog(QDialog &) override { return false; }
};

// Notes the longest time between two ticks of a 10 ms timer.
class THeartbeat
{
public:
    THeartbeat()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FClock.start();
        FTimer.start();
    }
    void Tick()
    {
        const qint64 now = FClock.elapsed();
        FLongest = std::max(FLongest, now - FLast);
        FLast = now;
    }
    qint64 Longest()
    {
        QCoreApplication::processEvents(); // the tick a blocked thread owes
        return FLongest;
    }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLongest = 0;
};

/*
 * Shows a transfer's progress in the shell's status bar. The client's sent-bytes callback feeds
 * the meter on the exchange thread and queues Show onto this object's thread, while Step feeds
 * document counts. The destructor detaches the callback and clears the bar.
 */
#include "shell/ui/TransferProgress.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ui/Shell.h"

namespace {

constexpr int WaitTickMs = 1000;

} // namespace

TTransferProgress::TTransferProgress(TShell &shell) : FShell(shell)
{
    FClock.start();
    FWaitTimer.setInterval(WaitTickMs);
    connect(&FWaitTimer, &QTimer::timeout, this, [this] { Show(); });
}

TTransferProgress::TTransferProgress(TShell &shell, TQZFRZorv740Protocol &client, const QList<qint64> &files)
    : TTransferProgress(shell)
{
    FClient = &client;
    FMeter.SetFiles(files);
    client.SetSentObserver([this](qint64 sent, qint64 total) {
        // On the exchange's thread: one update queued at a time; a queued
        // update dies with this object.
        if (FMeter.Sent(sent, total, FClock.elapsed()))
            QMetaObject::invokeMethod(this, [this] { Show(); }, Qt::QueuedConnection);
    });
}

TTransferProgress::~TTransferProgress()
{
    if (FClient)
        FClient->SetSentObserver(nullptr);
    FShell.ShowTransfer({});
}

void TTransferProgress::Step(int done, int count)
{
    FMeter.Step(done, count);
    Show();
}

void TTransferProgress::Show()
{
    FMeter.Shown();
    const TTransferView view = FMeter.View(FClock.elapsed());
    FShell.ShowTransfer(view);
    // A negative percent is the endless bar of the answer wait; the timer refreshes the time
    // waited each second until a percent is known or the bar is hidden.
    if (view.Visible && view.Percent < 0)
        FWaitTimer.start();
    else
        FWaitTimer.stop();
}

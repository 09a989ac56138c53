#pragma once

#include "shell/TransferMeter.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

class TQZFRZorv740Protocol;
class TShell;

// The progress bar of a long transfer in the window's status bar while this
// object lives. Driven by the client's transport as the request leaves (the
// bytes sent and the rate), then, until the answer comes, a bar without end
// with the time waited; a range of documents advances it by Step. The
// exchange runs on its worker thread; the bar is updated on the
// user-interface thread, at most once per queued update.
class TTransferProgress final : public QObject
{
public:
    // files: the sizes of the files the transfer's requests carry, shown
    // as one bar in the files' bytes.
    TTransferProgress(TShell &shell, TQZFRZorv740Protocol &client, const QList<qint64> &files);
    // A range of documents, without bytes to show.
    explicit TTransferProgress(TShell &shell);
    ~TTransferProgress() override;
    TTransferProgress(const TTransferProgress &) = delete;
    TTransferProgress &operator=(const TTransferProgress &) = delete;

    void Step(int done, int count);

private:
    void Show();

    TShell &FShell;
    TQZFRZorv740Protocol *FClient = nullptr;
    TTransferMeter FMeter;
    QElapsedTimer FClock;
    QTimer FWaitTimer; // the elapsed time of the answer wait
};

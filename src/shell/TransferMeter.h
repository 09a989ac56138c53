#pragma once

#include "common/ByName.h"

#include <QList>
#include <QString>

#include <atomic>

// What the status bar shows of a long transfer.
struct TTransferView
{
    TByName ByName = TByName();
    bool Visible = false;
    int Percent = -1; // -1: a bar without end (the answer is awaited)
    QString Text = {};
};

// Turns what the transport reports into what the status bar shows: while a
// request leaves, the share sent, the bytes and the rate; once its last byte
// is out, the time the answer has been awaited. Told the sizes of the files
// a transfer sends (one request each), it shows the files' bytes rather
// than the wire's (Base64 makes a third more of them), and several files as
// one bar, each with the share of its size; only the wait after the last
// file is then a bar without end. A range of documents shows
// how many of them have come. Sent may be called from the exchange's thread,
// everything else from the user-interface thread. Times are milliseconds on
// one clock.
class TTransferMeter
{
public:
    // Requests smaller than this leave too fast to be shown.
    static constexpr qint64 MinShownBytes = 64 * 1024;

    // The sizes of the files the transfer's requests carry, in their order;
    // before the first request.
    void SetFiles(const QList<qint64> &sizes) { FFiles = sizes; }

    // A piece of a request has left: sent bytes of total. True when the
    // view changes for it and has not been asked for since the last change.
    bool Sent(qint64 sent, qint64 total, qint64 nowMs);
    // Documents of a range: done of count.
    void Step(int done, int count);
    TTransferView View(qint64 nowMs) const;
    // The view has been asked for: the next Sent reports again.
    void Shown() { FPending = false; }

    static QString RateText(double bytesPerSecond);
    // "m:ss".
    static QString ElapsedText(qint64 ms);

private:
    std::atomic<qint64> FSent = 0;
    std::atomic<qint64> FTotal = 0;
    std::atomic<qint64> FStartMs = 0;   // the first piece of the request
    std::atomic<qint64> FLastByteMs = 0; // the request's last piece
    std::atomic<bool> FPending = false;
    std::atomic<int> FPart = 0;          // the request now leaving, from 0
    std::atomic<bool> FStarted = false;
    QList<qint64> FFiles;
    int FDone = 0;
    int FCount = 0;
};

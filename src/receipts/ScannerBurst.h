#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Assembles the bytes of a barcode scanner into codes without ever blocking
// the event loop. A burst ends when no byte came for the quiet time; a
// burst without a carriage return waits once for the extra time and then
// collects once more. The text is split at carriage returns, line feeds
// are removed, and the burst's last non-empty code goes to the sink: each
// code would replace the one before it. Bytes 0x00 and 0x80 are dropped;
// every other byte becomes the character of its value (0x1D stays 0x1D,
// 0xE9 becomes U+00E9). A burst keeps only its last MaxBurstChars
// characters, so a flooded port costs neither memory nor time.
class TScannerBurst : public QObject
{
public:
    using TSink = std::function<void(const QString &code)>;

    static constexpr int DefaultQuietMs = 100;
    static constexpr int DefaultExtraMs = 1000;
    // A code is a few hundred characters at most; what came before the last
    // ones of a burst is dropped.
    static constexpr qsizetype MaxBurstChars = 4096;

    explicit TScannerBurst(TSink sink, int quietMs = DefaultQuietMs, int extraMs = DefaultExtraMs);

    void Feed(const QByteArray &bytes);
    // Forgets a burst in progress (the port was closed).
    void Reset();
    bool Busy() const { return FPhase != phIdle; }

    // The last code of an assembled text, as it is delivered; empty when
    // the text holds none.
    static QString LastCode(const QString &text);

private:
    enum TPhase { phIdle, phCollecting, phWaitingExtra, phCollectingAgain };

    void QuietTimeout();
    void ExtraTimeout();
    void Deliver();

    TSink FSink;
    TPhase FPhase = phIdle;
    QString FText;
    QTimer FQuietTimer;
    QTimer FExtraTimer;
};

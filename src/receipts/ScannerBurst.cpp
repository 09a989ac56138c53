#include "receipts/ScannerBurst.h"

TScannerBurst::TScannerBurst(TSink sink, int quietMs, int extraMs) : FSink(std::move(sink))
{
    FQuietTimer.setSingleShot(true);
    FQuietTimer.setInterval(quietMs);
    FExtraTimer.setSingleShot(true);
    FExtraTimer.setInterval(extraMs);
    connect(&FQuietTimer, &QTimer::timeout, this, [this] { QuietTimeout(); });
    connect(&FExtraTimer, &QTimer::timeout, this, [this] { ExtraTimeout(); });
}

void TScannerBurst::Feed(const QByteArray &bytes)
{
    // Only the tail can outlive the bound.
    for (const char byte : bytes.right(MaxBurstChars)) {
        const auto value = static_cast<unsigned char>(byte);
        if (value != 0x00 && value != 0x80)
            FText.append(QChar(value));
    }
    if (FText.size() > MaxBurstChars)
        FText.remove(0, FText.size() - MaxBurstChars);
    // Bytes that come during the extra wait stay queued until it ends, as
    // they would in the port driver.
    if (FPhase == phWaitingExtra)
        return;
    if (FPhase == phIdle)
        FPhase = phCollecting;
    FQuietTimer.start();
}

void TScannerBurst::Reset()
{
    FQuietTimer.stop();
    FExtraTimer.stop();
    FText.clear();
    FPhase = phIdle;
}

void TScannerBurst::QuietTimeout()
{
    if (FPhase == phCollecting && !FText.contains(QChar(0x0D))) {
        FPhase = phWaitingExtra;
        FExtraTimer.start();
        return;
    }
    Deliver();
}

void TScannerBurst::ExtraTimeout()
{
    // Collect once more: what queued meanwhile, then anything that follows
    // within the quiet time.
    FPhase = phCollectingAgain;
    FQuietTimer.start();
}

void TScannerBurst::Deliver()
{
    const QString code = LastCode(FText);
    Reset();
    if (!code.isEmpty())
        FSink(code);
}

QString TScannerBurst::LastCode(const QString &text)
{
    for (qsizetype end = text.size(); end > 0;) {
        const qsizetype start = text.lastIndexOf(QChar(0x0D), end - 1) + 1;
        QString code = text.mid(start, end - start);
        code.remove(QChar(0x0A));
        if (!code.isEmpty())
            return code;
        end = start - 1;
    }
    return {};
}

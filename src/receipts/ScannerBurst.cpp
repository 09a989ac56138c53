#include "receipts/ScannerBurst.h"

#include "common/CommonHelper.h"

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
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value != 0x00 && value != 0x80)
            FText.append(QChar(value));
    }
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
    const QStringList codes = SplitCodes(FText);
    Reset();
    for (const QString &code : codes)
        FSink(code);
}

QStringList TScannerBurst::SplitCodes(const QString &text)
{
    QStringList codes;
    for (QString item : TCommonHelper::StrToArrays(text, QString(QChar(0x0D)))) {
        item.remove(QChar(0x0A));
        if (!item.isEmpty())
            codes.append(item);
    }
    return codes;
}

#include "shell/TransferMeter.h"

#include "common/WholeFile.h"

using namespace Qt::Literals::StringLiterals;

QString TTransferMeter::ElapsedText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool TTransferMeter::Sent(qint64 sent, qint64 total, qint64 nowMs)
{
    // A new request starts the clock of its rate again.
    if (total != FTotal || sent < FSent || FSent == FTotal) {
        FStartMs = nowMs;
        FTotal = total;
    }
    FSent = sent;
    if (sent == total)
        FLastByteMs = nowMs;
    return total >= MinShownBytes && !FPending.exchange(true);
}

void TTransferMeter::Step(int done, int count)
{
    FDone = done;
    FCount = count;
}

QString TTransferMeter::RateText(double bytesPerSecond)
{
    return TWholeFile::SizeText(qint64(bytesPerSecond)) + u"/с"_s;
}

TTransferView TTransferMeter::View(qint64 nowMs) const
{
    if (FCount > 0)
        return {.Visible = true, .Percent = int(qint64(FDone) * 100 / FCount),
                .Text = u"Получено документов: %1 из %2"_s.arg(FDone).arg(FCount)};
    const qint64 total = FTotal;
    const qint64 sent = FSent;
    if (total < MinShownBytes)
        return {};
    if (sent >= total)
        return {.Visible = true, .Text = u"Ожидание ответа ККТ  "_s + ElapsedText(nowMs - FLastByteMs)};
    const qint64 elapsedMs = nowMs - FStartMs;
    QString text = TWholeFile::SizeText(sent) + u" из "_s + TWholeFile::SizeText(total);
    if (elapsedMs > 0)
        text += u", "_s + RateText(double(sent) * 1000 / double(elapsedMs));
    return {.Visible = true, .Percent = int(sent * 100 / total), .Text = text};
}

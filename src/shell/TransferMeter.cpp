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
    // A new request starts the clock of its rate again; in a transfer of
    // several, it is the next file.
    if (total != FTotal || sent < FSent || FSent == FTotal) {
        if (FStarted.exchange(true) && FPart + 1 < FParts)
            ++FPart;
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
    const int part = FPart;
    const QString file = FParts > 1 ? u"Файл %1 из %2: "_s.arg(part + 1).arg(FParts) : QString();
    const auto share = [&](qint64 done) { return int((qint64(part) * 100 + done * 100 / total) / FParts); };
    if (sent >= total) {
        const QString wait = u"Ожидание ответа ККТ  "_s + ElapsedText(nowMs - FLastByteMs);
        if (part + 1 < FParts)
            return {.Visible = true, .Percent = share(total), .Text = file + wait};
        return {.Visible = true, .Text = wait};
    }
    const qint64 elapsedMs = nowMs - FStartMs;
    QString text = file + TWholeFile::SizeText(sent) + u" из "_s + TWholeFile::SizeText(total);
    if (elapsedMs > 0)
        text += u", "_s + RateText(double(sent) * 1000 / double(elapsedMs));
    return {.Visible = true, .Percent = share(sent), .Text = text};
}

#include "shell/TransferMeter.h"

#include "common/WholeFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A size whose number and unit stay on one line when the text wraps.
QString SizeText(qint64 bytes)
{
    return TWholeFile::SizeText(bytes).replace(u' ', QChar::Nbsp);
}

} // namespace

QString TTransferMeter::ElapsedText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    // 125000 ms gives 125 seconds, shown as "2:05".
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Holds progress in atomics so that Sent can run on the exchange's thread while View reads on the
// interface thread. View shows a document count once Step has set one; otherwise it shows bytes,
// rate and percent across the declared files, and after the last byte the time the answer has been
// awaited.
bool TTransferMeter::Sent(qint64 sent, qint64 total, qint64 nowMs)
{
    // A new request starts the clock of its rate again; in a transfer of
    // several, it is the next file.
    if (total != FTotal || sent < FSent || FSent == FTotal) {
        // The first request ever only sets FStarted and keeps part 0; each later one moves to the
        // next file while one is left. With files A and B, the first request is part 0, the second
        // part 1, and a third stays at 1.
        if (FStarted.exchange(true) && FPart + 1 < FFiles.size())
            ++FPart;
        FStartMs = nowMs;
        FTotal = total;
    }
    FSent = sent;
    if (sent == total)
        FLastByteMs = nowMs;
    // True only for requests large enough to show, and only once until Shown clears FPending.
    return total >= MinShownBytes && !FPending.exchange(true);
}

void TTransferMeter::Step(int done, int count)
{
    FDone = done;
    FCount = count;
}

QString TTransferMeter::RateText(double bytesPerSecond)
{
    return SizeText(qint64(bytesPerSecond)) + u"/с"_s;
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
    // Bytes of the files when their sizes are known, else of the wire.
    const int part = FPart;
    const bool files = part < FFiles.size();
    const qint64 size = files ? FFiles.at(part) : total;
    qint64 before = 0;
    qint64 all = 0;
    for (qsizetype i = 0; i < FFiles.size(); ++i) {
        before += i < part ? FFiles.at(i) : 0;
        all += FFiles.at(i);
    }
    if (!files || all <= 0)
        all = size;
    // With files of 100 and 300 KB, part 1 and 150 KB done, the bar is (100 + 150) * 100 / 400 =
    // 62 percent.
    const auto percent = [&](qint64 done) { return int((before + done) * 100 / qMax<qint64>(all, 1)); };
    // Converts wire bytes to file bytes: a 300 KB file sent as 400 KB, with 200 KB sent, counts as
    // 150 KB done.
    const qint64 done = size * sent / total;
    const QString file = FFiles.size() > 1 ? u"Файл %1 из %2: "_s.arg(part + 1).arg(FFiles.size()) : QString();
    if (sent >= total) {
        const QString wait = u"Ожидание ответа ККТ  "_s + ElapsedText(nowMs - FLastByteMs);
        // While another file follows, the bar keeps its overall percent; after the last file,
        // Percent stays -1 and the bar has no end.
        if (part + 1 < FFiles.size())
            return {.Visible = true, .Percent = percent(size), .Text = file + wait};
        return {.Visible = true, .Text = wait};
    }
    const qint64 elapsedMs = nowMs - FStartMs;
    QString text = file + SizeText(done) + u" из "_s + SizeText(size);
    if (elapsedMs > 0)
        text += u", "_s + RateText(double(done) * 1000 / double(elapsedMs));
    return {.Visible = true, .Percent = percent(done), .Text = text};
}

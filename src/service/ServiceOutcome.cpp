/*
 * Works out whether closing the fiscal drive or writing a firmware image took effect when the
 * register's answer was lost, by building probes that read the register again. CloseFnProbe keeps
 * a copy of the drive information read before the command, and its Judge compares it with the
 * drive information read afterwards, through FnClosed. FirmwareProbe's Read and Judge share one
 * TImageReading. ReadImage lists the target's folder and, when a file of that name is there,
 * streams it back through TSameBytes. Judge then turns the two flags into an outcome through
 * FirmwareWritten, so it sees only what Read left in the shared reading; before any Read, both
 * flags are false.
 */
#include "service/ServiceOutcome.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "service/FirmwareUpdate.h"

#include <QIODevice>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes what ReadFile writes and compares it, as it comes, with the bytes
// expected: the image read back is never held whole a second time.
class TSameBytes : public QIODevice
{
public:
    // Opened write-only at construction, because QIODevice::write refuses a device that is not
    // open, and ReadFile is given the device ready to use.
    explicit TSameBytes(const QByteArray &expected) : FExpected(expected) { open(QIODevice::WriteOnly); }

    // A read-back that matches but comes back short is not the same image. For example, 8 matching
    // bytes of a 10-byte image leave FAt at 8, so the result is false.
    bool Same() const { return FSame && FAt == FExpected.size(); }

protected:
    // The device only takes bytes in, so reading always fails.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Once a chunk mismatches or would run past the end, FSame stays false. The size test
        // comes first, so sliced never reaches beyond FExpected; with 10 expected bytes, FAt 8 and
        // a chunk of 4, the test fails and the slice is not taken.
        FSame = FSame && FAt + size <= FExpected.size()
                && QByteArrayView(data, size) == QByteArrayView(FExpected).sliced(FAt, size);
        // The position keeps moving after a mismatch, and the whole chunk is reported as taken, so
        // the writer goes on until the file ends.
        FAt += size;
        return size;
    }

private:
    const QByteArray FExpected;
    qint64 FAt = 0;
    bool FSame = true;
};

// What the firmware probe learnt.
struct TImageReading
{
    bool Present = false;
    bool Same = false;
};

// Returns false only when a list or read through reads fails; a missing file gives true with
// Present false. The reading is cleared first, so flags from an earlier call never remain.
bool ReadImage(TOutcomeReads &reads, const QString &target, const QByteArray &image, TImageReading &reading)
{
    reading = {};
    TQZFRZorv740Protocol &client = reads.Client();
    // Splits the target at its last slash: "/ext/bin/740RU300.bin" gives the folder "/ext/bin" and
    // the name "740RU300.bin".
    const qsizetype slash = target.lastIndexOf(u'/');
    TFileInfoArray files;
    // A list without "Data" would hide the file.
    if (!reads.Read([&](TQZFRZorv740Protocol &c) { return c.ListFolder(target.left(slash), files); }, {u"Data"_s}))
        return false;
    const QString name = target.mid(slash + 1);
    // Only entries of type "file" count, and the name is compared case-insensitively, so
    // "740ru300.BIN" on the register matches.
    for (const TFileInfo &file : std::as_const(files))
        reading.Present = reading.Present || (file.Tipe == u"file"_s && file.Name.compare(name, Qt::CaseInsensitive) == 0);
    if (!reading.Present)
        return true;
    TSameBytes readBack(image);
    // The image comes back as slowly as it went.
    client.SetReadTimeoutConstant(TFirmwareUpdate::ReadTimeoutConstantMs);
    const bool read = reads.Read([&](TQZFRZorv740Protocol &c) { return c.ReadFile(target, &readBack); },
                                 {u"Data"_s});
    // Taken even when the read failed: an interrupted read has stopped short of the image's size,
    // so Same is false.
    reading.Same = readBack.Same();
    return read;
}

} // namespace

// Gives an unknown result unless the drive was in fiscal mode before. With LastDoc_Num 41 before,
// a post-fiscal or closed drive at 42 means done ("ФД № 42"). A drive still in fiscal mode at 41
// means not done. Anything else, such as a closed drive at 43 or fiscal mode at 42, stays unknown.
TOutcome TServiceOutcome::FnClosed(const TFNInfo &before, const TFNInfo &after)
{
    // Closing makes one document, the report on closing the drive.
    if (before.Status != fsFiscalMode)
        return {okUnknown, {}};
    const bool closed = after.Status == fsPostFiscalMode || after.Status == fsClosed;
    if (closed && after.LastDoc_Num == before.LastDoc_Num + 1)
        return {okDone, u"ФН закрыт: ФД № "_s + QString::number(after.LastDoc_Num)};
    if (after.Status == fsFiscalMode && after.LastDoc_Num == before.LastDoc_Num)
        return {okNotDone, u"ФН не закрыт: он остаётся в фискальном режиме"_s};
    return {okUnknown, {}};
}

// Done only when the file exists and every byte matched; any other pair counts as not written.
TOutcome TServiceOutcome::FirmwareWritten(bool present, bool same)
{
    if (present && same)
        return {okDone, u"Файл прошивки записан в ККТ полностью, но обновление ПО не запускалось"_s};
    return {okNotDone, u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s};
}

TOutcomeProbe TServiceOutcome::CloseFnProbe(const TStatusInfo &before)
{
    // The drive information is copied into the lambda, so the judgement compares against the state
    // from before the command.
    const TFNInfo fn = before.FNInfo;
    // The drive's state is numbered by the firmware's date.
    return {.KktNum = before.KktNum,
            .StatusMembers = {u"programDate"_s, u"fnInfo.status"_s, u"fnInfo.lastDoc.num"_s},
            .Judge = [fn](const TQZFRZorv740Protocol &client) { return FnClosed(fn, client.StatusInfo().FNInfo); },
            .CheckFirst = u"состояние ФН на странице «Состояние ККТ»"_s};
}

TOutcomeProbe TServiceOutcome::FirmwareProbe(const QString &kktNum, const QString &target, const QByteArray &image)
{
    // Held by a shared pointer so that the separately stored Read and Judge lambdas reach one
    // reading.
    auto reading = std::make_shared<TImageReading>();
    return {.KktNum = kktNum,
            .Read = [target, image, reading](TOutcomeReads &reads) { return ReadImage(reads, target, image, *reading); },
            .Judge = [reading](const TQZFRZorv740Protocol &) { return FirmwareWritten(reading->Present, reading->Same); },
            .CheckFirst = u"версию ПО на странице «Информация о ККТ»: ККТ может перезапускаться 1–2 минуты"_s};
}

/*
 * Decides whether the register took a configuration write whose answer was lost. A probe reads the
 * section back, as a record or as a whole file, and a judge compares that reading with what was
 * written and with what the section held before. The probe's Read and Judge share one read-back
 * buffer, so Read must run first. A match with the write means done, a match with the old values
 * means not done, and anything else stays unknown with no text.
 */
#include "config/ConfigOutcome.h"

#include "config/ParamFields.h"
#include "protocol/ConfigText.h"
#include "protocol/Json.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QBuffer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DoneLine = u"Настройки записаны: прочитанные из ККТ значения совпадают с записанными"_s;
const QString NotDoneLine = u"Настройки не записаны: в ККТ остались прежние значения"_s;

// Only the section counts: the rest of a record is whatever it was.
TConfigParams SectionOf(int section, const TConfigParams &params)
{
    TConfigParams part;
    CopySection(section, params, part);
    return part;
}

// Every member of written is in readBack with the same value; objects
// member by member, anything else whole.
bool Covers(const TJsonValue &written, const TJsonValue &readBack)
{
    // Non-objects (arrays, strings, numbers) must be equal whole. Extra members in readBack never
    // count against it, so {"a":1} is covered by {"a":1,"b":2} but not by {"a":2}.
    if (!written.is_object() || !readBack.is_object())
        return written == readBack;
    for (const auto &[key, value] : written.items()) {
        const auto member = readBack.find(key);
        if (member == readBack.end() || !Covers(value, *member))
            return false;
    }
    return true;
}

} // namespace

TOutcome TConfigOutcome::Written(int section, const TConfigParams &before, const TConfigParams &written,
                                 const TConfigParams &readBack)
{
    const TConfigParams actual = SectionOf(section, readBack);
    // This is checked before the old values, so a write that changed nothing in the section counts
    // as done.
    if (actual == SectionOf(section, written))
        return {okDone, DoneLine};
    if (actual == SectionOf(section, before))
        return {okNotDone, NotDoneLine};
    return {okUnknown, {}};
}

TOutcome TConfigOutcome::FileWritten(const QByteArray &before, const QByteArray &written, const QByteArray &readBack)
{
    const std::optional<TJsonValue> old = TJson::Parse(before);
    const std::optional<TJsonValue> expected = TJson::Parse(written);
    const std::optional<TJsonValue> actual = TJson::Parse(readBack);
    // Any unparsable text, or a read-back that is not a JSON object, leaves the outcome unknown.
    if (!old || !expected || !actual || !actual->is_object())
        return {okUnknown, QString()}; // the probe says what to check
    if (Covers(*expected, *actual))
        return {okDone, DoneLine};
    // Unlike the done test, not done needs the whole file equal to the old one, members the write
    // did not touch included.
    if (*actual == *old)
        return {okNotDone, NotDoneLine};
    return {okUnknown, QString()};
}

TOutcomeProbe TConfigOutcome::FileWriteProbe(const QString &kktNum, int section, const QByteArray &before,
                                             const QByteArray &written)
{
    // Shared by the Read and Judge lambdas, so the judge sees the bytes the read stored.
    auto readBack = std::make_shared<QByteArray>();
    return {.KktNum = kktNum,
            .Read = [section, readBack](TOutcomeReads &reads) {
                return reads.Read(
                    [&](TQZFRZorv740Protocol &client) {
                        // Emptied first, so a repeated read does not append to the bytes of an
                        // earlier one.
                        readBack->clear();
                        QBuffer buffer(readBack.get());
                        buffer.open(QIODevice::WriteOnly);
                        return client.ReadFile(ConfigFilePath(section), &buffer);
                    },
                    {u"Data"_s});
            },
            .Judge = [before, written, readBack](const TQZFRZorv740Protocol &) {
                return FileWritten(before, written, *readBack);
            },
            .CheckFirst = u"значения в ККТ (config export)"_s};
}

TOutcomeProbe TConfigOutcome::WriteProbe(const QString &kktNum, int section, const TConfigParams &before,
                                         const TConfigParams &written)
{
    auto readBack = std::make_shared<TConfigParams>();
    return {.KktNum = kktNum,
            .Read = [section, readBack](TOutcomeReads &reads) {
                return reads.Read([&](TQZFRZorv740Protocol &c) { return c.ReadConfig(section, *readBack); },
                                  {u"Data"_s});
            },
            .Judge = [section, before, written, readBack](const TQZFRZorv740Protocol &) {
                return Written(section, before, written, *readBack);
            },
            .CheckFirst = u"значения в ККТ («Прочитать из ККТ» на этой странице)"_s};
}

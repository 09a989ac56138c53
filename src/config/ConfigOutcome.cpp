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
const QString NotDoneLine = u"Настройки не записаны: в ККТ другие значения, чем записывались"_s;

// Every member of written is in readBack with the same value; objects
// member by member, anything else whole.
bool Covers(const TJsonValue &written, const TJsonValue &readBack)
{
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

TOutcome TConfigOutcome::Written(int section, const TConfigParams &written, const TConfigParams &readBack)
{
    // Only the section counts: the rest of either record is whatever it was.
    TConfigParams expected;
    TConfigParams actual;
    CopySection(section, written, expected);
    CopySection(section, readBack, actual);
    if (expected == actual)
        return {okDone, DoneLine};
    return {okNotDone, NotDoneLine};
}

TOutcome TConfigOutcome::FileWritten(const QByteArray &written, const QByteArray &readBack)
{
    const std::optional<TJsonValue> expected = TJson::Parse(written);
    const std::optional<TJsonValue> actual = TJson::Parse(readBack);
    if (!expected || !actual || !actual->is_object())
        return {okUnknown, QString()}; // the probe says what to check
    return Covers(*expected, *actual) ? TOutcome{okDone, DoneLine} : TOutcome{okNotDone, NotDoneLine};
}

TOutcomeProbe TConfigOutcome::FileWriteProbe(int section, const QByteArray &written)
{
    auto readBack = std::make_shared<QByteArray>();
    return {.Read = [section, readBack](TQZFRZorv740Protocol &client) {
                readBack->clear();
                QBuffer buffer(readBack.get());
                buffer.open(QIODevice::WriteOnly);
                return client.ReadFile(ConfigFilePath(section), &buffer);
            },
            .Judge = [written, readBack](const TQZFRZorv740Protocol &) { return FileWritten(written, *readBack); },
            .CheckFirst = u"значения в ККТ (config export)"_s};
}

TOutcomeProbe TConfigOutcome::WriteProbe(int section, const TConfigParams &written)
{
    auto readBack = std::make_shared<TConfigParams>();
    return {.Read = [section, readBack](TQZFRZorv740Protocol &client) { return client.ReadConfig(section, *readBack); },
            .Judge = [section, written, readBack](const TQZFRZorv740Protocol &) {
                return Written(section, written, *readBack);
            },
            .CheckFirst = u"значения в ККТ («Прочитать из ККТ» на этой странице)"_s};
}

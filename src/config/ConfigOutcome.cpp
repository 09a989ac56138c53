#include "config/ConfigOutcome.h"

#include "config/ParamFields.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

TOutcome TConfigOutcome::Written(int section, const TConfigParams &written, const TConfigParams &readBack)
{
    // Only the section counts: the rest of either record is whatever it was.
    TConfigParams expected;
    TConfigParams actual;
    CopySection(section, written, expected);
    CopySection(section, readBack, actual);
    if (expected == actual)
        return {okDone, u"Настройки записаны: прочитанные из ККТ значения совпадают с записанными"_s};
    return {okNotDone, u"Настройки не записаны: в ККТ другие значения, чем записывались"_s};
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

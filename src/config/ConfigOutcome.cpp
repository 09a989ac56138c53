#include "config/ConfigOutcome.h"

#include "config/ParamFields.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the section counts: the rest of a record is whatever it was.
TConfigParams SectionOf(int section, const TConfigParams &params)
{
    TConfigParams part;
    CopySection(section, params, part);
    return part;
}

} // namespace

TOutcome TConfigOutcome::Written(int section, const TConfigParams &before, const TConfigParams &written,
                                 const TConfigParams &readBack)
{
    const TConfigParams actual = SectionOf(section, readBack);
    if (actual == SectionOf(section, written))
        return {okDone, u"Настройки записаны: прочитанные из ККТ значения совпадают с записанными"_s};
    if (actual == SectionOf(section, before))
        return {okNotDone, u"Настройки не записаны: в ККТ остались прежние значения"_s};
    return {okUnknown, {}};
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

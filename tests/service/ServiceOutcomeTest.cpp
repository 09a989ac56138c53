#include "service/ServiceOutcome.h"
#include "shell/ClockOutcome.h"

#include "support/OutcomeCases.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ServiceOutcomeTest, DriveClockAndFirmwareImage)
{
    TFNInfo postFiscal;
    postFiscal.Status = fsPostFiscalMode;
    postFiscal.LastDoc_Num = 1288;
    TFNInfo fiscal;
    fiscal.Status = fsFiscalMode;
    const QDateTime sent(QDate(2030, 5, 6), QTime(7, 8, 9));
    const TFileInfoArray files = {{u"file"_s, 1000, u"740RU300.bin"_s}};

    const TOutcomeCase cases[] = {
        {"drive closed", TServiceOutcome::FnClosed(postFiscal), okDone, u"ФН закрыт: ФД № 1288"_s},
        {"drive still fiscal", TServiceOutcome::FnClosed(fiscal), okNotDone,
         u"ФН не закрыт: он остаётся в фискальном режиме"_s},
        {"drive state unknown", TServiceOutcome::FnClosed({}), okUnknown, {}},
        // Sent at 07:08:09, read 20 s later: the clock went on from the time sent.
        {"clock set", TClockOutcome::ClockSet(sent, 20, sent.addSecs(21)), okDone,
         u"Дата/время установлены: в ККТ 06.05.2030 07:08:30"_s},
        {"clock kept", TClockOutcome::ClockSet(sent, 20, sent.addDays(-1000)), okNotDone,
         u"Дата/время не установлены: в ККТ 10.08.2027 07:08:09"_s},
        {"image whole", TServiceOutcome::FirmwareWritten(u"740ru300.BIN"_s, 1000, files), okDone,
         u"Файл прошивки записан в ККТ полностью, но обновление ПО не запускалось"_s},
        {"image cut short", TServiceOutcome::FirmwareWritten(u"740RU300.bin"_s, 2000, files), okNotDone,
         u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s},
    };
    ExpectOutcomes(cases);
}

} // namespace

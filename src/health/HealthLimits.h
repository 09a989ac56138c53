#pragma once

#include "common/ByName.h"
#include "settings/SettingKeys.h"

class TSettings;

// The thresholds of the register check; the defaults are the settings'.
// A warning or an error starts at the limit as the finding names it
// ("не больше", "с возраста", "дольше").
struct THealthLimits
{
    TByName ByName = TByName();
    int FnExpiryWarnDays = SettingKeys::HealthFnExpiryWarnDays.Default;   // days left ≤ this: внимание
    int FnExpiryErrorDays = SettingKeys::HealthFnExpiryErrorDays.Default; // days left ≤ this: ошибка
    int UnsentWarnDays = SettingKeys::HealthUnsentWarnDays.Default;       // oldest unsent ≥ this: внимание
    int UnsentErrorDays = SettingKeys::HealthUnsentErrorDays.Default;     // oldest unsent ≥ this: ошибка
    int ShiftWarnHours = SettingKeys::HealthShiftWarnHours.Default;       // open longer: внимание
    int ShiftErrorHours = SettingKeys::HealthShiftErrorHours.Default;     // open longer: ошибка
    int ClockWarnSecs = SettingKeys::HealthClockWarnSecs.Default;         // off by more: внимание
    int ClockErrorSecs = SettingKeys::HealthClockErrorSecs.Default;       // off by more: ошибка

    static THealthLimits Load(const TSettings &settings);
};

/*
 * Load reads all eight thresholds from their settings keys, one field per key; a THealthLimits
 * built without Load keeps the keys' defaults instead.
 */
#include "health/HealthLimits.h"

#include "settings/Settings.h"

THealthLimits THealthLimits::Load(const TSettings &settings)
{
    namespace K = SettingKeys;
    return {
        .FnExpiryWarnDays = settings.Read(K::HealthFnExpiryWarnDays),
        .FnExpiryErrorDays = settings.Read(K::HealthFnExpiryErrorDays),
        .UnsentWarnDays = settings.Read(K::HealthUnsentWarnDays),
        .UnsentErrorDays = settings.Read(K::HealthUnsentErrorDays),
        .ShiftWarnHours = settings.Read(K::HealthShiftWarnHours),
        .ShiftErrorHours = settings.Read(K::HealthShiftErrorHours),
        .ClockWarnSecs = settings.Read(K::HealthClockWarnSecs),
        .ClockErrorSecs = settings.Read(K::HealthClockErrorSecs),
    };
}

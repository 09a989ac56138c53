/*
 * Lists the health-check thresholds for the settings dialog, each with its integer setting key,
 * caption and maximum, built once on first call and returned by reference.
 */
#include "settings/HealthLimitKeys.h"

using namespace Qt::Literals::StringLiterals;

const QList<THealthLimitKey> &HealthLimitKeys()
{
    namespace K = SettingKeys;
    // Warning and error limits share a maximum except for shift hours, where the error limit may
    // reach 240 against 24 for the warning. ByName is left default in every entry.
    static const QList<THealthLimitKey> keys = {
        {.Key = &K::HealthFnExpiryWarnDays,
         .Caption = u"Срок ФН: внимание, если осталось не больше, дн."_s, .Maximum = 365},
        {.Key = &K::HealthFnExpiryErrorDays,
         .Caption = u"Срок ФН: ошибка, если осталось не больше, дн."_s, .Maximum = 365},
        {.Key = &K::HealthUnsentWarnDays,
         .Caption = u"Неотправленные: внимание с возраста, дн."_s, .Maximum = 30},
        {.Key = &K::HealthUnsentErrorDays,
         .Caption = u"Неотправленные: ошибка с возраста, дн."_s, .Maximum = 30},
        {.Key = &K::HealthShiftWarnHours,
         .Caption = u"Смена: внимание, если открыта дольше, ч"_s, .Maximum = 24},
        {.Key = &K::HealthShiftErrorHours,
         .Caption = u"Смена: ошибка, если открыта дольше, ч"_s, .Maximum = 240},
        {.Key = &K::HealthClockWarnSecs,
         .Caption = u"Часы: внимание при расхождении больше, сек."_s, .Maximum = 86400},
        {.Key = &K::HealthClockErrorSecs,
         .Caption = u"Часы: ошибка при расхождении больше, сек."_s, .Maximum = 86400},
    };
    return keys;
}

#include "settings/HealthLimitKeys.h"

using namespace Qt::Literals::StringLiterals;

const QList<THealthLimitKey> &HealthLimitKeys()
{
    namespace K = SettingKeys;
    static const QList<THealthLimitKey> keys = {
        {&K::HealthFnExpiryWarnDays, u"Срок ФН: внимание, если осталось не больше, дн."_s, 365},
        {&K::HealthFnExpiryErrorDays, u"Срок ФН: ошибка, если осталось не больше, дн."_s, 365},
        {&K::HealthUnsentWarnDays, u"Неотправленные: внимание с возраста, дн."_s, 30},
        {&K::HealthUnsentErrorDays, u"Неотправленные: ошибка с возраста, дн."_s, 30},
        {&K::HealthShiftWarnHours, u"Смена: внимание, если открыта дольше, ч"_s, 24},
        {&K::HealthShiftErrorHours, u"Смена: ошибка, если открыта дольше, ч"_s, 240},
        {&K::HealthClockWarnSecs, u"Часы: внимание при расхождении больше, сек."_s, 86400},
        {&K::HealthClockErrorSecs, u"Часы: ошибка при расхождении больше, сек."_s, 86400},
    };
    return keys;
}

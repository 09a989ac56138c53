/*
 * Normalises and validates a register entry for the use it is put to, reporting the first missing
 * or wrong field.
 */
#include "settings/KktEntryCheck.h"

#include "common/CommonHelper.h"

using namespace Qt::Literals::StringLiterals;

void TKktEntryCheck::Trim(TKktEntry &entry, TKktEntryUse use)
{
    // The name is trimmed, and later required, only when an entry is accepted; the other fields
    // are trimmed for every use.
    if (use == euAccept)
        entry.Name = entry.Name.trimmed();
    entry.IP = entry.IP.trimmed();
    entry.ConnPass = entry.ConnPass.trimmed();
    entry.Login = entry.Login.trimmed();
    entry.Pass = entry.Pass.trimmed();
}

// Fields are tested in a fixed order and only the first fault is returned.
std::optional<TKktEntryFault> TKktEntryCheck::Check(const TKktEntry &entry, TKktEntryUse use)
{
    if (use == euAccept && entry.Name.isEmpty())
        return TKktEntryFault{kfName, u"Не указано наименование ККТ"_s};
    if (entry.IP.isEmpty())
        return TKktEntryFault{kfIP, u"Не указан IP адрес"_s};
    // IP syntax is checked only for a search, and the port only outside one, where zero means none
    // was given.
    if (use == euSearch && !TCommonHelper::CheckIP(entry.IP))
        return TKktEntryFault{kfIP, u"Указан некорректный IP адрес"_s};
    if (use != euSearch && entry.Port == 0)
        return TKktEntryFault{kfPort, u"Не указан порт"_s};
    if (entry.ConnPass.isEmpty())
        return TKktEntryFault{kfConnPass, u"Не указан пароль на связь"_s};
    if (entry.Login.isEmpty())
        return TKktEntryFault{kfLogin, u"Не указан логин пользователя"_s};
    if (entry.Pass.isEmpty())
        return TKktEntryFault{kfPass, u"Не указан пароль пользователя"_s};
    return std::nullopt;
}

/*
 * Checks a registration page against a fixed list of rules and returns the first rule it breaks,
 * with the field to focus, or none when every rule holds. Every condition in the table is
 * evaluated up front, but only the first one that holds is reported. So the order of the rows is
 * the order in which the user meets the problems.
 */
#include "fiscal/RegValidation.h"

#include "common/CommonHelper.h"

using namespace Qt::Literals::StringLiterals;

std::optional<TRegFailure> TRegValidation::Validate(const TRegPageData &page, TRegOperType operType)
{
    const bool online = !page.KktMode.Offline;
    const TKKTRegistrationTaxSystems &tax = page.TaxSystems;
    // Each row pairs a condition with its failure. The third member of a failure is set only for
    // malformed INNs, so that field's text is selected and the user can type over it.
    const struct
    {
        bool Failed;
        TRegFailure Failure;
    } checks[] = {
        {operType == rotReregistration && page.CheckedReasons.isEmpty(),
         {u"Не указана причина перерегистрации"_s, rfReasons}},
        {page.CashierName.isEmpty(), {u"Не указано имя кассира"_s, rfCashierName}},
        {!page.CashierInn.isEmpty() && !TCommonHelper::CheckINN(page.CashierInn),
         {u"Указан некорректный ИНН кассира"_s, rfCashierInn, true}},
        {page.RegNum.isEmpty(), {u"Не указан регистрационный номер ККТ"_s, rfRegNum}},
        {page.OwnerName.isEmpty(), {u"Не указано наименование пользователя ККТ"_s, rfOwnerName}},
        {page.OwnerInn.isEmpty(), {u"Не указан ИНН пользователя ККТ"_s, rfOwnerInn}},
        {!TCommonHelper::CheckINN(page.OwnerInn), {u"Указан некорректный ИНН пользователя ККТ"_s, rfOwnerInn, true}},
        {page.Address.isEmpty(), {u"Не указан адрес расчетов"_s, rfAddress}},
        {page.Location.isEmpty(), {u"Не указано место расчетов"_s, rfLocation}},
        {page.KktMode.AutomatMode && page.AutomatNum.isEmpty(),
         {u"Если установлен \"Автоматический режим\" необходимо указать номер автомата"_s, rfAutomatNum}},
        {online && page.OfdName.isEmpty(), {u"Не указано наименование ОФД"_s, rfOfdName}},
        {online && page.OfdInn.isEmpty(), {u"Не указан ИНН ОФД"_s, rfOfdInn}},
        {online && (!TCommonHelper::CheckINN(page.OfdInn) || page.OfdInn == u"000000000000"_s),
         {u"Указан некорректный ИНН ОФД"_s, rfOfdInn, true}},
        {!(tax.OSN || tax.USN_D || tax.USN_DR || tax.ESHN || tax.PSN),
         {u"Не указана система налогообложения"_s, rfOsn}},
        {online && page.SiteFns.isEmpty(), {u"Не указан адрес сайта ФНС"_s, rfSiteFns}},
        {online && page.SenderEmail.isEmpty(), {u"Не указан E-mail отправителя"_s, rfSenderEmail}},
    };
    // The empty-owner-INN row comes before the CheckINN row, so an empty INN gets the "not
    // specified" message rather than the "incorrect" one. The cashier's INN is checked only when
    // it is filled in.
    for (const auto &check : checks)
        if (check.Failed)
            return check.Failure;
    return std::nullopt;
}

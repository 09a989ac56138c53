/*
 * Gives the texts and button layout of the fiscal-drive reports page: the entry list, the buttons
 * each entry shows, the document dialog's fields and hint, and the memo headings and dialog titles
 * built from counts read from the register. Each function only builds values from its arguments,
 * and none keeps state.
 */
#include "fiscal/FnReportRules.h"

using namespace Qt::Literals::StringLiterals;

QStringList FnReportEntries()
{
    // The list order must match TFnReportEntry, because FnReportButtons takes the list index as
    // the entry.
    return {u"Отчет о регистрации ККТ"_s, u"Отчет о текущем состоянии расчетов"_s, u"Документ по номеру ФД"_s,
            u"Ведомость показаний (X-отчет)"_s, u"Отчет для ЦРПТ"_s};
}

TFnReportButtons FnReportButtons(int entry)
{
    // For example, index 2 (freFiscalDocument) gets the document captions and the copy button. An
    // index outside the enum gets empty captions, hiding every button.
    switch (entry) {
    case freRegistration:
    case freSettlements:
    case freXReport:
        return {.Request = u"Запрос отчета"_s, .Print = u"Печать отчета"_s};
    case freFiscalDocument:
        return {.Request = u"Запрос документа"_s, .Print = u"Печать документа"_s, .Copy = true};
    case freCrpt:
        // The CRPT entry shows no request or print button, only the report folder's buttons.
        return {.Crpt = true};
    default:
        return {};
    }
}

QStringList XReportTypes()
{
    return {u"Отчёт по текущей смене из ФН"_s, u"Отчёт по регистрам ФН"_s};
}

TFdDialogFields FdDialogFields(int fdCount)
{
    // Zero or a negative count gives a read-only field titled "(0)" with Maximum 0.
    if (fdCount <= 0)
        return {.Title = u"Номер  (0)"_s, .ReadOnly = true};
    // For example, fdCount 12 gives the title "(1..12)", Maximum 12 and RangeMinimum 1, and Value
    // stays 0.
    return {.Title = u"Номер  (1.."_s + QString::number(fdCount) + u")"_s, .Maximum = fdCount, .RangeMinimum = 1};
}

QString FdDialogHint(int mode, int fdCount)
{
    // Mode 0 gets the hint about number 0, whatever the count.
    if (mode == 0)
        return u"0 - последний документ"_s;
    return fdCount > 0 ? u"Всего документов: "_s + QString::number(fdCount) : u"Нет документов"_s;
}

QString RegistrationReportHeading(int regNum, bool print)
{
    const QString verb = print ? u"Печать"_s : u"Запрос"_s;
    // Registration number 0 stands for the current registration.
    if (regNum == 0)
        return verb + u" отчета о текущей регистрации ..."_s;
    return u"Номер регистрации: "_s + QString::number(regNum) + u"\n\n"_s + verb + u" отчета о регистрации ..."_s;
}

QString DocumentHeading(int fdNum, bool copy, bool print)
{
    // Without print the action is a request, whether or not copy is set.
    const QString action = !print ? u"Запрос"_s : copy ? u"Печать копии"_s : u"Печать"_s;
    if (fdNum == 0)
        return action + u" последнего документа ..."_s;
    return u"Номер ФД: "_s + QString::number(fdNum) + u"\n\n"_s + action + u" документа ..."_s;
}

QString RegistrationNumberTitle(int registrationCount)
{
    const QString title = u"Введите номер регистрации"_s;
    // Only a positive count adds the range to the title. The FD title uses two spaces before it.
    return registrationCount > 0 ? title + u" (1 - "_s + QString::number(registrationCount) + u")"_s : title;
}

QString FdNumberTitle(int lastDocNum)
{
    const QString title = u"Введите номер ФД"_s;
    return lastDocNum > 0 ? title + u"  (1 - "_s + QString::number(lastDocNum) + u")"_s : title;
}

#include "config/ui/ConfigPages.h"

#include "config/ui/ParamsPage.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

TPageFrame *NewEmptyPage(int tag, const QString &name, const QString &header)
{
    auto *page = new TPageFrame(tag, header);
    page->setObjectName(name);
    page->Body()->addStretch(1);
    return page;
}

} // namespace

QList<TPageFrame *> CreateConfigPages(TShell &shell)
{
    return {new TParamsPage(shell),
            NewEmptyPage(ptParamsOptions, u"Page_Params_Options"_s, u"Параметры ККТ - Опции"_s),
            NewEmptyPage(ptParamsHeaders, u"Page_Params_Headers"_s, u"Параметры ККТ - Параметры чека"_s),
            NewEmptyPage(ptParamsUsers, u"Page_Params_Users"_s, u"Параметры ККТ - Пользователи"_s),
            NewEmptyPage(ptParamsNet, u"Page_Params_Net"_s, u"Параметры ККТ - Сетевые интерфейсы"_s),
            NewEmptyPage(ptParamsProt, u"Page_Params_Prot"_s, u"Параметры ККТ - Сетевые протоколы"_s),
            NewEmptyPage(ptParamsOfd, u"Page_Params_Ofd"_s, u"Параметры ККТ - Серверы"_s)};
}

#include "service/ui/ServicePages.h"

#include "service/ui/ServicePage.h"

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

QList<TPageFrame *> CreateServicePages(TShell &shell)
{
    return {NewEmptyPage(ptFnService, u"Page_FnService"_s, u"Сервис ФН"_s), new TServicePage(shell),
            NewEmptyPage(ptOther, u"Page_Other"_s, u"Прочее"_s),
            NewEmptyPage(ptCloseFn, u"Page_CloseFn"_s, u"Сервис ФН - Закрытие ФН"_s)};
}

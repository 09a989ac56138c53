/*
 * Builds the parameters hub as a column of link labels. Activating a label asks the shell to
 * select that label's page tag.
 */
#include "config/ui/ParamsPage.h"

#include "shell/ui/Shell.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TParamsPage::TParamsPage(TShell &shell) : TPageFrame(ptParams, u"Параметры ККТ"_s)
{
    setObjectName(u"Page_Params"_s);
    const struct
    {
        QString Name;
        QString Caption;
        int Tag;
    } links[] = {
        {u"OptionsLinkLabel"_s, u"Опции"_s, ptParamsOptions},
        {u"HeadersLinkLabel"_s, u"Параметры чека"_s, ptParamsHeaders},
        {u"UsersLinkLabel"_s, u"Пользователи ККТ"_s, ptParamsUsers},
        {u"NetLinkLabel"_s, u"Сетевые интерфейсы"_s, ptParamsNet},
        {u"ProtLinkLabel"_s, u"Сетевые протоколы"_s, ptParamsProt},
        {u"OfdLinkLabel"_s, u"Серверы"_s, ptParamsOfd},
    };
    for (const auto &link : links) {
        // The "#" target only makes the text a link; where the click goes is decided by the tag
        // captured below.
        auto *label = new QLabel(u"<a href=\"#\">"_s + link.Caption + u"</a>"_s, this);
        label->setObjectName(link.Name);
        label->setMinimumHeight(26);
        // The tag is copied into the lambda. The shell is captured by reference, so it must
        // outlive this page.
        const int tag = link.Tag;
        connect(label, &QLabel::linkActivated, this, [&shell, tag] { shell.SelectPage(tag); });
        Body()->addWidget(label);
    }
    Body()->addStretch(1);
}

#include "fiscal/ui/RegPage.h"

#include "app/shell/Shell.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TRegPage::TRegPage(TShell &shell)
    : TPageFrame(ptReg, u"Регистрация ККТ"_s), FShell(shell), FRegFactNumLabel(new QLabel(u"ЗН ККТ:  "_s, this))
{
    setObjectName(u"Page_Reg"_s);
    FRegFactNumLabel->setObjectName(u"RegFactNumLabel"_s);
    Body()->addWidget(FRegFactNumLabel);
    Body()->addStretch(1);
}

void TRegPage::ResetPage()
{
    FKKtRegInfo.Clear();
    FKKtRegInfo.CashierName = FShell.CashierName();
    FKKtRegInfo.CashierInn = FShell.CashierInn();
}

void TRegPage::KktNumChanged(const QString &kktNum)
{
    FKKtRegInfo.KktNum = kktNum;
    FRegFactNumLabel->setText(u"ЗН ККТ:  "_s + kktNum);
}

/*
 * Builds two service pages. The first links to the close page and runs the debug-drive reset after
 * a confirmation. The second closes the fiscal drive: it trims its fields, opens one operation to
 * read the status and apply the refusal rules, asks for confirmation, then opens a second
 * operation with a long read timeout to send CloseFN. The status read first is passed to
 * CloseFnProbe, so a lost answer can still be judged. On success the report built from the closing
 * document is shown both in the label and in a message.
 */
#include "service/ui/FnServicePages.h"

#include "common/widgets/FieldLabels.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "service/FnServiceChecks.h"
#include "service/ServiceOutcome.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Closing the drive and the debug reset take the register a while.
constexpr int LongCommandReadTimeoutMs = 15000;

// Writes the trimmed text back, so the checks and the command use what the field shows.
void TrimField(QLineEdit *edit)
{
    edit->setText(edit->text().trimmed());
}

} // namespace

TFnServicePage::TFnServicePage(TShell &shell)
    : TPageFrame(ptFnService, u"Сервис ФН"_s), FShell(shell),
      FCloseFnLinkButton(NewPageButton(u"CloseFnLinkButton"_s, u"Закрытие ФН"_s)),
      FResetDebugFnButton(NewPageButton(u"ResetDebugFnButton"_s, u"Сброс отладочного ФН (МГМ)"_s))
{
    setObjectName(u"Page_FnService"_s);
    // Each button sits on its own row, with a stretch that keeps it at the left.
    for (QPushButton *button : {FCloseFnLinkButton, FResetDebugFnButton}) {
        button->setMinimumWidth(260);
        auto *row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        Body()->addLayout(row);
    }
    Body()->addStretch(1);
    connect(FCloseFnLinkButton, &QPushButton::clicked, this, [this] { CloseFnLinkButtonClick(); });
    connect(FResetDebugFnButton, &QPushButton::clicked, this, [this] { ResetDebugFnButtonClick(); });
}

void TFnServicePage::CloseFnLinkButtonClick()
{
    FShell.ShowPageByTag(ptCloseFn);
}

void TFnServicePage::ResetDebugFnButtonClick()
{
    // Anything but OK ends here without contacting the register.
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Выполнить сброс отладочного ФН (МГМ)?"_s, miQuestion,
                                       dbOkCancel) != daOk)
        return;
    // The success message appears only when the reset returned true; a failure gives no success
    // text.
    if (RunResetDebugFn())
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s,
                                               u"Сброс отладочного ФН выполнен.\r\nККТ будет перезагружена."_s,
                                               miInformation);
}

bool TFnServicePage::RunResetDebugFn()
{
    TOperationSpec spec{.Activity = u"Сброс отладочного ФН"_s, .PauseFirst = false};
    // The reset can take the register up to 15 s to answer, longer than an ordinary exchange.
    spec.ReadTimeout = LongCommandReadTimeoutMs;
    TOperation op(FShell, spec);
    // Run is reached only when Open succeeded.
    return op.Open() && op.Run([](TQZFRZorv740Protocol &client) { return client.ResetDebugFN(TSessionEnd::Close); });
}

TCloseFnPage::TCloseFnPage(TShell &shell)
    : TPageFrame(ptCloseFn, u"Сервис ФН - Закрытие ФН"_s), FShell(shell), FCloseFnCashierNameEdit(new QLineEdit),
      FCloseFnCashierInnEdit(new QLineEdit), FCloseFnAddressEdit(new QLineEdit), FCloseFnLocationEdit(new QLineEdit),
      FCloseFnButton(NewPageButton(u"CloseFnButton"_s, u"Закрыть ФН"_s)), FCloseFnResultLabel(new QLabel)
{
    setObjectName(u"Page_CloseFn"_s);
    struct TRow
    {
        QString Label;
        QString Tag;
        QLineEdit *Edit;
        QString Name;
    };
    // Each row's tag text is both the grey hint under the field and the field's accessible
    // description.
    const QList<TRow> rows = {
        {u"Кассир"_s, u"<1021>"_s, FCloseFnCashierNameEdit, u"CloseFnCashierNameEdit"_s},
        {u"ИНН кассира"_s, u"<1203>"_s, FCloseFnCashierInnEdit, u"CloseFnCashierInnEdit"_s},
        {u"Адрес расчетов"_s, u"<1009> Если не указано, будут использованы данные из регистрации"_s,
         FCloseFnAddressEdit, u"CloseFnAddressEdit"_s},
        {u"Место расчетов"_s, u"<1187> Если не указано, будут использованы данные из регистрации"_s,
         FCloseFnLocationEdit, u"CloseFnLocationEdit"_s},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < rows.size(); ++i) {
        const TRow &row = rows[i];
        row.Edit->setObjectName(row.Name);
        grid->addWidget(NewFieldLabel(row.Label, row.Edit), 2 * i, 0);
        row.Edit->setAccessibleDescription(row.Tag);
        grid->addWidget(row.Edit, 2 * i, 1);
        auto *tag = new QLabel(row.Tag);
        tag->setEnabled(false);
        tag->setWordWrap(true);
        grid->addWidget(tag, 2 * i + 1, 1);
    }
    Body()->addLayout(grid);

    auto *warning = new QLabel(
        u"Внимание! Операция закрытия фискального накопителя является необратимой. После выполнения данной операции "
        u"статус ФН сменится на «Чтение данных из Архива ФН». Выполнение любых кассовых операций на ККТ будет "
        u"невозможно."_s);
    warning->setObjectName(u"CloseFnWarningLabel"_s);
    warning->setWordWrap(true);
    QPalette warningColours = warning->palette();
    // The colour is taken from WarningTextColor with the label's own palette, so the text stands
    // out from ordinary labels.
    warningColours.setColor(QPalette::WindowText, WarningTextColor(warningColours));
    warning->setPalette(warningColours);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    Body()->addSpacing(12);
    Body()->addWidget(warning);
    Body()->addSpacing(12);
    FCloseFnButton->setMinimumWidth(160);
    auto *row = new QHBoxLayout;
    row->addWidget(FCloseFnButton);
    row->addStretch(1);
    Body()->addLayout(row);
    FCloseFnResultLabel->setObjectName(u"CloseFnResultLabel"_s);
    FCloseFnResultLabel->setWordWrap(true);
    // Selectable, so the closing report can be copied.
    FCloseFnResultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Body()->addSpacing(12);
    Body()->addWidget(FCloseFnResultLabel);
    Body()->addStretch(1);
    connect(FCloseFnButton, &QPushButton::clicked, this, [this] { CloseFnButtonClick(); });
}

void TCloseFnPage::ResetPage()
{
    // The cashier fields start from the shell's cashier; address and place start empty, and the
    // last result is cleared.
    FCloseFnCashierNameEdit->setText(FShell.CashierName());
    FCloseFnCashierInnEdit->setText(FShell.CashierInn());
    FCloseFnAddressEdit->clear();
    FCloseFnLocationEdit->clear();
    FCloseFnResultLabel->clear();
}

void TCloseFnPage::CloseFnButtonClick()
{
    // Trimmed before the checks, so a name of spaces only counts as empty.
    for (QLineEdit *edit : {FCloseFnCashierNameEdit, FCloseFnCashierInnEdit, FCloseFnAddressEdit, FCloseFnLocationEdit})
        TrimField(edit);
    TStatusInfo before;
    // Also fills before, which the probe needs if the closing answer is lost.
    if (!CheckBeforeClose(before))
        return;
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Выполнить закрытие фискального накопителя?"_s,
                                       miQuestion, dbOkCancel) != daOk)
        return;

    TOperationSpec spec{.PauseFirst = false};
    // Closing the drive can take up to 15 s to answer.
    spec.ReadTimeout = LongCommandReadTimeoutMs;
    spec.Headlines = false;
    TOperation op(FShell, spec);
    if (!op.Open())
        return;
    FShell.SetActivity(u"Закрытие ФН ..."_s);
    // Read from the fields after trimming, so the command gets the same values that were checked.
    const TCashierInfo cashier{FCloseFnCashierNameEdit->text(), FCloseFnCashierInnEdit->text()};
    const QString address = FCloseFnAddressEdit->text();
    const QString location = FCloseFnLocationEdit->text();
    // Given CloseFnProbe(before), the operation can judge the outcome from the document number and
    // drive state when the answer does not arrive; any failure leaves the result label unchanged.
    if (!op.Run(
            [&](TQZFRZorv740Protocol &client) {
                return client.CloseFN(cashier, address, location, TSessionEnd::Close);
            },
            TFailureHeadline::Link, TServiceOutcome::CloseFnProbe(before)))
        return;
    // Taken from the client after the command, from the closing document it reports.
    const QString result = TFnServiceChecks::CloseFnResult(op.Client().FiscalDocInfo());
    FCloseFnResultLabel->setText(result);
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, result, miInformation);
}

bool TCloseFnPage::CheckBeforeClose(TStatusInfo &status)
{
    {
        // Scoped, so the status operation ends before the question is asked and before the closing
        // opens its own operation.
        TOperation op(FShell, {.PauseFirst = false});
        if (!op.Open()
            || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Close); }))
            return false;
        status = op.Client().StatusInfo();
        // The number of the register just read is shown even when closing is then refused.
        FShell.ShowKktNum(status.KktNum);
    }
    const TFnServiceChecks::TRefusal refusal = TFnServiceChecks::CloseFnRefusal(
        status, FCloseFnCashierNameEdit->text(), FCloseFnCashierInnEdit->text());
    // An empty refusal text means every rule passed.
    if (refusal.Text.isEmpty())
        return true;
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, refusal.Text, miError);
    // Focus goes to the field the refusal names; the INN field also gets its text selected for
    // retyping.
    if (refusal.Field == TFnServiceChecks::fCashierName)
        FCloseFnCashierNameEdit->setFocus();
    if (refusal.Field == TFnServiceChecks::fCashierInn) {
        FCloseFnCashierInnEdit->selectAll();
        FCloseFnCashierInnEdit->setFocus();
    }
    return false;
}

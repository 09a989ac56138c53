/*
 * Builds the servers page as three stacked group boxes, one each for the OFD, OISM and OKP
 * servers, in that order. Each box holds the base page's URL, port and timeout fields and a
 * connection-check button. The spec reads the csOFD section and writes it back in a single step.
 * PrepareWrite trims the URLs, puts them back on screen and turns any warning into focus plus
 * confirmation text. CheckConnect validates the on-screen values of one server, locks the
 * navigation tree and that server's button, and asks the register to reach the server.
 */
#include "config/ui/OfdPage.h"

#include "common/widgets/FieldLabels.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace OfdParams;

namespace {

// The timeout field is in seconds and the client's read timeout is in milliseconds, so a 30 s
// field gives 30000.
constexpr int MillisecondsPerSecond = 1000;

TConfigPageSpec Spec()
{
    return {.Tag = ptParamsOfd, .Name = u"Page_Params_Ofd"_s, .Header = u"Параметры ККТ - Серверы"_s,
            .ButtonPrefix = u"ParamOfd"_s, .ReadSections = {csOFD}, .WriteSteps = {{csOFD}}, .Fields = Fields(),
            .DefaultQuestion = u"Установить по умолчанию параметры серверов?"_s,
            .SuccessText = u"Параметры серверов успешно записаны."_s};
}

} // namespace

TOfdPage::TOfdPage(TShell &shell) : TConfigPage(shell, Spec())
{
    // One entry per server drives the loop below: caption, check-button name and the click handler
    // bound to that server.
    const struct
    {
        TServer Server;
        QString Caption;
        QString CheckName;
        void (TOfdPage::*Click)();
    } groups[] = {
        {svOfd, u"Параметры сервера ОФД"_s, u"CheckConnectOfdButton"_s, &TOfdPage::CheckConnectOfdButtonClick},
        {svOism, u"Параметры сервера ОИСМ"_s, u"CheckConnectOismButton"_s, &TOfdPage::CheckConnectOismButtonClick},
        {svOkp, u"Параметры сервера ОКП"_s, u"CheckConnectOkpButton"_s, &TOfdPage::CheckConnectOkpButtonClick},
    };
    for (const auto &group : groups) {
        auto *box = new QGroupBox(group.Caption, this);
        auto *grid = new QGridLayout(box);
        const QList<std::pair<QString, QWidget *>> fields = {{u"URL"_s, Field(UrlField(group.Server))},
                                                             {u"Порт"_s, Field(PortField(group.Server))},
                                                             {u"Таймаут, сек."_s, Field(TimeoutField(group.Server))}};
        // Each field takes its own column, with its caption in row 0 and the control in row 1, so
        // the check button goes beside them in row 1, column 3.
        for (int column = 0; column < fields.size(); ++column) {
            const auto &[caption, field] = fields[column];
            grid->addWidget(NewFieldLabel(caption, field, box), 0, column);
            grid->addWidget(field, 1, column);
            NameInGroup(field, group.Caption, caption);
        }
        QPushButton *check = NewPageButton(group.CheckName, u"Проверить связь"_s);
        NameInGroup(check, group.Caption, check->text());
        grid->addWidget(check, 1, 3);
        // The URL column takes all spare width, while the port and timeout columns keep at least
        // 80 and 90 pixels.
        grid->setColumnStretch(0, 1);
        grid->setColumnMinimumWidth(1, 80);
        grid->setColumnMinimumWidth(2, 90);
        // Stored under the server's value so that SetLocked and CheckConnect can reach the button
        // of any one server.
        FCheckButtons[group.Server] = check;
        connect(check, &QPushButton::clicked, this, group.Click);
        Body()->addWidget(box);
    }
    Body()->addStretch(1);
    connect(ReadButton(), &QPushButton::clicked, this, &TOfdPage::ParamOfdReadButtonClick);
    connect(WriteButton(), &QPushButton::clicked, this, &TOfdPage::ParamOfdWriteButtonClick);
    connect(DefaultButton(), &QPushButton::clicked, this, &TOfdPage::ParamOfdDefaultButtonClick);
    AddPageButtons();
}

void TOfdPage::SetLocked(bool locked)
{
    // Only the three check buttons are toggled here; they are enabled exactly when the page is
    // unlocked.
    for (QPushButton *button : FCheckButtons)
        button->setEnabled(!locked);
}

void TOfdPage::ShowDefaults()
{
    ShowValues(Defaults());
}

std::optional<QString> TOfdPage::PrepareWrite()
{
    // The trimmed URLs are shown again, so the screen matches what will be written. A warning does
    // not stop the write: it focuses its field and is handed to ConfirmText.
    const TParamValues values = TrimUrls(Values());
    ShowValues(values);
    const std::optional<TParamIssue> warning = WriteWarning(values);
    if (warning)
        FocusField(warning->Field);
    return ConfirmText(warning);
}

void TOfdPage::CheckConnect(TServer server)
{
    // The check uses the values on screen, not the last record read, so unsaved edits are tested.
    // A refusal is shown by Refuse and ends the check.
    const TParamValues values = Values();
    if (Refuse(CheckConnectRefusal(values, server)))
        return;
    const QString url = values.value(UrlField(server)).toString();
    const int port = values.value(PortField(server)).toInt();
    const int timeout = values.value(TimeoutField(server)).toInt();
    // Only the navigation tree and this server's button are locked while the check runs. If the
    // operation cannot open, the method returns without a message of its own.
    TOperation op(Shell(), {.LockSet = {Shell().NavTree(), FCheckButtons[server]}, .Activity = u"Проверка связи"_s});
    if (!op.Open())
        return;
    op.Client().SetReadTimeoutConstant(timeout * MillisecondsPerSecond);
    // The register's own refusal comes without the headline; no answer at
    // all (code -1) with it.
    const bool reached
        = Shell().Services().Waiter->Run([&] { return op.Client().CheckConnectURL(url, port, TSessionEnd::Close); });
    // The error reads "(code) message". For example, code -1 with message M becomes "Ошибка связи
    // с ККТ", a blank line, then "(-1) M".
    if (!reached) {
        const int code = op.Client().ErrorCode();
        const QString error = u"("_s + QString::number(code) + u") "_s + op.Client().ErrorMessage();
        Shell().Services().Dialogs->ShowMessage(
            u"Информация"_s, code == -1 ? u"Ошибка связи с ККТ\r\n\r\n"_s + error : error, miError);
        return;
    }
    Shell().Services().Dialogs->ShowMessage(u"Информация"_s, u"Связь установлена"_s, miInformation);
}

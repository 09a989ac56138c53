/*
 * Builds the network protocols page: a row of three boxes for TCP, WebSocket and HTTP, then a box
 * for the connection password with a show-password button. Each box finds its controls by prefix
 * plus suffix; for example, "ParamTcp" and "PortSpin" give "ParamTcpPortSpin". ShowDefaults takes
 * the default connection password from a stored secret setting. PrepareWrite trims that password
 * and shows it again before asking WriteRefusal.
 */
#include "config/ui/ProtPage.h"

#include "common/widgets/FieldLabels.h"
#include "config/ProtParams.h"
#include "config/ui/ParamWidgets.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace ProtParams;

namespace {

TConfigPageSpec Spec()
{
    return {.Tag = ptParamsProt, .Name = u"Page_Params_Prot"_s, .Header = u"Параметры ККТ - Сетевые протоколы"_s,
            .ButtonPrefix = u"ParamProt"_s, .ReadSections = {csServers}, .WriteSteps = {{csServers}},
            .Fields = Fields(), .DefaultQuestion = u"Установить по умолчанию параметры сетевых протоколов?"_s,
            .SuccessText = u"Параметры сетевых протоколов успешно записаны."_s};
}

} // namespace

TProtPage::TProtPage(TShell &shell) : TConfigPage(shell, Spec())
{
    const struct
    {
        QString Caption;
        QString Prefix;
    } protocols[] = {
        {u"Протокол \"TCP\""_s, u"ParamTcp"_s},
        {u"Протокол \"WebSocket\""_s, u"ParamWebSocket"_s},
        {u"Протокол \"HTTP\""_s, u"ParamHttp"_s},
    };
    auto *row = new QHBoxLayout;
    for (const auto &protocol : protocols) {
        auto *box = new QGroupBox(protocol.Caption, this);
        auto *grid = new QGridLayout(box);
        QWidget *port = Field(protocol.Prefix + u"PortSpin"_s);
        grid->addWidget(NewFieldLabel(u"Порт"_s, port, box), 0, 0);
        grid->addWidget(port, 1, 0);
        NameInGroup(port, protocol.Caption, u"Порт"_s);
        // The cast relies on the EnabledCB field being a flag field, which NewParamField creates
        // as a QCheckBox.
        auto *use = static_cast<QCheckBox *>(Field(protocol.Prefix + u"EnabledCB"_s));
        use->setText(u"Использовать"_s);
        NameInGroup(use, protocol.Caption, use->text());
        grid->addWidget(use, 2, 0);
        row->addWidget(box);
    }
    // The stretch keeps the three boxes at their natural width, aligned to the left.
    row->addStretch(1);
    Body()->addLayout(row);

    auto *password = new QGroupBox(u"Пароль на связь"_s, this);
    auto *passwordRow = new QHBoxLayout(password);
    auto *edit = static_cast<QLineEdit *>(Field(ConnPassField));
    edit->setMinimumWidth(220);
    passwordRow->addWidget(edit);
    passwordRow->addWidget(NewShowPasswordButton(edit, u"ShowConnPassButton"_s));
    passwordRow->addStretch(1);
    Body()->addWidget(password);
    Body()->addStretch(1);

    connect(ReadButton(), &QPushButton::clicked, this, &TProtPage::ParamProtReadButtonClick);
    connect(WriteButton(), &QPushButton::clicked, this, &TProtPage::ParamProtWriteButtonClick);
    connect(DefaultButton(), &QPushButton::clicked, this, &TProtPage::ParamProtDefaultButtonClick);
    AddPageButtons();
}

void TProtPage::ShowDefaults()
{
    ShowValues(Defaults(Shell().Settings().ReadSecret(SettingKeys::DefaultConnPass)));
}

std::optional<QString> TProtPage::PrepareWrite()
{
    TParamValues values = Values();
    // Only the password is trimmed and passed back to the screen; the ports and check boxes are
    // checked as they are.
    values[ConnPassField] = values.value(ConnPassField).toString().trimmed();
    ShowValues({{ConnPassField, values.value(ConnPassField)}});
    if (Refuse(WriteRefusal(values)))
        return std::nullopt;
    return ConfirmText();
}

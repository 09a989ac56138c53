#include "config/ui/OptionsPage.h"

#include "config/OptionsParams.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace OptionsParams;

namespace {

TConfigPageSpec Spec()
{
    return {.Tag = ptParamsOptions, .Name = u"Page_Params_Options"_s, .Header = u"Параметры ККТ - Опции"_s,
            .ButtonPrefix = u"ParamOptions"_s, .ReadSections = {csOptions}, .WriteSteps = {{csOptions, true}},
            .Fields = Fields(), .DefaultQuestion = u"Установить по умолчанию значения опций?"_s,
            .SuccessText = u"Опции успешно записаны."_s};
}

struct TRow
{
    QString Label;
    QString Field;
};

} // namespace

TOptionsPage::TOptionsPage(TShell &shell) : TConfigPage(shell, Spec())
{
    const auto group = [this](const QString &caption, const QList<TRow> &rows) {
        auto *box = new QGroupBox(caption, this);
        auto *form = new QFormLayout(box);
        for (const TRow &row : rows) {
            QWidget *field = Field(row.Field);
            field->setMinimumWidth(row.Label.isEmpty() ? 330 : 150);
            if (row.Label.isEmpty())
                form->addRow(field);
            else
                form->addRow(row.Label, field);
        }
        return box;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(group(u"Параметры печати"_s, {{u"Яркость печати (1..9)"_s, u"ParamOptionsPrintBrightnessSpin"_s},
                                                  {u"Системный шрифт (1..9)"_s, u"ParamOptionsSysFontNumSpin"_s},
                                                  {u"Доп. шрифт (1..9)"_s, u"ParamOptionsExtFontNumSpin"_s},
                                                  {u"Ширина бумаги"_s, u"ParamOptionsPaperWidthCombo"_s}}),
                    0, 0);
    grid->addWidget(group(u"Управление отрезчиком"_s,
                          {{u"Режим работы"_s, u"ParamOptionsCutModeCombo"_s},
                           {u"Шагов перед отрезом (0..250)"_s, u"ParamOptionsStepCountBeforeCutSpin"_s}}),
                    1, 0);
    grid->addWidget(group(u"Управление денежным ящиком"_s,
                          {{u"Контроль открытия ящика"_s, u"ParamOptionsMoneyBoxOpeningControlCombo"_s},
                           {u"Длительн. импульса (1..500)"_s, u"ParamOptionsMoneyBoxPulseDurationSpin"_s},
                           {u"Длительность паузы (0..500)"_s, u"ParamOptionsMoneyBoxPauseDurationSpin"_s},
                           {u"Количество повторов (1..10)"_s, u"ParamOptionsMoneyBoxRepeatCountSpin"_s}}),
                    0, 1);
    grid->addWidget(group(u"Режим работы с наличностью"_s, {{QString(), u"ParamOptionsCashModeCombo"_s}}), 1, 1);
    grid->addWidget(group(u"Скорость обмена с ФН"_s, {{QString(), u"ParamOptionsFNBaudRateCombo"_s}}), 2, 0);
    grid->addWidget(group(u"Часовая зона"_s, {{QString(), TimeZoneField}}), 2, 1);
    grid->setColumnStretch(2, 1);
    Body()->addLayout(grid);
    Body()->addStretch(1);

    connect(ReadButton(), &QPushButton::clicked, this, &TOptionsPage::ParamOptionsReadButtonClick);
    connect(WriteButton(), &QPushButton::clicked, this, &TOptionsPage::ParamOptionsWriteButtonClick);
    connect(DefaultButton(), &QPushButton::clicked, this, &TOptionsPage::ParamOptionsDefaultButtonClick);
    AddPageButtons();
}

void TOptionsPage::ShowDefaults()
{
    ShowValues(Defaults());
}

std::optional<QString> TOptionsPage::PrepareWrite()
{
    if (Refuse(WriteRefusal(Values())))
        return std::nullopt;
    return ConfirmText();
}

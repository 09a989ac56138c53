/*
 * Builds the options page as one scrolling column of group boxes, each a form of captioned rows
 * whose controls are the base page's fields looked up by name. The spec reads the csOptions
 * section and writes it in one step flagged true. ShowDefaults puts the Defaults() values on
 * screen. PrepareWrite stops the write when WriteRefusal finds a problem in the current values and
 * otherwise returns the confirmation text.
 */
#include "config/ui/OptionsPage.h"

#include "config/OptionsParams.h"
#include "shell/ui/PageWidgets.h"

#include <QFormLayout>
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

// One form row: its caption and the object name of the field shown on it. An empty caption means
// the control stands alone on the row.
struct TRow
{
    QString Label;
    QString Field;
};

} // namespace

TOptionsPage::TOptionsPage(TShell &shell) : TConfigPage(shell, Spec())
{
    // The box is created without a parent; it is reparented once it is added to the column layout,
    // which is installed on content.
    const auto group = [this](const QString &caption, const QList<TRow> &rows) {
        auto *box = new QGroupBox(caption);
        auto *form = new QFormLayout(box);
        // Captions go above their fields when the page is too narrow for both.
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        for (const TRow &row : rows) {
            // Without a caption, addRow(widget) lets the control span the whole row, and the
            // group's title serves as its label.
            if (row.Label.isEmpty())
                form->addRow(Field(row.Field));
            else
                form->addRow(row.Label, Field(row.Field));
        }
        return box;
    };
    // One column: the page scrolls down in a small window instead of
    // cutting the captions of a second column.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Zero margins keep the groups flush with the edges of the scrolled content.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group(u"Параметры печати"_s, {{u"Яркость печати (1..9)"_s, u"ParamOptionsPrintBrightnessSpin"_s},
                                                    {u"Системный шрифт (1..9)"_s, u"ParamOptionsSysFontNumSpin"_s},
                                                    {u"Доп. шрифт (1..9)"_s, u"ParamOptionsExtFontNumSpin"_s},
                                                    {u"Ширина бумаги"_s, u"ParamOptionsPaperWidthCombo"_s}}));
    column->addWidget(group(u"Управление отрезчиком"_s,
                            {{u"Режим работы"_s, u"ParamOptionsCutModeCombo"_s},
                             {u"Шагов перед отрезом (0..250)"_s, u"ParamOptionsStepCountBeforeCutSpin"_s}}));
    column->addWidget(group(u"Управление денежным ящиком"_s,
                            {{u"Контроль открытия ящика"_s, u"ParamOptionsMoneyBoxOpeningControlCombo"_s},
                             {u"Длительн. импульса (1..500)"_s, u"ParamOptionsMoneyBoxPulseDurationSpin"_s},
                             {u"Длительность паузы (0..500)"_s, u"ParamOptionsMoneyBoxPauseDurationSpin"_s},
                             {u"Количество повторов (1..10)"_s, u"ParamOptionsMoneyBoxRepeatCountSpin"_s}}));
    // The last three groups hold a single control each, so they use the captionless rows.
    column->addWidget(group(u"Режим работы с наличностью"_s, {{QString(), u"ParamOptionsCashModeCombo"_s}}));
    column->addWidget(group(u"Скорость обмена с ФН"_s, {{QString(), u"ParamOptionsFNBaudRateCombo"_s}}));
    column->addWidget(group(u"Часовая зона"_s, {{QString(), TimeZoneField}}));
    column->addStretch(1);
    AddScrolledContent(this, content, u"ParamOptionsScrollArea"_s);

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
    // A refusal returns nullopt, which stops the write before any confirmation is asked.
    if (Refuse(WriteRefusal(Values())))
        return std::nullopt;
    return ConfirmText();
}

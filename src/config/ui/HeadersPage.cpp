/*
 * Lays out the receipt parameters page: the header and footer texts, each with a hint about
 * formatting tags, the print mode, a group for the total's font and scales, and the QR size. The
 * fields come from the HeadersParams table. The page reads csHeaders and csOptions, writes
 * csHeaders whole, then writes csOptions merged with what the register holds. Defaults come from
 * HeadersParams::Defaults. Before a write, a warning only moves the focus to its field.
 */
#include "config/ui/HeadersPage.h"

#include "common/widgets/FieldLabels.h"
#include "config/HeadersParams.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace HeadersParams;

namespace {

TConfigPageSpec Spec()
{
    // csOptions is merged because this page shows only part of it; the options it does not show
    // are written back as read from the register.
    return {.Tag = ptParamsHeaders, .Name = u"Page_Params_Headers"_s, .Header = u"Параметры ККТ - Параметры чека"_s,
            .ButtonPrefix = u"ParamHeaders"_s, .ReadSections = {csHeaders, csOptions},
            .WriteSteps = {{csHeaders}, {csOptions, true}}, .Fields = Fields(),
            .DefaultQuestion = u"Установить по умолчанию значения параметров чека?"_s,
            .SuccessText = u"Параметры чека успешно записаны."_s};
}

QLabel *Hint(QWidget *parent)
{
    // A separate hint is built for each text field, because one widget can sit in only one place
    // of a layout.
    auto *hint = new QLabel(u"В строке могут использоваться теги форматирования (см. \"Приложение 3\" к РЭ)"_s, parent);
    hint->setForegroundRole(QPalette::PlaceholderText);
    hint->setWordWrap(true);
    return hint;
}

} // namespace

THeadersPage::THeadersPage(TShell &shell) : TConfigPage(shell, Spec())
{
    auto *texts = new QGridLayout;
    texts->addWidget(NewFieldLabel(u"Заголовок чека"_s, Field(u"ParamCheckHeaderEdit"_s), this), 0, 0);
    texts->addWidget(Field(u"ParamCheckHeaderEdit"_s), 1, 0);
    texts->addWidget(Hint(this), 2, 0);
    texts->addWidget(NewFieldLabel(u"Окончание чека"_s, Field(u"ParamCheckBottomEdit"_s), this), 3, 0, Qt::AlignBottom);
    texts->addWidget(Field(u"ParamCheckBottomEdit"_s), 4, 0);
    texts->addWidget(Hint(this), 5, 0);
    // The lower labels are aligned to the bottom of their rows, so the extra row height set below
    // lands above them.
    texts->addWidget(NewFieldLabel(u"Режим печати чека"_s, Field(u"ParamCheckModeCombo"_s), this), 6, 0,
                     Qt::AlignBottom);
    // Each label keeps its distance from the hint above it.
    texts->setRowMinimumHeight(3, 30);
    texts->setRowMinimumHeight(6, 30);
    auto *mode = Field(u"ParamCheckModeCombo"_s);
    mode->setMinimumWidth(260);
    // Aligning the combo left lets it keep its minimum width instead of stretching across the
    // column.
    texts->addWidget(mode, 7, 0, Qt::AlignLeft);
    Body()->addLayout(texts);

    auto *font = new QGroupBox(u"Параметры шрифта печати итога чека"_s, this);
    auto *fontGrid = new QGridLayout(font);
    fontGrid->addWidget(NewFieldLabel(u"Шрифт"_s, Field(u"ParamCheckItogFontNumSpin"_s), font), 0, 0);
    fontGrid->addWidget(NewFieldLabel(u"Масштаб по X"_s, Field(u"ParamCheckItogXScaleSpin"_s), font), 0, 1);
    fontGrid->addWidget(NewFieldLabel(u"Масштаб по Y"_s, Field(u"ParamCheckItogYScaleSpin"_s), font), 0, 2);
    fontGrid->addWidget(Field(u"ParamCheckItogFontNumSpin"_s), 1, 0);
    fontGrid->addWidget(Field(u"ParamCheckItogXScaleSpin"_s), 1, 1);
    fontGrid->addWidget(Field(u"ParamCheckItogYScaleSpin"_s), 1, 2);
    // The empty fourth column takes the spare width, keeping the three spin boxes packed to the
    // left.
    fontGrid->setColumnStretch(3, 1);

    auto *qr = new QGridLayout;
    qr->addWidget(NewFieldLabel(u"Размер QR на чеке"_s, Field(u"ParamCheckQRCodeSizeSpin"_s), this), 0, 0);
    qr->addWidget(Field(u"ParamCheckQRCodeSizeSpin"_s), 1, 0, Qt::AlignLeft);
    auto *row = new QHBoxLayout;
    row->addWidget(font);
    row->addSpacing(16);
    row->addLayout(qr);
    row->addStretch(1);
    Body()->addSpacing(8);
    Body()->addLayout(row);
    Body()->addStretch(1);

    connect(ReadButton(), &QPushButton::clicked, this, &THeadersPage::ParamHeadersReadButtonClick);
    connect(WriteButton(), &QPushButton::clicked, this, &THeadersPage::ParamHeadersWriteButtonClick);
    // The spec sets a DefaultQuestion, so DefaultButton() is not null here.
    connect(DefaultButton(), &QPushButton::clicked, this, &THeadersPage::ParamHeadersDefaultButtonClick);
    AddPageButtons();
}

void THeadersPage::ShowDefaults()
{
    ShowValues(Defaults());
}

std::optional<QString> THeadersPage::PrepareWrite()
{
    // The warning does not refuse the write by itself. Its field gets the focus, and the warning
    // is passed to ConfirmText, whose optional result is either the confirmation text or nothing,
    // which stops the write.
    const std::optional<TParamIssue> warning = WriteWarning(Values());
    if (warning)
        FocusField(warning->Field);
    return ConfirmText(warning);
}

/*
 * Base for the receipt's property dialogs: it builds the grid over a TPropertyModel, a two-line
 * hint label and three buttons, and leaves reading, checking, storing and defaults to the
 * subclass's Load, Validate, Store and LoadDefaults. Prepare must run before each showing so
 * placement, expanded categories and values come from the settings and the record. OkButtonClick
 * commits the grid's pending edit, validates and stores before accepting, and done() saves
 * placement and expanded categories on every close.
 */
#include "receipts/ui/PropertyDialog.h"

#include "common/IniFile.h"
#include "receipts/ui/DialogState.h"
#include "receipts/ui/PropertyGrid.h"
#include "shell/DialogService.h"
#include "shell/ui/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TPropertyDialog::TPropertyDialog(TShell &shell, const TSpec &spec, const TPropTable &table, TPropertyRules &rules)
    : QDialog(shell.Window()), FShell(shell), FSpec(spec), FModel(table, rules), FGrid(new TPropertyGrid(FModel, this)),
      FHint(new QLabel(this))
{
    setObjectName(spec.ObjectName);
    setWindowTitle(spec.Caption);
    setMinimumSize(spec.MinimumSize);
    FGrid->setObjectName(u"PropGrid"_s);
    FGrid->setAccessibleName(spec.Caption);
    FHint->setObjectName(u"HintLabel"_s);
    FHint->setFrameShape(QFrame::StyledPanel);
    // Long hints wrap onto a second line rather than being cut off.
    FHint->setWordWrap(true);
    FHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two text lines plus 8 pixels for the frame fix the label's height whether the hint has one
    // line or two, so the grid above does not change size.
    FHint->setFixedHeight(FHint->fontMetrics().lineSpacing() * 2 + 8);

    auto *defaults = new QPushButton(u"По умолчанию"_s, this);
    defaults->setObjectName(u"DefaultButton"_s);
    defaults->setAutoDefault(false);
    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"OkButton"_s);
    // Enter outside an editor is OK (the grid's editors take their own).
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"Отмена"_s, this);
    cancel->setObjectName(u"CancelButton"_s);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FGrid, 1);
    layout->addWidget(FHint);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { DefaultButtonClick(); });
    // The hint follows the selected row; a category row gives an empty name, hence no field
    // definition and an empty hint.
    FGrid->SelectionChanged = [this](const QString &field) {
        const TPropField *definition = FModel.Table().Field(field);
        FHint->setText(definition ? definition->Hint : QString());
    };
    FGrid->EllipsisClicked = [this](const QString &field) { EllipsisClicked(field); };
    // The grid's date editors ask this for today, through the services clock.
    FGrid->Today = [this] { return FShell.Services().Now().date(); };
}

QString TPropertyDialog::Hint() const
{
    return FHint->text();
}

QTreeWidgetItem *TPropertyDialog::RowByFieldName(const QString &field) const
{
    return FGrid->ItemOf(field);
}

void TPropertyDialog::Prepare()
{
    const TIniFile ini = ReadSettingsFile(FShell.Settings());
    RestorePlacement(*this, ini, FSpec.Section, FSpec.DefaultSize);
    for (const TPropCategory &category : FModel.Table().Categories)
        FModel.SetExpanded(category.Name, ini.ReadBool(FSpec.Section, category.SettingsKey, category.ExpandedByDefault));
    // No field is selected, so Refresh leaves no current row.
    FModel.Select(QString());
    Load();
    FGrid->Refresh();
    FGrid->setCurrentItem(nullptr);
    FHint->clear();
}

void TPropertyDialog::OkButtonClick()
{
    // A value the model refuses keeps its editor open and the dialog on screen.
    if (!FGrid->CommitPending())
        return;
    if (const std::optional<TPropError> error = Validate()) {
        ShowError(*error);
        return;
    }
    Store();
    accept();
}

void TPropertyDialog::DefaultButtonClick()
{
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Установить значения по умолчанию?"_s, miQuestion,
                                       dbYesNo) != daYes)
        return;
    // Refresh redraws the grid from the values LoadDefaults put into the model.
    LoadDefaults();
    FGrid->Refresh();
}

void TPropertyDialog::ShowError(const TPropError &error)
{
    // The category is expanded first so the field's row is visible when it is selected.
    FModel.SetExpanded(error.Category, true);
    FGrid->Refresh();
    FGrid->SelectField(error.Field);
    FGrid->setFocus();
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, error.Message, miError);
}

void TPropertyDialog::done(int result)
{
    // Placement and expanded categories are saved on OK and on cancel alike.
    WriteSettings(FShell.Settings(), [this](TIniFile &ini) {
        SavePlacement(*this, ini, FSpec.Section);
        for (const TPropCategory &category : FModel.Table().Categories)
            ini.WriteBool(FSpec.Section, category.SettingsKey, FModel.IsExpanded(category.Name));
    });
    QDialog::done(result);
}


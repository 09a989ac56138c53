/*
 * Creates the parameter controls and converts them to and from QVariant. A field's kind picks the
 * control, and its value is stored as follows: text for a line edit, an int for a spin box, the
 * item index for a list, a bool for a check box. The grid helpers build a read-only table that
 * selects one whole row, and refill it while keeping the current row. The dialog helpers lay out
 * OK/Отмена and report a refusal by focusing its field by object name.
 */
#include "config/ui/ParamWidgets.h"

#include "shell/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QWidget *NewParamField(const TParamFieldSpec &spec)
{
    QWidget *field = nullptr;
    switch (spec.Kind) {
    case pkText: {
        auto *edit = new QLineEdit;
        // A MaxLength of 0 or less leaves the line edit's own length limit in place.
        if (spec.MaxLength > 0)
            edit->setMaxLength(spec.MaxLength);
        field = edit;
        break;
    }
    case pkNumber: {
        auto *spin = new QSpinBox;
        spin->setRange(spec.Min, spec.Max);
        // Without step buttons, the spin box still takes typed numbers inside the range.
        if (!spec.StepButtons)
            spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field = spin;
        break;
    }
    case pkList: {
        auto *combo = new QComboBox;
        combo->addItems(spec.Items);
        // Index -1 starts the list with nothing chosen, so until a value is set ParamFieldValue
        // returns -1 rather than 0.
        combo->setCurrentIndex(-1);
        // A long item must not widen the page past the window: the list
        // opens as wide as its items anyway.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The list is kept at least 12 characters wide however short its items are.
        combo->setMinimumContentsLength(12);
        field = combo;
        break;
    }
    case pkFlag:
        field = new QCheckBox;
        break;
    }
    // The object name is how ShowRefusal's findChild later finds this control to focus it.
    field->setObjectName(spec.Name);
    return field;
}

QVariant ParamFieldValue(const QWidget *field)
{
    // A widget of any other type yields an invalid QVariant.
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (auto *spin = qobject_cast<const QSpinBox *>(field))
        return spin->value();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentIndex();
    if (auto *box = qobject_cast<const QCheckBox *>(field))
        return box->isChecked();
    return {};
}

void SetParamFieldValue(QWidget *field, const QVariant &value)
{
    // For a list the value is an item index, so -1 clears the choice. A widget of any other type
    // is left unchanged.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(value.toString());
    else if (auto *spin = qobject_cast<QSpinBox *>(field))
        spin->setValue(value.toInt());
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setCurrentIndex(value.toInt());
    else if (auto *box = qobject_cast<QCheckBox *>(field))
        box->setChecked(value.toBool());
}

QTableWidget *NewParamGrid(const QString &name, const QStringList &titles)
{
    auto *grid = new QTableWidget(0, int(titles.size()));
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

void FillParamGrid(QTableWidget *grid, const QList<QStringList> &rows, int checkColumn, const QList<bool> &flags)
{
    // The current row is read before the row count changes. It is restored only if it still
    // exists: with row 5 current and 3 new rows, nothing is reselected.
    const int current = grid->currentRow();
    grid->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column) {
            auto *item = new QTableWidgetItem(rows[row][column]);
            // The flags leave out ItemIsEditable and ItemIsUserCheckable, so cells and check marks
            // are display only.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (column == checkColumn)
                item->setCheckState(flags.value(row) ? Qt::Checked : Qt::Unchecked);
            grid->setItem(row, column, item);
        }
    if (current >= 0 && current < rows.size())
        grid->setCurrentCell(current, 0);
}

void LayOutOkCancel(QDialog *dialog, QLayout *body, const std::function<void()> &okClick)
{
    auto *ok = new QPushButton(u"OK"_s, dialog);
    ok->setObjectName(u"OkButton"_s);
    // OK is the default button, so Enter triggers it. Отмена has autoDefault off so that it never
    // takes that role when focused.
    ok->setDefault(true);
    // OK does not close the dialog itself; okClick must call accept when its check passes.
    QObject::connect(ok, &QPushButton::clicked, dialog, okClick);
    auto *cancel = new QPushButton(u"Отмена"_s, dialog);
    cancel->setObjectName(u"CancelButton"_s);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool ShowRefusal(TDialogService &dialogs, QWidget *owner, const std::optional<TParamIssue> &issue)
{
    if (!issue)
        return false;
    dialogs.ShowMessage(u"Информация"_s, issue->Text, miError);
    // findChild searches the owner's children recursively by object name. If no child matches, the
    // focus stays where it was.
    if (auto *field = owner->findChild<QWidget *>(issue->Field))
        field->setFocus();
    return true;
}

/*
 * Shows a TPropertyModel as a two-column tree: one bold node per category, one row per field
 * beneath it, the caption on the left and the model's display text on the right. Edits go through
 * TPropertyDelegate, which builds an editor by the field's kind, and SetFromEditor hands the text
 * to the model's SetByUser; the tree's items only mirror the model and are redrawn by Refresh.
 * FRefreshing marks the expand, collapse and current-item changes Refresh makes itself, so they
 * are not written back to the model. Rows of kind pkCount carry a label and a "…" button instead
 * of an editor and report through EllipsisClicked.
 */
#include "receipts/ui/PropertyGrid.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QValidator>

#include "common/AmountText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Column 0 of every node and row holds the category or field name under this role; FieldAt and
// FieldOf read it.
constexpr int FieldRole = Qt::UserRole + 1;
// The minimum date of every date editor; the special value text shows it blank, and EditorValue
// turns it into an empty string.
const QDate NoDate(1899, 12, 30); // shown as an empty cell

// What may stand in an amount cell while it is typed: an amount, nothing,
// or what could still become one.
class TAmountValidator final : public QValidator
{
public:
    TAmountValidator(int decimals, QObject *parent) : QValidator(parent), FDecimals(decimals) {}
    State validate(QString &input, int &) const override
    {
        // Empty input is acceptable, so a number can be cleared.
        if (input.trimmed().isEmpty() || TAmountText::Parse(input, FDecimals))
            return Acceptable;
        // Text that IsTypable allows within MaxWholeDigits and the decimals may be typed on as
        // unfinished; anything else is refused at the keystroke.
        return TAmountText::IsTypable(input, TAmountText::MaxWholeDigits, FDecimals) ? Intermediate : Invalid;
    }

private:
    int FDecimals;
};

} // namespace

// Editors by kind; the value goes to the model, never to the tree's items.
class TPropertyDelegate : public QStyledItemDelegate
{
public:
    explicit TPropertyDelegate(TPropertyGrid &grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const TPropField *field = FieldAt(index);
        // Only the value column of a field row gets an editor; category rows have no field.
        if (!field || index.column() != 1)
            return nullptr;
        QWidget *editor = nullptr;
        switch (field->Kind) {
        case pkPick: {
            auto *combo = new QComboBox(parent);
            combo->addItems(field->Pick.Texts);
            if (field->DropDownRows > 0)
                combo->setMaxVisibleItems(field->DropDownRows);
            editor = combo;
            break;
        }
        case pkDate:
        case pkDateTime: {
            // QDateEdit derives from QDateTimeEdit, so one pointer serves both kinds, and
            // setEditorData and EditorValue match both with one cast.
            auto *edit = field->Kind == pkDate ? new QDateEdit(parent) : new QDateTimeEdit(parent);
            edit->setDisplayFormat(field->Kind == pkDate ? u"dd.MM.yyyy"_s : u"dd.MM.yyyy HH:mm"_s);
            edit->setCalendarPopup(true);
            // The lowest date stands for "no date".
            edit->setMinimumDate(NoDate);
            edit->setSpecialValueText(u" "_s);
            // An empty date's calendar opens at today, not at "no date".
            edit->calendarWidget()->installEventFilter(const_cast<TPropertyDelegate *>(this));
            editor = edit;
            break;
        }
        default: {
            auto *line = new QLineEdit(parent);
            // A MaxLength of 0 or less leaves the text unlimited.
            if (field->Kind == pkText && field->MaxLength > 0)
                line->setMaxLength(field->MaxLength);
            if (field->Kind == pkInteger)
                line->setValidator(new QIntValidator(line));
            if (field->Kind == pkCurrency || field->Kind == pkQuantity)
                line->setValidator(new TAmountValidator(field->Kind == pkCurrency ? 2 : 4, line));
            editor = line;
        }
        }
        // A listener hears which row the editor belongs to.
        editor->setAccessibleName(field->Caption.trimmed());
        // The one open editor is kept for CommitPending and the key handling; being a QPointer, it
        // becomes null if the editor is deleted elsewhere.
        FEditor = editor;
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (FEditor == editor)
            FEditor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const TPropField *field = FieldAt(index);
        const TPropertyModel &model = FGrid.FModel;
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A value that is not among the keys gives index -1, which selects nothing.
            combo->setCurrentIndex(int(field->Pick.Keys.indexOf(model.Value(field->Name))));
        } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
            const TDateTime value = model.Date(field->Name);
            // A zero date opens the editor at NoDate, which shows blank.
            edit->setDateTime(value.IsZero() ? QDateTime(NoDate, QTime(0, 0)) : value.ToQDateTime());
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            const bool number = field->Kind == pkCurrency || field->Kind == pkQuantity;
            // Full precision for editing: the grid shows ",0.00".
            line->setText(number && !model.IsEmpty(field->Name) ? PlainNumber(model.Money(field->Name))
                                                                : model.Value(field->Name));
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The view's commitData reaches here synchronously, so FCommitted tells CommitPending
        // whether SetFromEditor took the value.
        FCommitted = FGrid.SetFromEditor(FieldAt(index)->Name, EditorValue(editor, *FieldAt(index)));
    }

    bool CommitPending()
    {
        if (!FEditor)
            return true;
        QWidget *editor = FEditor;
        // Set to true first, so only a refusal during this commit counts.
        FCommitted = true;
        emit commitData(editor);
        // A refused value leaves the editor open and returns false, so OK leaves the dialog on
        // screen.
        if (!FCommitted)
            return false;
        // NoHint: after closing, the view does not move on to another cell.
        emit closeEditor(editor, NoHint);
        return true;
    }

    bool IsEditing() const { return FEditor != nullptr; }

protected:
    // Enter commits the value and stays in the grid (only an Enter outside
    // an editor is the dialog's OK); Tab commits and leaves the grid; a
    // value that cannot be taken keeps its editor open. Escape cancels, as
    // the base class does.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Events from the calendars the delegate also watches pass through unchanged, after the
        // check below.
        if (object != FEditor) {
            auto *calendar = qobject_cast<QCalendarWidget *>(object);
            // FGrid.Today is the callback the dialog installs; the calendar opens at today's month
            // instead of NoDate's.
            if (calendar && event->type() == QEvent::Show && calendar->selectedDate() == NoDate) {
                const QDate today = FGrid.Today();
                calendar->setCurrentPage(today.year(), today.month());
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return QStyledItemDelegate::eventFilter(object, event);
        if (auto *combo = qobject_cast<QComboBox *>(FEditor); combo && combo->view()->isVisible())
            return false; // the open list takes its own Enter
        // Enter commits and stays; Tab and Backtab commit and then move the focus out of the grid.
        // If the commit is refused the key is still consumed and the editor stays.
        if (CommitPending() && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
            FGrid.LeaveToNeighbour(key == Qt::Key_Tab);
        return true;
    }

private:
    static QString EditorValue(QWidget *editor, const TPropField &field)
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return field.Pick.Keys.value(combo->currentIndex());
        if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
            if (edit->date() == NoDate)
                return QString();
            // Dates are stored in ISO form, "yyyy-MM-dd" for a date and "yyyy-MM-ddTHH:mm:ss" for
            // a date with time.
            return field.Kind == pkDate ? edit->date().toString(u"yyyy-MM-dd"_s)
                                        : edit->dateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s);
        }
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            return line->text();
        return QString();
    }

    const TPropField *FieldAt(const QModelIndex &index) const
    {
        // The name is read from column 0 whichever column the index points at.
        return FGrid.FModel.Table().Field(index.siblingAtColumn(0).data(FieldRole).toString());
    }

    TPropertyGrid &FGrid;
    mutable QPointer<QWidget> FEditor;
    mutable bool FCommitted = true;
};

TPropertyGrid::TPropertyGrid(TPropertyModel &model, QWidget *parent)
    : QTreeWidget(parent), FModel(model), FDelegate(new TPropertyDelegate(*this))
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Any typed key starts an edit; edit() below moves it to the value column.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(FDelegate);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    Build();
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { RowDoubleClicked(item); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        // Refresh's own expansions are skipped, so only the user's clicks change the model.
        if (!FRefreshing)
            FModel.SetExpanded(item->data(0, FieldRole).toString(), true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!FRefreshing)
            FModel.SetExpanded(item->data(0, FieldRole).toString(), false);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (FRefreshing)
            return;
        const QString field = FieldOf(current);
        FModel.Select(field);
        if (SelectionChanged)
            SelectionChanged(field);
    });
}

void TPropertyGrid::Build()
{
    const TPropTable &table = FModel.Table();
    QHash<QString, QTreeWidgetItem *> categories;
    for (const TPropCategory &category : table.Categories) {
        auto *node = new QTreeWidgetItem(this, {category.Caption});
        node->setData(0, FieldRole, category.Name);
        node->setFirstColumnSpanned(true);
        node->setFlags(Qt::ItemIsEnabled);
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
        categories.insert(category.Name, node);
    }
    // Column 0 is made wide enough for the longest caption plus a 48-pixel margin.
    int captionWidth = 0;
    for (const TPropField &field : table.Fields) {
        auto *item = new QTreeWidgetItem(categories.value(field.Category), {field.Caption});
        item->setData(0, FieldRole, field.Name);
        FItems.insert(field.Name, item);
        captionWidth = qMax(captionWidth, fontMetrics().horizontalAdvance(field.Caption));
        // pkCount rows show their value in a label inside a cell widget, next to a button that
        // calls EllipsisClicked with the field's name.
        if (field.Kind == pkCount) {
            auto *cell = new QWidget;
            auto *layout = new QHBoxLayout(cell);
            layout->setContentsMargins(4, 0, 0, 0);
            auto *count = new QLabel(cell);
            count->setObjectName(field.Name + u"Count"_s);
            auto *button = new QToolButton(cell);
            button->setObjectName(field.Name + u"Button"_s);
            button->setText(u"…"_s);
            button->setAccessibleName(field.Caption.trimmed() + u": изменить"_s);
            layout->addWidget(count, 1);
            layout->addWidget(button);
            setItemWidget(item, 1, cell);
            connect(button, &QToolButton::clicked, this, [this, name = field.Name] {
                if (EllipsisClicked)
                    EllipsisClicked(name);
            });
        }
    }
    setColumnWidth(0, captionWidth + 48);
}

QTreeWidgetItem *TPropertyGrid::ItemOf(const QString &field) const
{
    return FItems.value(field);
}

QString TPropertyGrid::FieldOf(const QTreeWidgetItem *item) const
{
    // A null item and category nodes, which have no parent, give an empty name, so a category row
    // selects no field.
    if (!item || !item->parent())
        return QString();
    return item->data(0, FieldRole).toString();
}

void TPropertyGrid::Refresh()
{
    // Set for the whole redraw so the expand, collapse and current-item handlers ignore the
    // changes made here.
    FRefreshing = true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = topLevelItem(i);
        node->setExpanded(FModel.IsExpanded(node->data(0, FieldRole).toString()));
        for (int j = 0; j < node->childCount(); ++j)
            RefreshRow(node->child(j));
    }
    // The model's selected field becomes the current row again; an empty selection leaves no
    // current row.
    setCurrentItem(ItemOf(FModel.Selected()), 1);
    FRefreshing = false;
}

void TPropertyGrid::RefreshRow(QTreeWidgetItem *item)
{
    const QString name = FieldOf(item);
    // Every child row was built from a table field in Build, so the lookup finds it.
    const TPropField &field = *FModel.Table().Field(name);
    const TRowState state = FModel.State(name);
    item->setHidden(!state.Visible);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Locked rows can still be selected, but they get no editor.
    if (!state.Locked)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    const QPalette colors = palette();
    // The caption turns red when the field is required or the model's state marks the row Red.
    item->setForeground(0, field.Required || state.Red ? QBrush(Qt::red) : colors.text());
    item->setBackground(1, state.Locked ? colors.window() : colors.base());
    item->setForeground(1, state.Locked ? colors.color(QPalette::Disabled, QPalette::Text) : colors.text().color());
    const QString value = FModel.DisplayText(name);
    // Moving through the rows a listener hears the caption and the value,
    // whichever cell is current.
    const QString spoken = field.Caption.trimmed() + u": "_s + (value.isEmpty() ? u"пусто"_s : value);
    item->setData(0, Qt::AccessibleTextRole, spoken);
    item->setData(1, Qt::AccessibleTextRole, spoken);
    if (field.Kind == pkCount) {
        // The count goes to the label of the cell widget, which covers the item's own text in
        // column 1.
        if (auto *count = itemWidget(item, 1)->findChild<QLabel *>())
            count->setText(value);
        return;
    }
    item->setText(1, value);
}

bool TPropertyGrid::CommitPending()
{
    return FDelegate->CommitPending();
}

bool TPropertyGrid::IsEditing() const
{
    return FDelegate->IsEditing();
}

void TPropertyGrid::SelectField(const QString &field)
{
    FModel.Select(field);
    setCurrentItem(ItemOf(field), 1);
    // Called directly because setCurrentItem emits no change when the row is already current, and
    // the hint must still follow.
    if (SelectionChanged)
        SelectionChanged(field);
}

bool TPropertyGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The caption column has no editor: keys and F2 edit the row's value.
    const QModelIndex value = index.siblingAtColumn(1);
    const TPropField *field = FModel.Table().Field(FieldOf(itemFromIndex(index)));
    // F2 on a count row calls EllipsisClicked instead of opening a cell editor, and the key counts
    // as handled.
    if (field && field->Kind == pkCount && trigger == EditKeyPressed) {
        if (EllipsisClicked)
            EllipsisClicked(field->Name);
        return true;
    }
    // Rows that are not fields, such as categories, keep the index they were given.
    return QTreeWidget::edit(field ? value : index, trigger, event);
}

void TPropertyGrid::LeaveToNeighbour(bool forward)
{
    // The focus returns to the grid first, so the move to the next or previous control starts from
    // the grid.
    setFocus(Qt::OtherFocusReason);
    focusNextPrevChild(forward);
}

void TPropertyGrid::RowDoubleClicked(QTreeWidgetItem *item)
{
    const QString name = FieldOf(item);
    const TPropField *field = FModel.Table().Field(name);
    if (!field || FModel.State(name).Locked)
        return;
    // Fields with StepOnDoubleClick move their pick value in the model and redraw instead of
    // opening an editor.
    if (field->StepOnDoubleClick) {
        FModel.StepPick(name);
        Refresh();
    } else {
        editItem(item, 1);
    }
}

bool TPropertyGrid::SetFromEditor(const QString &field, const QString &value)
{
    // An unchanged value counts as taken without calling the model.
    if (value == FModel.Value(field))
        return true;
    if (!FModel.SetByUser(field, value))
        return false;
    // Other rows may have changed with it; redraw once the editor is gone.
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
    return true;
}

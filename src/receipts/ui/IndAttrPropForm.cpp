/*
 * Edits a list of industry attributes in a four-column table of federal body, document date,
 * document number and value. Edit restores the window placement, loads the list into rows, runs
 * the dialog modally and reads the rows back; done() saves the placement on every close. The FOIV
 * and date cells keep their real value under KeyRole and show text in DisplayRole; the two
 * delegates translate between the two roles, and Rows reads only KeyRole for those columns, so
 * display text never travels back into the list.
 */
#include "receipts/ui/IndAttrPropForm.h"

#include "common/AppHelper.h"
#include "common/IniFile.h"
#include "receipts/ReceiptSettings.h"
#include "receipts/ui/DialogState.h"
#include "shell/DialogService.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The column order matches the header labels and the column argument of every setItem.
enum TColumn { icFOIV, icDocDate, icDocNum, icValue };
// The role that holds the FOIV key and the QDate, kept apart from the text the cell shows.
constexpr int KeyRole = Qt::UserRole + 1;

// The federal-body column: texts shown, keys stored.
class TFoivDelegate : public QStyledItemDelegate
{
public:
    explicit TFoivDelegate(QObject *parent) : QStyledItemDelegate(parent)
    {
        // The code treats the keys and texts as parallel lists: index i of one matches index i of
        // the other.
        TAppHelper::FillFOIVList(FKeys, FTexts);
    }

    QString TextOf(const QString &key) const
    {
        const qsizetype index = FKeys.indexOf(key);
        // A key not in the list is shown as itself, so an unknown key still reads back unchanged
        // through KeyRole.
        return index < 0 ? key : FTexts.at(index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems(FTexts);
        combo->setMaxVisibleItems(15);
        combo->view()->setMinimumWidth(150);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // A key not in the list gives index -1, which leaves the combo with no current item.
        static_cast<QComboBox *>(editor)->setCurrentIndex(int(FKeys.indexOf(index.data(KeyRole).toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const int chosen = static_cast<QComboBox *>(editor)->currentIndex();
        // With nothing chosen, the cell keeps both its previous key and its previous text.
        if (chosen < 0)
            return;
        model->setData(index, FKeys.at(chosen), KeyRole);
        model->setData(index, FTexts.at(chosen), Qt::DisplayRole);
    }

private:
    QStringList FKeys;
    QStringList FTexts;
};

// The date column: "dd.MM.yyyy" with a calendar.
class TDateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QDateEdit(parent);
        edit->setDisplayFormat(u"dd.MM.yyyy"_s);
        edit->setCalendarPopup(true);
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QDate date = index.data(KeyRole).toDate();
        // A cell with no date (an invalid QDate) opens the editor at today.
        static_cast<QDateEdit *>(editor)->setDate(date.isValid() ? date : QDate::currentDate());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QDate date = static_cast<QDateEdit *>(editor)->date();
        model->setData(index, date, KeyRole);
        // The QDate goes under KeyRole and the formatted text to display, so Rows never has to
        // parse the text.
        model->setData(index, date.toString(u"dd.MM.yyyy"_s), Qt::DisplayRole);
    }
};

const QSize DefaultSize(500, 380);

} // namespace

TIndAttrPropForm::TIndAttrPropForm(TShell &shell)
    : QDialog(shell.Window()), FShell(shell), FTable(new QTableWidget(0, 4, this))
{
    setObjectName(u"IndAttrPropForm"_s);
    setWindowTitle(u"Список отраслевых реквизитов чека"_s);
    setMinimumSize(DefaultSize);
    FTable->setObjectName(u"IndAttrGrid"_s);
    FTable->setAccessibleName(windowTitle());
    // The caption of the number column has two spaces.
    FTable->setHorizontalHeaderLabels({u"ФОИВ"_s, u"Дата документа"_s, u"Номер  документа"_s, u"Значение"_s});
    FitColumnsToWidth(FTable, {3, 3, 3, 4});
    FTable->setWordWrap(false);
    FTable->setItemDelegateForColumn(icFOIV, new TFoivDelegate(FTable));
    FTable->setItemDelegateForColumn(icDocDate, new TDateDelegate(FTable));

    auto *add = new QPushButton(u"Добавить"_s, this);
    add->setObjectName(u"AddButton"_s);
    auto *remove = new QPushButton(u"Удалить"_s, this);
    remove->setObjectName(u"DeleteButton"_s);
    auto *close = new QPushButton(u"Закрыть"_s, this);
    close->setObjectName(u"CloseButton"_s);
    // With auto-default off, focusing one of these buttons does not make it the target of Enter.
    for (QPushButton *button : {add, remove, close})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTable, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    // Closing always accepts; Edit reads the rows back whatever the result.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TIndAttrPropForm::Edit(QList<TIndustryAttribute> &list)
{
    RestorePlacement(*this, ReadSettingsFile(FShell.Settings()), ReceiptKeys::IndAttrPropForm, DefaultSize);
    Load(list);
    FShell.Services().Dialogs->ExecDialog(*this);
    // The list is replaced even when the dialog was closed with Escape, so edits in the table are
    // kept either way.
    list = Rows();
}

void TIndAttrPropForm::Load(const QList<TIndustryAttribute> &list)
{
    // Existing rows are dropped first, so a second Load replaces the rows instead of appending to
    // them.
    FTable->setRowCount(0);
    for (const TIndustryAttribute &attribute : list)
        AddRow(attribute);
    FTable->resizeColumnsToContents();
    // Each column is sized to its content but kept between 110 and 160 pixels; a 300-pixel value
    // column, for example, becomes 160.
    for (int column = 0; column < FTable->columnCount(); ++column)
        FTable->setColumnWidth(column, qBound(110, FTable->columnWidth(column), 160));
}

void TIndAttrPropForm::AddRow(const TIndustryAttribute &attribute)
{
    const int row = FTable->rowCount();
    FTable->insertRow(row);
    auto *foiv = new QTableWidgetItem(
        static_cast<TFoivDelegate *>(FTable->itemDelegateForColumn(icFOIV))->TextOf(attribute.idFOIV));
    foiv->setData(KeyRole, attribute.idFOIV);
    // A zero TDateTime becomes an invalid QDate, shown as an empty cell, and Rows turns it back
    // into a zero TDateTime.
    const QDate date = attribute.DocDate.IsZero() ? QDate() : attribute.DocDate.ToDate();
    auto *docDate = new QTableWidgetItem(date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString());
    docDate->setData(KeyRole, date);
    docDate->setTextAlignment(Qt::AlignCenter);
    FTable->setItem(row, icFOIV, foiv);
    FTable->setItem(row, icDocDate, docDate);
    // Number and value texts longer than 256 characters are cut to 256 when loaded.
    FTable->setItem(row, icDocNum, new QTableWidgetItem(attribute.DocNum.left(256)));
    FTable->setItem(row, icValue, new QTableWidgetItem(attribute.Value.left(256)));
}

QList<TIndustryAttribute> TIndAttrPropForm::Rows() const
{
    QList<TIndustryAttribute> list;
    for (int row = 0; row < FTable->rowCount(); ++row) {
        // Rows are created only by AddRow, which sets all four items, so item() is not null here.
        const QDate date = FTable->item(row, icDocDate)->data(KeyRole).toDate();
        list.append({FTable->item(row, icFOIV)->data(KeyRole).toString(),
                     date.isValid() ? TDateTime::FromDate(date) : TDateTime(), FTable->item(row, icDocNum)->text(),
                     FTable->item(row, icValue)->text()});
    }
    return list;
}

void TIndAttrPropForm::AddButtonClick()
{
    // A new row starts with key "001", today's date from the services clock, and an empty number
    // and value.
    AddRow({u"001"_s, TDateTime::FromDate(FShell.Services().Now().date()), QString(), QString()});
    // The new row's first cell becomes current so the user can edit it straight away.
    FTable->setCurrentCell(FTable->rowCount() - 1, icFOIV);
}

void TIndAttrPropForm::DeleteButtonClick()
{
    if (FTable->rowCount() == 0)
        return;
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Удалить строку таблицы?"_s, miQuestion, dbYesNo) != daYes)
        return;
    // The user confirms first; with no current row (-1) the first row is removed.
    FTable->removeRow(qMax(0, FTable->currentRow()));
}

// Runs on every close. Moving the focus back to the table takes it away from an open cell editor,
// which commits its text to the cell before Edit reads the rows.
void TIndAttrPropForm::done(int result)
{
    // A cell still being edited counts.
    if (QWidget *editor = FTable->focusWidget(); editor && editor != FTable)
        FTable->setFocus();
    // Only the four placement keys are written, and only those that changed.
    WriteSettings(FShell.Settings(),
                  [this](TIniFile &ini) { SavePlacement(*this, ini, ReceiptKeys::IndAttrPropForm); });
    QDialog::done(result);
}

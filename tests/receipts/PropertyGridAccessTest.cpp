// What a screen reader hears in the receipt dialogs' property grid.
#include "support/MainFormFixture.h"

#include "receipts/ui/PropertyGrid.h"
#include "receipts/ui/ReceiptDialogs.h"
#include "receipts/ui/ReceiptPage.h"

#include <QAccessible>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Qt::Literals::StringLiterals;

// The grid's current cell as the accessibility interface reports it.
QString CurrentCellName(TPropertyGrid &grid)
{
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleInterface *cell = nullptr;
    for (int i = 0; !cell && i < tree->childCount(); ++i)
        if (QAccessibleInterface *child = tree->child(i); child && child->state().focused)
            cell = child;
    if (!cell)
        cell = tree->focusChild();
    return cell ? cell->text(QAccessible::Name) : u"(no current cell)"_s;
}

QLineEdit *OpenEditor(TPropertyGrid &grid)
{
    for (QLineEdit *editor : grid.viewport()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        if (editor->isVisible())
            return editor;
    return nullptr;
}

class PropertyGridAccessTest : public TMainFormTest
{
};

TEST_F(PropertyGridAccessTest, MovingThroughRowsAnnouncesCaptionAndValueAndTheEditorIsNamedAfterItsRow)
{
    NewForm();
    TAddCheckPosForm &form = PageOf<TReceiptPage>(ptReceipt)->AddCheckPosForm();
    form.Prepare();
    form.Model().SetByUser(u"ProductName"_s, u"Хлеб"_s);
    form.Model().SetByUser(u"Qty"_s, u"2"_s);
    TPropertyGrid &grid = form.Grid();
    grid.Refresh();
    grid.expandAll();
    form.show();
    grid.setFocus();

    grid.SelectField(u"ProductName"_s);
    EXPECT_EQ(CurrentCellName(grid), u"Наименование: Хлеб"_s);
    // The caption cell says the same, should the reader land there.
    QTreeWidgetItem *qty = form.RowByFieldName(u"Qty"_s);
    grid.setCurrentItem(qty, 0);
    EXPECT_EQ(CurrentCellName(grid), u"Количество: "_s + qty->text(1));
    EXPECT_TRUE(qty->text(1).startsWith(u"2"_s));
    // A value set by the user is announced at once.
    grid.SelectField(u"Price"_s);
    QTest::keyClick(&grid, Qt::Key_F2);
    QLineEdit *editor = OpenEditor(grid);
    ASSERT_NE(editor, nullptr);
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(editor);
    // The captions are indented on the screen, not for the ear.
    EXPECT_EQ(access->text(QAccessible::Name), u"Цена"_s);
    QTest::keyClicks(editor, u"12"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    const QString price = u"12"_s + QLocale::system().decimalPoint() + u"00"_s;
    EXPECT_EQ(CurrentCellName(grid), u"Цена: "_s + price);

    // Enter outside an editor is OK: the dialog says so to a listener.
    auto *ok = form.findChild<QPushButton *>(u"OkButton"_s);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(ok)->state().defaultButton);
    form.reject();
}

} // namespace

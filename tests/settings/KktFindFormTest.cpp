/*
 * Drives the register find dialog through real scans of loopback emulated registers. Showing the
 * dialog starts a scan of the /24 holding the sample's address, on the sample's port. The scan
 * fills DBGrid with address, port and description, while SelectButton reads "Отменить" during the
 * scan and "Выбрать" after it. The tests wait on Scanning() with timeouts instead of fixed sleeps,
 * and read the grid only once the scan has ended. One test also checks the about dialog's version
 * label and OK button.
 */
#include "DialogTestSupport.h"
#include "settings/KktScanner.h"
#include "settings/dialogs/AboutForm.h"
#include "settings/dialogs/KktFindForm.h"

#include "common/AppHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace Qt::Literals::StringLiterals;

class KktFindFormTest : public DialogTest
{
protected:
    // Shown as the connection dialog shows it, with a sample address of the
    // registers' network.
    void StartScan(quint16 port)
    {
        // The sample at .77 puts the scan on 127.0.0.x, with credentials the registers accept.
        Form.SetSample({u"127.0.0.77"_s, port, u"admin"_s, u"30"_s, u"Talvoni"_s});
        Form.show();
        // Scanning starts after the dialog is shown and not inside show itself, so the test waits
        // up to 5 s for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form.Scanning(); }, 5000));
    }

    void WaitForTheEnd() { ASSERT_TRUE(QTest::qWaitFor([&] { return !Form.Scanning(); }, 10000)); }

    QTableWidget *Grid() const { return Child<QTableWidget>(Form, u"DBGrid"_s); }
    QPushButton *SelectButton() const { return Child<QPushButton>(Form, u"SelectButton"_s); }

    // A cell with no item reads as an empty string, so partly filled rows compare cleanly.
    QList<QStringList> Rows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < Grid()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 3; ++column)
                cells.append(Grid()->item(row, column) ? Grid()->item(row, column)->text() : QString());
            rows.append(cells);
        }
        return rows;
    }

    TLoopbackRegisters Registers;
    TKKtFindForm Form;
};

TEST_F(KktFindFormTest, ListsTheRegistersAndHandsBackTheChosenAddress)
{
    Registers.Add(5);
    // A different password makes .60 fail the session; it is still listed, described as "ошибка
    // связи".
    Registers.Add(60, u"Другой"_s);
    Registers.Add(200);
    StartScan(Registers.Port());
    EXPECT_EQ(SelectButton()->text(), u"Отменить"_s);
    // The grid is disabled while the scan runs and enabled once it ends.
    EXPECT_FALSE(Grid()->isEnabled());
    WaitForTheEnd();

    const QString port = QString::number(Registers.Port());
    EXPECT_EQ(Rows(), (QList<QStringList>{
                          {u"127.0.0.5"_s, port, u"Зорвик-740Ф №"_s + TLoopbackRegisters::KktNum(5)},
                          {u"127.0.0.60"_s, port, u"ошибка связи"_s},
                          {u"127.0.0.200"_s, port, u"Зорвик-740Ф №"_s + TLoopbackRegisters::KktNum(200)},
                      }));
    EXPECT_EQ(SelectButton()->text(), u"Выбрать"_s);
    EXPECT_TRUE(SelectButton()->isEnabled());
    EXPECT_TRUE(Grid()->isEnabled());

    Grid()->selectRow(1); // a host that failed the session can be chosen too
    // A double-click accepts the dialog with the selected row's address.
    emit Grid()->cellDoubleClicked(1, 0);
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    EXPECT_EQ(Form.IP(), u"127.0.0.60"_s);
}

TEST_F(KktFindFormTest, TheKeyboardChoosesFromTheListAfterTheScan)
{
    Registers.Add(5, u"Другой"_s); // fails the session
    Registers.Add(60);
    Registers.Add(77);
    StartScan(Registers.Port()); // the sample is 127.0.0.77
    WaitForTheEnd();
    EXPECT_EQ(Form.focusWidget(), Grid());
    // The sample's address answered, so its row is current and the grid has focus.
    EXPECT_EQ(Grid()->currentRow(), 2) << "the sample's own register";

    // Up moves from .77 to .60, and Return accepts that row.
    QTest::keyClick(Grid(), Qt::Key_Up);
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    EXPECT_EQ(Form.IP(), u"127.0.0.60"_s);
}

TEST_F(KktFindFormTest, CancelKeepsTheRowsFoundSoFar)
{
    // The answer delay keeps .5 under check, and its row is marked with a trailing " ..." until it
    // is done.
    Registers.Add(5).Faults().SetAnswerDelayMs(200); // still being checked when "Отменить" is pressed
    Registers.Add(6);
    StartScan(Registers.Port());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Grid()->item(0, 0) && Grid()->item(0, 0)->text() == u"127.0.0.5 ..."_s; }, 5000));
    // A double-click during the scan neither accepts nor closes the dialog.
    emit Grid()->cellDoubleClicked(0, 0); // nothing while scanning
    EXPECT_TRUE(Form.isVisible());
    SelectButton()->click();
    WaitForTheEnd();

    // After the cancel, only .5 remains, without its marker; .6 was never reached.
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_EQ(Rows()[0][0], u"127.0.0.5"_s);
    EXPECT_EQ(SelectButton()->text(), u"Выбрать"_s);
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(KktFindFormTest, AnEmptyResultLeavesOnlyClosing)
{
    StartScan(TLoopbackRegisters::FreePort());
    WaitForTheEnd();
    EXPECT_EQ(Grid()->rowCount(), 0);
    EXPECT_EQ(SelectButton()->text(), u"Выбрать"_s);
    // With no rows there is nothing to choose, so the button is disabled.
    EXPECT_FALSE(SelectButton()->isEnabled());
}

TEST_F(KktFindFormTest, ClosingDuringTheScanStopsItFirst)
{
    Registers.Add(5).Faults().SetAnswerDelayMs(200);
    StartScan(Registers.Port());
    // Rejecting during the scan only stops it, and the dialog hides after the scan has ended.
    Form.reject();
    EXPECT_TRUE(Form.isVisible()) << "closes once the scan has stopped";
    WaitForTheEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form.isVisible(); }, 1000));
    EXPECT_EQ(Form.result(), QDialog::Rejected);
}

TEST_F(KktFindFormTest, EveryShowingStartsAFreshScan)
{
    Registers.Add(5);
    StartScan(Registers.Port());
    WaitForTheEnd();
    Form.hide();
    // The second showing uses a port with no listener, and its fresh scan clears the earlier row.
    Form.SetSample({u"127.0.0.1"_s, TLoopbackRegisters::FreePort(), u"admin"_s, u"30"_s, u"Talvoni"_s});
    Form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.Scanning(); }, 5000));
    WaitForTheEnd();
    EXPECT_EQ(Grid()->rowCount(), 0);
}

TEST(AboutFormTest, ShowsTheVersion)
{
    TAboutForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), u"О программе"_s);
    EXPECT_EQ(Child<QLabel>(form, u"VersionLabel"_s)->text(), TAppHelper::GetProductVersion());
    Click(form, u"OkButton"_s);
    EXPECT_FALSE(form.isVisible());
}

} // namespace

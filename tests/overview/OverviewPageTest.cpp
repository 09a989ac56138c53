/*
 * Drives the main form's overview page against registers served by TEmulatorHost: the fixture's
 * Host and four in Others, behind six saved entries. ShowPage opens the page as a user would,
 * which starts the first refresh. Settle pumps the event loop until that refresh ends, so its rows
 * have reached the model before any assertion. RowOf looks rows up by register number, because the
 * model's order is not the list's.
 */
#include "support/MainFormFixture.h"

#include "overview/ui/OverviewModel.h"
#include "overview/ui/OverviewPage.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>

#include <array>

namespace {

using namespace Qt::Literals::StringLiterals;

// Six registers of a shop: the fixture's healthy one, a drive ending in 10
// days, documents 27 days on their way to the ОФД, a shift open 30 hours,
// one switched off and one whose password was changed.
class OverviewPageTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        for (TEmulatorHost &host : Others) {
            QString error;
            // Each host is started before SetUp reads its Port for the saved entries, and a failed
            // start stops the test with the host's error text.
            ASSERT_TRUE(host.Start(&error)) << error.toStdString();
        }
        // Others[0] serves Касса 2, whose drive expires in 10 days. Others[1] serves Касса 3, and
        // Others[2] serves Касса 4 with shift 41.
        Others[0].WithState([](TRegisterState &state) {
            state.FiscalDrive.ExpiryDate = TDateTime::FromDate(QDate::currentDate().addDays(10));
        });
        Others[1].WithState([](TRegisterState &state) {
            state.FiscalDrive.UnsignedDocs = {.Qty = 4, .FirstNum = 117,
                                              .FirstDateTime = TDateTime::FromQDateTime(state.Now().addDays(-27))};
        });
        Others[2].WithState([](TRegisterState &state) {
            state.Shift.IsOpen = true;
            state.Shift.Num = 41;
            state.Shift.LastOpen = TDateTime::FromQDateTime(state.Now().addSecs(-30 * 3600));
        });
        // Касса 6 points at a running host, so the wrong password, not the link, makes it fail.
        TKktEntry wrongPassword = Register(u"Касса 6"_s, Others[3].Port());
        wrongPassword.Pass = u"31"_s;
        // The list order gives the entries the numbers 1 to 6 that RowOf matches. Касса 1 uses the
        // fixture's Host, and Касса 5 uses a refused port.
        ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Касса 1"_s), Register(u"Касса 2"_s, Others[0].Port()),
                                                  Register(u"Касса 3"_s, Others[1].Port()),
                                                  Register(u"Касса 4"_s, Others[2].Port()),
                                                  Register(u"Касса 5"_s, RefusedPort()), wrongPassword}));
    }

    // The page as the user opens it, in the window on the screen.
    TOverviewPage &ShowPage()
    {
        Form->show();
        Form->SelectPage(ptOverview);
        return *PageOf<TOverviewPage>(ptOverview);
    }

    // Lets the refresh's rows reach the page until it has ended.
    static void Settle(TOverviewPage &page)
    {
        // Polls every 20 ms while the refresh runs. Wait then ends it for good, and a last
        // processEvents delivers whatever was posted as it finished.
        while (page.Refresh().Running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        page.Refresh().Wait();
        QCoreApplication::processEvents();
    }

    static const TOverviewRow &RowOf(const TOverviewPage &page, int number)
    {
        for (int i = 0; i < page.Model().rowCount(); ++i)
            if (page.Model().Row(i).Number == number)
                return page.Model().Row(i);
        // After the failure is recorded, a static empty row gives the caller something to read, so
        // the test goes on to report its other mismatches.
        static const TOverviewRow none;
        ADD_FAILURE() << "no row " << number;
        return none;
    }

    std::array<TEmulatorHost, 4> Others;
};

TEST_F(OverviewPageTest, ReadsEveryRegisterOnceShownEachRowWithItsOwnState)
{
    NewForm();
    TOverviewPage &page = ShowPage();
    // The first showing must start a refresh by itself.
    ASSERT_TRUE(page.Refresh().Running()); // the first showing reads
    Settle(page);

    ASSERT_EQ(page.Model().rowCount(), 6);
    EXPECT_EQ(RowOf(page, 1).Phase, opRead);
    EXPECT_EQ(RowOf(page, 1).Cell(ocFnExpiry).State, hsNormal);
    EXPECT_EQ(RowOf(page, 2).Cell(ocFnExpiry).State, hsWarning);
    EXPECT_EQ(RowOf(page, 2).Cell(ocFnExpiry).Text, u"10 дн."_s);
    EXPECT_EQ(RowOf(page, 3).Cell(ocUnsentDocs).State, hsError);
    EXPECT_EQ(RowOf(page, 4).Cell(ocShift).State, hsError);
    EXPECT_TRUE(RowOf(page, 4).Cell(ocShift).Text.startsWith(u"№ 41 с "_s)) << RowOf(page, 4).Cell(ocShift).Text.toStdString();
    EXPECT_EQ(RowOf(page, 5).Phase, opFailed);
    EXPECT_TRUE(RowOf(page, 5).Error.startsWith(u"Нет связи с ККТ"_s)) << RowOf(page, 5).Error.toStdString();
    EXPECT_EQ(RowOf(page, 6).Phase, opFailed);
    EXPECT_TRUE(RowOf(page, 6).Error.contains(u"аутентификации"_s)) << RowOf(page, 6).Error.toStdString();
    EXPECT_EQ(RowOf(page, 1).KktNum.isEmpty(), false);
    // Two registers failed, Касса 5 and Касса 6, so the label counts 2 without an answer.
    EXPECT_TRUE(Find<QLabel>(u"OverviewProgressLabel"_s)->text().contains(u"без ответа: 2"_s));

    // Showing the page again reads nothing by itself.
    Form->SelectPage(ptInfo);
    ShowPage();
    EXPECT_FALSE(page.Refresh().Running());
}

TEST_F(OverviewPageTest, EnterOnARowMakesThatRegisterCurrentAndOpensTheCheck)
{
    NewForm();
    TOverviewPage &page = ShowPage();
    Settle(page);
    auto *table = Find<QTableView>(u"OverviewTable"_s);
    // A descending sort lists Касса 6, 5, 4 and 3, so view row 3 is Касса 3 only after the sort.
    // Activation has to follow that mapping.
    table->sortByColumn(ocName, Qt::DescendingOrder); // the view's rows are no longer the list's
    const QModelIndex third = table->model()->index(3, ocName);
    ASSERT_EQ(third.data().toString(), u"Касса 3"_s);
    table->setCurrentIndex(third);
    emit table->activated(third);

    // Activating the row stores the selection both in the form and in Settings, switches to the
    // health page, and points the connection at Others[1], the host behind Касса 3.
    EXPECT_EQ(Form->KktSelectedIndex(), 3);
    EXPECT_EQ(Settings.Read(SettingKeys::KktSelectedIndex), 3);
    EXPECT_EQ(Form->CurrentPage()->Tag(), ptHealth);
    EXPECT_EQ(Form->ConnectionParams().TcpPort, Others[1].Port());
}

TEST_F(OverviewPageTest, AbortLeavesTheRestUnreadAndNoExchangeRunning)
{
    // Every host that would answer is held back a minute. Others[3] and the refused port fail on
    // their own.
    for (TEmulatorHost *host : {&Host, &Others[0], &Others[1], &Others[2]})
        host->Faults().SetAnswerDelayMs(60'000);
    NewForm();
    TOverviewPage &page = ShowPage();
    ASSERT_TRUE(page.Refresh().Running());
    Find<QPushButton>(u"OverviewAbortButton"_s)->click();
    // Settle returning at all shows that the abort does not wait for the delayed answers.
    Settle(page);

    // Nothing waited for the answers that would have taken a minute.
    for (int number : {1, 2, 3, 4}) {
        EXPECT_EQ(RowOf(page, number).Phase, opFailed) << number;
        EXPECT_TRUE(RowOf(page, number).Error.contains(u"прерван"_s)) << RowOf(page, number).Error.toStdString();
    }
    EXPECT_TRUE(Find<QLabel>(u"OverviewProgressLabel"_s)->text().contains(u"Опрос прерван"_s));
    // After the abort, Refresh is enabled again and Abort is disabled.
    EXPECT_TRUE(Find<QPushButton>(u"OverviewRefreshButton"_s)->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(u"OverviewAbortButton"_s)->isEnabled());
}

} // namespace

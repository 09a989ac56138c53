// Sums beyond what the fiscal drive holds are refused before any arithmetic
// on them (under UBSan an overflow here would abort the test).
#include "EmulatorFixture.h"

#include "emulator/Refusals.h"

namespace {

// Ten below the largest qint64: adding any amount above 10 to it would overflow. The emulator has
// to refuse such values before it computes with them.
constexpr qint64 Huge = std::numeric_limits<qint64>::max() - 10;

class TMoneyLimitsTest : public TEmulatorTest
{
protected:
    // A session client with the shift already opened. A failed OpenShift is recorded, but the
    // client is still returned.
    TRawFrameClient &ShiftOpen()
    {
        TRawFrameClient &client = SessionClient();
        EXPECT_EQ(client.Command(QStringLiteral("OpenShift"))["result"], 0);
        return client;
    }

    // One position with the given quantity and price; the tax, payment-form and product-type codes
    // stay fixed.
    static TJsonValue Goods(qint64 qty, qint64 price)
    {
        return {{"productName", "Товар"}, {"qty", qty}, {"price", price}, {"taxCode", 6},
                {"paymentFormCode", 4}, {"productTypeCode", 1}};
    }
};

} // namespace

TEST_F(TMoneyLimitsTest, CashInAndOutNearTheLimitsIsRefused)
{
    TRawFrameClient &client = ShiftOpen();
    const TJsonValue status = client.Command(QStringLiteral("GetStatus"));
    EXPECT_EQ(client.Command(QStringLiteral("BringMoney"), {{"cash", Huge}})["result"], rcBadParameter);
    EXPECT_EQ(client.Command(QStringLiteral("BringMoney"), {{"cash", 1}})["result"], 0);
    EXPECT_EQ(client.Command(QStringLiteral("WithdrawMoney"), {{"cash", Huge}})["result"], rcBadParameter);
    // The drawer keeps what it had.
    EXPECT_EQ(client.Command(QStringLiteral("GetStatus"))["shiftInfo"]["cash"],
              status["shiftInfo"]["cash"].get<qint64>() + 1);
}

TEST_F(TMoneyLimitsTest, PositionsAndPaymentsThatWouldOverflowAreRefused)
{
    TRawFrameClient &client = ShiftOpen();
    ASSERT_EQ(client.Command(QStringLiteral("OpenCheck"), {{"checkID", "limits-1"}, {"checkType", 0}, {"taxSystem", 1}})["result"], 0);
    struct Case { const char *name; TJsonValue goods; };
    // The quantity is huge but the sum is small. The row shows that price × quantity is checked
    // even when a sum is given.
    TJsonValue withSum = Goods(Huge, 100);
    withSum["sum"] = 100;
    TJsonValue hugeSum = Goods(10000, 100);
    hugeSum["sum"] = Huge;
    const Case cases[] = {
        {"price × quantity", Goods(10000, Huge)},
        {"price × quantity with a sum", withSum},
        {"quantity × price", Goods(Huge, 2)},
        {"sum", hugeSum},
    };
    for (const Case &c : cases)
        EXPECT_EQ(client.Command(QStringLiteral("AddGoods"), c.goods)["result"], rcBadParameter) << c.name;
    ASSERT_EQ(client.Command(QStringLiteral("AddGoods"), Goods(10000, 100))["result"], 0);

    // Non-cash payments whose total wraps past zero.
    const TJsonValue wrapping = {{"payment", {{"cash", 0}, {"ecash", Huge}, {"prepayment", Huge}, {"credit", 4}}}};
    EXPECT_EQ(client.Command(QStringLiteral("CloseCheck"), wrapping)["result"], rcBadParameter);
    EXPECT_EQ(client.Command(QStringLiteral("CloseCheck"), {{"payment", {{"cash", Huge}}}})["result"], rcBadParameter);
    // An ordinary cash payment still closes the receipt after the refusals, so they left the
    // receipt open and intact.
    EXPECT_EQ(client.Command(QStringLiteral("CloseCheck"), {{"payment", {{"cash", 100}}}})["result"], 0);
}

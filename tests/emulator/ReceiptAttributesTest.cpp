// Agents and industry attributes of receipts, as the register judges them.
#include "ClientFixture.h"

#include "emulator/RegisterState.h"

namespace {

using namespace Qt::Literals::StringLiterals;

class TReceiptAttributesTest : public TClientTest
{
protected:
    // Opens the shift directly in the register state and starts a session, so every test begins
    // ready to open a receipt.
    void SetUp() override
    {
        TClientTest::SetUp();
        Register.WithState([](TRegisterState &state) {
            state.Shift.IsOpen = true;
            state.Shift.LastOpen = state.NowDateTime();
        });
        ASSERT_TRUE(Session());
    }

    bool Open(const QList<TIndustryAttribute> &attributes = {})
    {
        TOpenCheckInfo info;
        info.IndustryAttributes = attributes;
        QString id;
        int shiftNum = 0, checkNum = 0;
        return Client.OpenCheck(info, id, shiftNum, checkNum, true, TSessionEnd::Keep);
    }

    bool Add(const TGoodsInfo &goods)
    {
        TSaleInfo sale;
        return Client.AddGoods(goods, sale, TSessionEnd::Keep);
    }

    // A one-unit position priced 10, with tax code 6, payment form 4 and product type 4.
    static TGoodsInfo Position()
    {
        TGoodsInfo goods;
        goods.ProductName = u"Услуга"_s;
        goods.Qty = *TCurrency::FromText(u"1"_s);
        goods.Price = *TCurrency::FromText(u"10"_s);
        goods.TaxCode = 6;
        goods.PaymentFormCode = 4;
        goods.ProductTypeCode = 4;
        return goods;
    }
};

TEST_F(TReceiptAttributesTest, IndustryAttributesNeedAFederalBodyAndADate)
{
    const TIndustryAttribute good{u"003"_s, TDateTime::FromDate(QDate(2026, 1, 5)), u"12"_s, u"значение"_s};
    // The federal body given as text instead of "003" makes OpenCheck fail with error code 3. The
    // same attribute with "003" is accepted.
    EXPECT_FALSE(Open({{u"Минфин"_s, good.DocDate, good.DocNum, good.Value}}));
    EXPECT_EQ(Client.ErrorCode(), 3);
    EXPECT_TRUE(Open({good})) << Client.ErrorMessage().toStdString();

    TGoodsInfo goods = Position();
    goods.IndustryAttributes = {good};
    EXPECT_TRUE(Add(goods)) << Client.ErrorMessage().toStdString();
}

TEST_F(TReceiptAttributesTest, AnAgentNeedsItsKindAndTheSuppliersInn)
{
    ASSERT_TRUE(Open());
    TGoodsInfo goods = Position();
    goods.PayAgentPresent = true;
    goods.PayAgent.Code = 5;
    // Code 5 without a supplier INN is refused with error 3. With the INN set, code 9 is still
    // refused and code 5 is accepted.
    EXPECT_FALSE(Add(goods)) << "an empty supplier INN";
    EXPECT_EQ(Client.ErrorCode(), 3);
    goods.PayAgent.Code = 9;
    goods.PayAgent.SupplierINN = u"7701234560"_s;
    EXPECT_FALSE(Add(goods));
    goods.PayAgent.Code = 5;
    EXPECT_TRUE(Add(goods)) << Client.ErrorMessage().toStdString();
}

} // namespace

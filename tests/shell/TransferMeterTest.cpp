#include "shell/TransferMeter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TransferMeterTest, ShowsTheShareAndRateWhileSendingThenTheAnswerWait)
{
    TTransferMeter meter;
    constexpr qint64 MiB = 1024 * 1024;
    EXPECT_TRUE(meter.Sent(MiB / 4, 4 * MiB, 1000));
    EXPECT_FALSE(meter.Sent(MiB, 4 * MiB, 1500)) << "one update waits to be shown";
    TTransferView view = meter.View(1500);
    EXPECT_TRUE(view.Visible);
    EXPECT_EQ(view.Percent, 25);
    EXPECT_EQ(view.Text, u"1,0 МБ из 4,0 МБ, 2,0 МБ/с"_s);
    meter.Shown();

    EXPECT_TRUE(meter.Sent(4 * MiB, 4 * MiB, 2000));
    view = meter.View(7300);
    EXPECT_EQ(view.Percent, -1);
    EXPECT_EQ(view.Text, u"Ожидание ответа ККТ  0:05"_s);
    EXPECT_EQ(TTransferMeter::ElapsedText(75'400), u"1:15"_s);

    // The next request starts its own clock; a small one shows nothing.
    meter.Shown();
    EXPECT_FALSE(meter.Sent(100, 100, 9000));
    EXPECT_FALSE(meter.View(9000).Visible);
}

TEST(TransferMeterTest, ARangeOfDocumentsCountsTheDocuments)
{
    TTransferMeter meter;
    meter.Step(3, 12);
    const TTransferView view = meter.View(0);
    EXPECT_TRUE(view.Visible);
    EXPECT_EQ(view.Percent, 25);
    EXPECT_EQ(view.Text, u"Получено документов: 3 из 12"_s);
}

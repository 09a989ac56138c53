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

TEST(TransferMeterTest, TwoFilesMakeOneBarWithAnEndlessWaitOnlyAfterTheLast)
{
    TTransferMeter meter;
    meter.SetParts(2);
    constexpr qint64 KiB = 1024;
    meter.Sent(256 * KiB, 512 * KiB, 0);
    EXPECT_EQ(meter.View(0).Percent, 25);
    EXPECT_TRUE(meter.View(0).Text.startsWith(u"Файл 1 из 2: 256,0 КБ из 512,0 КБ"_s)) << meter.View(0).Text.toStdString();
    meter.Sent(512 * KiB, 512 * KiB, 100);
    EXPECT_EQ(meter.View(1100).Percent, 50) << "the wait between the files keeps the bar";
    EXPECT_EQ(meter.View(1100).Text, u"Файл 1 из 2: Ожидание ответа ККТ  0:01"_s);

    meter.Sent(128 * KiB, 256 * KiB, 2000);
    EXPECT_EQ(meter.View(2000).Percent, 75);
    EXPECT_TRUE(meter.View(2000).Text.startsWith(u"Файл 2 из 2: 128,0 КБ из 256,0 КБ"_s)) << meter.View(2000).Text.toStdString();
    meter.Sent(256 * KiB, 256 * KiB, 2100);
    EXPECT_EQ(meter.View(2100).Percent, -1);
    EXPECT_EQ(meter.View(2100).Text, u"Ожидание ответа ККТ  0:00"_s);
}

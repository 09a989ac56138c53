/*
 * Tests the progress meter for transfers to the register: the bar share and text while bytes go
 * out, the wait for the answer once everything is sent, ranges of documents, and uploads of files
 * whose requests are larger than the files. Sent reports whether there is a change to show, View
 * builds what to show at a given millisecond, and Shown marks the current view as shown.
 */
#include "shell/TransferMeter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(TransferMeterTest, ShowsTheShareAndRateWhileSendingThenTheAnswerWait)
{
    TTransferMeter meter;
    constexpr qint64 MiB = 1024 * 1024;
    // The first update is shown at once.
    EXPECT_TRUE(meter.Sent(MiB / 4, 4 * MiB, 1000));
    // A further update while one is still unshown returns false.
    EXPECT_FALSE(meter.Sent(MiB, 4 * MiB, 1500)) << "one update waits to be shown";
    TTransferView view = meter.View(1500);
    EXPECT_TRUE(view.Visible);
    // 1 MiB of 4 is 25 percent.
    EXPECT_EQ(view.Percent, 25);
    EXPECT_EQ(view.Text, u"1,0\u00A0МБ из 4,0\u00A0МБ, 2,0\u00A0МБ/с"_s);
    meter.Shown();

    EXPECT_TRUE(meter.Sent(4 * MiB, 4 * MiB, 2000));
    // Everything was sent at 2000; at 7300 the bar is endless (-1) and the wait shows 5 whole
    // seconds.
    view = meter.View(7300);
    EXPECT_EQ(view.Percent, -1);
    EXPECT_EQ(view.Text, u"Ожидание ответа ККТ  0:05"_s);
    // 75.4 seconds shows as 1:15.
    EXPECT_EQ(TTransferMeter::ElapsedText(75'400), u"1:15"_s);

    // The next request starts its own clock; a small one shows nothing.
    meter.Shown();
    // A request of 100 bytes sent in one go shows nothing.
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

TEST(TransferMeterTest, FilesShowTheirOwnBytesAsOneBarWithAnEndlessWaitOnlyAfterTheLast)
{
    TTransferMeter meter;
    constexpr qint64 KiB = 1024;
    // Files of 600 and 200 KiB leave as requests of 800 and 268 KiB.
    meter.SetFiles({600 * KiB, 200 * KiB});
    meter.Sent(400 * KiB, 800 * KiB, 0);
    // 400 of the first 800 KiB request is half of the 600 KiB file, so 300 KiB; 300 of both files'
    // 800 KiB is 37.5, shown as 37 percent.
    EXPECT_EQ(meter.View(1000).Percent, 37);
    EXPECT_EQ(meter.View(1000).Text, u"Файл 1 из 2: 300,0\u00A0КБ из 600,0\u00A0КБ, 300,0\u00A0КБ/с"_s);
    meter.Sent(800 * KiB, 800 * KiB, 1000);
    // With the first file done, 600 of 800 KiB is 75 percent.
    EXPECT_EQ(meter.View(2000).Percent, 75) << "the wait between the files keeps the bar";
    EXPECT_EQ(meter.View(2000).Text, u"Файл 1 из 2: Ожидание ответа ККТ  0:01"_s);

    meter.Sent(134 * KiB, 268 * KiB, 3000);
    // Half of the second request is 100 of 200 KiB; 700 of 800 KiB is 87.5, shown as 87 percent.
    EXPECT_EQ(meter.View(3000).Percent, 87);
    EXPECT_TRUE(meter.View(3000).Text.startsWith(u"Файл 2 из 2: 100,0\u00A0КБ из 200,0\u00A0КБ"_s));
    meter.Sent(268 * KiB, 268 * KiB, 3100);
    // The bar becomes endless only after the last file.
    EXPECT_EQ(meter.View(3100).Percent, -1);
    EXPECT_EQ(meter.View(3100).Text, u"Ожидание ответа ККТ  0:00"_s);
}

TEST(TransferMeterTest, OneFileShowsItsSizeNotTheWires)
{
    TTransferMeter meter;
    constexpr qint64 MiB = 1024 * 1024;
    meter.SetFiles({40 * MiB});
    meter.Sent(26 * MiB, 52 * MiB, 0);
    // 26 of 52 MiB on the wire is half, which shows as 20 MiB of the 40 MiB file.
    EXPECT_EQ(meter.View(500).Percent, 50);
    EXPECT_EQ(meter.View(500).Text, u"20,0\u00A0МБ из 40,0\u00A0МБ, 40,0\u00A0МБ/с"_s);
}

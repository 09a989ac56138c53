/*
 * Unit tests for the marking-code field rules and text tables, the scanner burst splitter and the
 * scanner device name. FieldRule is checked over pairs of planned status and measure unit. The
 * lists are checked by size and end entries, and the text lookups return Unknown for codes they do
 * not know. LastCode is fed mixes of CR and LF, and DeviceName is checked with and without an
 * explicit device.
 */
#include "receipts/MarkCheck.h"
#include "receipts/ScannerBurst.h"
#include "receipts/ScannerDevice.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(MarkCheckTest, PlannedStatusAndMeasureUnitDecideTheEditableFields)
{
    struct TCase
    {
        int Status;
        int Unit;
        bool UnitEditable, QtyEditable, QtyTextGreyed, PartEditable;
    };
    // Statuses 1, 3 and 255 lock every field. Statuses 2 and 4 with unit 0 open the unit and part
    // fields and grey the quantity text. With unit 11 or 41, the quantity becomes editable and the
    // part locks.
    const TCase cases[] = {
        {1, 0, false, false, false, false},  {3, 0, false, false, false, false},
        {255, 0, false, false, false, false}, {2, 0, true, false, true, true},
        {4, 0, true, false, true, true},     {2, 11, true, true, false, false},
        {4, 41, true, true, false, false},
    };
    for (const TCase &c : cases) {
        const MarkCheck::TFieldRule rule = MarkCheck::FieldRule(c.Status, c.Unit);
        EXPECT_EQ(rule.MeasureUnitEditable, c.UnitEditable) << c.Status << "/" << c.Unit;
        EXPECT_EQ(rule.QtyEditable, c.QtyEditable) << c.Status << "/" << c.Unit;
        EXPECT_EQ(rule.QtyTextGreyed, c.QtyTextGreyed) << c.Status << "/" << c.Unit;
        EXPECT_EQ(rule.PartEditable, c.PartEditable) << c.Status << "/" << c.Unit;
    }
}

TEST(MarkCheckTest, ListsAndUnknownCodes)
{
    EXPECT_EQ(MarkCheck::PlannedStatuses().size(), 5);
    EXPECT_EQ(MarkCheck::PlannedStatuses().last().Code, 255);
    EXPECT_EQ(MarkCheck::MeasureUnits().size(), 24);
    EXPECT_EQ(MarkCheck::MeasureUnits().first().Text, u"(0) Штуки или единицы"_s);
    EXPECT_EQ(MarkCheck::CheckResultText(5), u"Unknown"_s);
    EXPECT_EQ(MarkCheck::McTypeText(-1), u"Unknown"_s);
    EXPECT_EQ(MarkCheck::ProcessingResultText(3), u"Unknown"_s);
    EXPECT_EQ(MarkCheck::PlannedStatusCheckText(0), u"Unknown"_s);
}

TEST(ScannerBurstTest, TheLastCodeIsSplitAtCarriageReturnsWithoutLineFeeds)
{
    // A CR ends a code and an LF is dropped: "\r\n\rA\nB" gives AB. Trailing CRs leave the last
    // non-empty code, so "A\r\r\n\r" gives A, and input with no code gives an empty string.
    EXPECT_EQ(TScannerBurst::LastCode(u"A\r\nB\r\n"_s), u"B"_s);
    EXPECT_EQ(TScannerBurst::LastCode(u"\r\n\rA\nB"_s), u"AB"_s);
    EXPECT_EQ(TScannerBurst::LastCode(u"A\r\r\n\r"_s), u"A"_s);
    EXPECT_EQ(TScannerBurst::LastCode(u"A"_s), u"A"_s);
    EXPECT_TRUE(TScannerBurst::LastCode(u"\n\r\n"_s).isEmpty());
    EXPECT_TRUE(TScannerBurst::LastCode(QString()).isEmpty());
}

TEST(ScannerDeviceTest, PortNumbersMapToLinuxSerialPortsUnlessADeviceIsSet)
{
    // Port numbers count from 1, so port 1 is ttyS0 and port 12 is ttyS11. A device of a single
    // space counts as unset, and any other device name is used as given.
    EXPECT_EQ((TScannerDevice{true, 1, QString()}.DeviceName()), u"/dev/ttyS0"_s);
    EXPECT_EQ((TScannerDevice{true, 12, u" "_s}.DeviceName()), u"/dev/ttyS11"_s);
    EXPECT_EQ((TScannerDevice{true, 3, u"/dev/ttyACM0"_s}.DeviceName()), u"/dev/ttyACM0"_s);
}

} // namespace

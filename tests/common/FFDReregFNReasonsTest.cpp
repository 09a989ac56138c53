/*
 * Tests the bit-set helpers of TFFDReregFNReason, which pack reason bit numbers into a qint64
 * code. It also tests TFFDReregFNReasonCollection, the built-in ordered list of reasons with their
 * bit numbers and names. The first test fixes how bit numbers outside 0..31 are folded or dropped.
 * The second fixes the list's order and its first-match lookup by bit.
 */
#include "common/FFDReregFNReasons.h"

#include <gtest/gtest.h>

using R = TFFDReregFNReason;

TEST(FFDReregFNReasons, ReasonCodeBitSet)
{
    EXPECT_EQ(R::GetReasonCode({0, 31}), Q_INT64_C(0x80000001)); // positive, upper half 0
    // GetReasonCode folds 33 onto bit 1, giving 2; repeated numbers are harmless and negative ones
    // are dropped.
    EXPECT_EQ(R::GetReasonCode({33}), 2);
    EXPECT_EQ(R::GetReasonCode({}), 0);
    EXPECT_EQ(R::GetReasonCode({1, 1, 3}), 0xA);
    EXPECT_EQ(R::GetReasonCode({-1}), 0);

    // Unlike GetReasonCode, ReasonIsEnabled tests the given bit among all 64. Numbers from 64 up
    // or below 0 are false even for a code of all ones.
    EXPECT_TRUE(R::ReasonIsEnabled(21, Q_INT64_C(1) << 21));
    EXPECT_FALSE(R::ReasonIsEnabled(20, Q_INT64_C(1) << 21));
    EXPECT_TRUE(R::ReasonIsEnabled(33, Q_INT64_C(1) << 33)); // a full 64-bit test
    EXPECT_TRUE(R::ReasonIsEnabled(63, -1));
    EXPECT_FALSE(R::ReasonIsEnabled(64, -1));
    EXPECT_FALSE(R::ReasonIsEnabled(-1, -1));

    // A code built from every reason in the collection leaves bits 22..30 clear, since no reason
    // uses them.
    const TFFDReregFNReasonCollection reasons;
    QList<int> all;
    for (const TFFDReregFNReason &reason : reasons.Items())
        all.append(reason.BitNum());
    const qint64 code = R::GetReasonCode(all);
    for (int bit = 22; bit <= 30; ++bit)
        EXPECT_FALSE(R::ReasonIsEnabled(bit, code)) << bit;

    struct TCase
    {
        int Bit;
        bool On;
        qint64 Before;
        qint64 After;
    };
    // SetReasonEnabled folds bit numbers as GetReasonCode does. Clearing a bit also drops the
    // upper 32 bits, even when that bit was already clear, and a negative number leaves the value
    // alone.
    const std::vector<TCase> cases = {
        {1, false, Q_INT64_C(0x100000002), 0}, // switching off clears bits 32..63 too
        {5, false, Q_INT64_C(0x100000000), 0},
        {1, true, 0, 2},
        {33, true, 0, 2},
        {31, true, 1, Q_INT64_C(0x80000001)},
        {31, false, Q_INT64_C(0x80000001), 1},
        {-1, true, 7, 7},
    };
    for (const TCase &c : cases) {
        qint64 value = c.Before;
        R::SetReasonEnabled(c.Bit, c.On, value);
        EXPECT_EQ(value, c.After) << c.Bit << " " << c.On << " " << c.Before;
    }
}

TEST(FFDReregFNReasons, CollectionHoldsTheReasonsInOrder)
{
    TFFDReregFNReasonCollection reasons;
    // There are 23 reasons: bits 0..21 at indexes 0..21, then bit 31 at index 22.
    ASSERT_EQ(reasons.Count(), 23);
    for (int i = 0; i <= 21; ++i)
        EXPECT_EQ(reasons.GetItem(i).BitNum(), i);
    EXPECT_EQ(reasons.GetItem(22).BitNum(), 31);
    EXPECT_EQ(reasons.GetItem(0).Name(), QString::fromUtf8("Замена фискального накопителя"));
    EXPECT_EQ(reasons.GetName(15),
              QString::fromUtf8("Перевод ККТ в режим, не позволяющий оказывать услуги платежного агента"));
    EXPECT_EQ(reasons.GetName(31), QString::fromUtf8("Иные причины"));
    // GetName and the static GetReasonName look up by bit number, not by index, and an unused bit
    // gives an empty name.
    EXPECT_EQ(reasons.GetName(25), QString());
    EXPECT_EQ(TFFDReregFNReasonCollection::GetReasonName(21), QString::fromUtf8("Изменение версии ФФД"));
    EXPECT_EQ(TFFDReregFNReasonCollection::GetReasonName(22), QString());

    // Add appends and returns the new index. GetName takes the first item with the bit, so a
    // duplicate stays hidden until the earlier item is replaced through SetItem.
    EXPECT_EQ(reasons.Add(TFFDReregFNReason(31, "second")), 23);
    EXPECT_EQ(reasons.GetName(31), QString::fromUtf8("Иные причины")); // the first one wins
    reasons.SetItem(22, TFFDReregFNReason(30, "replaced"));
    EXPECT_EQ(reasons.GetName(30), QStringLiteral("replaced"));
    EXPECT_EQ(reasons.GetName(31), QStringLiteral("second"));
}

#include "config/ConfigOutcome.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Only the section written is compared: the rest of either record is
// whatever it happened to hold.
TEST(ConfigOutcomeTest, TheSectionReadBackIsComparedWithTheOneWritten)
{
    TConfigParams written;
    written.OFD.OkpUrl = u"okp.other.ru"_s;
    written.Headers.Head = u"Шапка"_s;
    TConfigParams readBack;
    readBack.OFD = written.OFD;
    EXPECT_EQ(TConfigOutcome::Written(csOFD, written, readBack).Kind, okDone);
    readBack.OFD.OkpUrl = u"okp.zorv-test.ru"_s;
    const TOutcome outcome = TConfigOutcome::Written(csOFD, written, readBack);
    EXPECT_EQ(outcome.Kind, okNotDone);
    EXPECT_EQ(outcome.Line, u"Настройки не записаны: в ККТ другие значения, чем записывались"_s);
}

} // namespace

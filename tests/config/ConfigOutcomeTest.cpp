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

// A file written whole: members the program does not know count as much
// as those it knows.
TEST(ConfigOutcomeTest, AFileReadBackMustHoldEveryMemberWritten)
{
    const QByteArray written = R"({"ofd":{"url_ofd":"ofd.ru","retryCount":9},"version":3})";
    const struct
    {
        QByteArray ReadBack;
        TOutcomeKind Kind;
    } cases[] = {
        {written, okDone},
        {R"({"ofd":{"url_ofd":"ofd.ru","retryCount":9,"extra":1},"version":3.0,"more":[]})", okDone},
        {R"({"ofd":{"url_ofd":"ofd.ru","retryCount":3},"version":3})", okNotDone},
        {R"({"ofd":{"url_ofd":"ofd.ru"},"version":3})", okNotDone},
        {R"({"ofd":{"url_ofd":"ofd.ru","retryCount":null},"version":3})", okNotDone},
        {R"({"ofd":[],"version":3})", okNotDone},
        {"not json", okUnknown},
        {"[]", okUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ReadBack.toStdString());
        EXPECT_EQ(TConfigOutcome::FileWritten(written, c.ReadBack).Kind, c.Kind);
    }
}

} // namespace

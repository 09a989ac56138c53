#include "config/ConfigOutcome.h"
#include "protocol/ConfigText.h"

#include "support/OutcomeReadings.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Only the section written is compared: the rest of either record is
// whatever it happened to hold.
TEST(ConfigOutcomeTest, TheSectionReadBackIsComparedWithTheOneWrittenAndTheOneBefore)
{
    TConfigParams before;
    before.OFD.OkpUrl = u"okp.zorv-test.ru"_s;
    TConfigParams written;
    written.OFD.OkpUrl = u"okp.other.ru"_s;
    written.Headers.Head = u"Шапка"_s;
    TConfigParams readBack;
    readBack.OFD = written.OFD;
    EXPECT_EQ(TConfigOutcome::Written(csOFD, before, written, readBack).Kind, okDone);
    readBack.OFD = before.OFD;
    const TOutcome outcome = TConfigOutcome::Written(csOFD, before, written, readBack);
    EXPECT_EQ(outcome.Kind, okNotDone);
    EXPECT_EQ(outcome.Line, u"Настройки не записаны: в ККТ остались прежние значения"_s);
    readBack.OFD.OkpUrl = u"okp.third.ru"_s;
    EXPECT_EQ(TConfigOutcome::Written(csOFD, before, written, readBack).Kind, okUnknown);
}

TConfigParams Servers(const QByteArray &ofdFile)
{
    TConfigParams params;
    ParseConfigText(QString::fromUtf8(ofdFile), params);
    return params;
}

QByteArray FileAnswer(const QByteArray &text)
{
    return R"({"result":0,"Data":")" + text.toBase64() + R"("})";
}

// Four kinds of reading after a lost answer: another register at the
// address, the same one moved as the command moves it, the same one moved
// otherwise, an answer without a member the judge relies on.
TEST(ConfigOutcomeTest, TheWriteProbeBelievesOnlyTheSameRegisterHoldingTheValuesWritten)
{
    const QByteArray oldFile = R"({"ofd":{"url_ofd":"ofd.old.ru","port_ofd":7777}})";
    const QByteArray newFile = R"({"ofd":{"url_ofd":"ofd.new.ru","port_ofd":7777}})";
    const QByteArray thirdFile = R"({"ofd":{"url_ofd":"ofd.third.ru","port_ofd":7777}})";
    const TOutcomeProbe probe = TConfigOutcome::WriteProbe(SameKkt, csOFD, Servers(oldFile), Servers(newFile));
    const TReadingCase cases[] = {
        {"another register",
         ProbeReading(probe, {StatusAnswer([](TJsonValue &s) { s["kktNum"] = OtherKkt; }), FileAnswer(newFile)}),
         okUnknown, OtherRegister},
        {"done", ProbeReading(probe, {StatusAnswer(), FileAnswer(newFile)}), okDone, u"Настройки записаны"_s},
        {"not done", ProbeReading(probe, {StatusAnswer(), FileAnswer(oldFile)}), okNotDone,
         u"Настройки не записаны"_s},
        {"other values", ProbeReading(probe, {StatusAnswer(), FileAnswer(thirdFile)}), okUnknown, NeitherWay},
        {"a file without contents", ProbeReading(probe, {StatusAnswer(), R"({"result":0})"}), okUnknown,
         Lacks("Data")},
    };
    ExpectReadings(cases);
}

// A file written whole: members the program does not know count as much
// as those it knows; not done only when the file is as it was before.
TEST(ConfigOutcomeTest, AFileReadBackMustHoldEveryMemberWritten)
{
    const QByteArray before = R"({"ofd":{"url_ofd":"ofd.ru","retryCount":3},"version":3})";
    const QByteArray written = R"({"ofd":{"url_ofd":"ofd.ru","retryCount":9},"version":3})";
    const struct
    {
        QByteArray ReadBack;
        TOutcomeKind Kind;
    } cases[] = {
        {written, okDone},
        {R"({"ofd":{"url_ofd":"ofd.ru","retryCount":9,"extra":1},"version":3.0,"more":[]})", okDone},
        {before, okNotDone},
        {R"({"ofd":{"url_ofd":"ofd.ru"},"version":3})", okUnknown},
        {R"({"ofd":{"url_ofd":"ofd.ru","retryCount":null},"version":3})", okUnknown},
        {R"({"ofd":[],"version":3})", okUnknown},
        {"not json", okUnknown},
        {"[]", okUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ReadBack.toStdString());
        EXPECT_EQ(TConfigOutcome::FileWritten(before, written, c.ReadBack).Kind, c.Kind);
    }
}

} // namespace

/*
 * Checks how logging turns records into text: numbered-argument substitution, per-type argument
 * texts under a Russian locale, the time-pattern formatter, and how a target fills its record
 * format once it belongs to a manager. SampleTime and SampleRecord give every record the same
 * moment, logger name and level choice, so expected strings can be written out literally.
 * TLocaleScope restores the default locale after each test.
 */
#include "MemoryLogTarget.h"

#include "logging/LogArgs.h"
#include "logging/LogManager.h"
#include "logging/LogTimeFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// 45 ms past 14:07:09 on 5 March 2024, so padded patterns show "045" and the single "z" shows
// "45".
const TDateTime SampleTime = TDateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)));

TLogRec SampleRecord(TLogLevel level, const QString &message = QStringLiteral("text"))
{
    // The logger name "M" shows up as "(M)" in the default layout.
    return TLogRec{SampleTime, QStringLiteral("M"), message, level, 7};
}

// Sets the default locale for one test.
class TLocaleScope
{
public:
    // FSaved is default-constructed before this body runs, so it holds the locale that was the
    // default beforehand, and the destructor puts exactly that back.
    explicit TLocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TLocaleScope() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

} // namespace

TEST(FormatMessageArgs, InsertsEachArgumentOnce)
{
    struct TCase
    {
        QString Message;
        TLogArgs Args;
        QString Expected;
    };
    // Text that has been inserted is never scanned again, so an argument "{0}" stays literal.
    // Indices with a leading zero, indices past the argument list and "{}" are left as written.
    // Doubled braces keep their outer pair, so "{{0}}" gives "{a}". Two-digit indices are read
    // whole: "{10}" takes the eleventh argument, "ten", not argument 1 followed by "0".
    const TCase cases[] = {
        {"{0} of {1}", {3, 5}, "3 of 5"},
        {"{0} and {0}", {"{0}"}, "{0} and {0}"},
        {"{0} {1}", {"{1}", "x"}, "{1} x"},
        {"{2} {0} {}", {"a"}, "{2} a {}"},
        {"{00} {01} {1} {{0}}", {"a", "b"}, "{00} {01} b {a}"},
        {"{10}{1}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten1"},
        {"unchanged {0}", {}, "unchanged {0}"},
        {"{0}", {"Привет"}, "Привет"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FormatMessageArgs(c.Message, c.Args), c.Expected) << c.Message.toStdString();
}

TEST(FormatMessageArgs, ArgumentTexts)
{
    // Under this locale doubles and currency take a decimal comma and no group separators, while
    // booleans stay "True" and "False".
    const TLocaleScope locale(QLocale(QLocale::Russian, QLocale::Russia));
    const int *plainPointer = nullptr;
    const QObject *noObject = nullptr;
    const struct
    {
        TLogArg Arg;
        QString Expected;
    } cases[] = {
        {-42, "-42"},
        {qint64(1) << 40, "1099511627776"},
        {18446744073709551615ull, "18446744073709551615"},
        {true, "True"},
        {false, "False"},
        {'x', "x"},
        {QChar(0x0416), "Ж"},
        {1234567.5, "1234567,5"},
        {0.1, "0,1"},
        {TCurrency::FromUnits(125000), "12,5"},
        {TCurrency::FromUnits(120000), "12"},
        {TCurrency::FromUnits(-1), "-0,0001"},
        {QStringLiteral("текст"), "текст"},
        {QVariant(17), "17"},
        {QCoreApplication::instance(), "QCoreApplication"},
        {&QObject::staticMetaObject, "QObject"},
        {noObject, ""},
        {plainPointer, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Arg.ToText(), c.Expected);
}

TEST(FormatLogTime, PatternLetters)
{
    const struct
    {
        QString Pattern;
        QString Expected;
    } cases[] = {
        {"yy-mm-dd hh:mm:ss.zzzz", "24-03-05 14:07:09.045"},
        {"yy-mm-dd hh:mm:ss.zzz", "24-03-05 14:07:09.045"},
        {"yyyy.mm.dd", "2024.03.05"},
        {"d.m.y h:n:s.z", "5.3.24 14:7:9.45"},
        {"dd.mm.yyyy hh:nn", "05.03.2024 14:07"},
        {"HH:MM", "14:07"},
        {"hh 'h' mm", "14 h 07"},
        {"\"Date\" yyyy-mm", "Date 2024-03"},
        {"[hh]", "[14]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatLogTime(c.Pattern, SampleTime), c.Expected) << c.Pattern.toStdString();

    // An empty pattern, an unclosed quote, or a run of letters longer than the formatter allows
    // gives nullopt rather than partial text.
    for (const QString pattern : {"", "yyyy 'open", "hhh", "yyyyy", "sss", "nnn", "mmmmm", "ddddd"})
        EXPECT_EQ(FormatLogTime(pattern, SampleTime), std::nullopt) << pattern.toStdString();
}

class FormatLogRecordTest : public ::testing::Test
{
protected:
    TMemoryLogTarget *AddTarget()
    {
        // False makes this a synchronous target. The manager takes ownership, and the returned raw
        // pointer stays valid for as long as FManager lives.
        auto target = std::make_unique<TMemoryLogTarget>(false);
        TMemoryLogTarget *raw = target.get();
        FManager.AddLogTarget(std::move(target));
        return raw;
    }

    TLogManager FManager;
};

TEST_F(FormatLogRecordTest, LevelNamesPaddedAndCapitalised)
{
    TMemoryLogTarget *target = AddTarget();
    target->SetLogRecordFormat(QStringLiteral("<{level}>"));
    const struct
    {
        bool Upper;
        bool Align;
        TLogLevel Level;
        QString Expected;
    } cases[] = {
        {true, true, lvlError, "<ERROR  >"},   {true, true, lvlWarning, "<WARNING>"},
        {true, true, lvlInfo, "<INFO   >"},    {false, true, lvlDebug, "<Debug  >"},
        {false, false, lvlTrace, "<Trace>"},   {true, false, lvlWarning, "<WARNING>"},
    };
    // The flags are changed between calls on the same target, so each FormatLogRecord reads the
    // current settings.
    for (const auto &c : cases) {
        target->SetLogLevelInUppercase(c.Upper);
        target->SetLogLevelAllign(c.Align);
        EXPECT_EQ(target->FormatLogRecord(SampleRecord(c.Level)), c.Expected);
    }
}

TEST_F(FormatLogRecordTest, DefaultLayoutAndCounter)
{
    TMemoryLogTarget *target = AddTarget();
    target->SetLogRecordFormat(TLogTarget::DefaultRecordFormat);
    // The default layout puts the time, the counter in brackets, the padded level, the logger name
    // in parentheses, and then the message after " >> ". The counter is 1 because this is the
    // first record formatted.
    EXPECT_EQ(target->FormatLogRecord(SampleRecord(lvlInfo)), "24-03-05 14:07:09.045 [1] INFO    (M)  >> text");

    target->SetLogRecordFormat(QStringLiteral("{message}"));
    EXPECT_EQ(target->FormatLogRecord(SampleRecord(lvlInfo, "only")), "only");
    target->SetLogRecordFormat(QStringLiteral("{counter}"));
    // Every FormatLogRecord call on the target advances the counter, even when the format does not
    // show it, so the third call gives 3.
    EXPECT_EQ(target->FormatLogRecord(SampleRecord(lvlInfo)), "3");
    EXPECT_EQ(target->RecordCounter(), 3);
}

TEST_F(FormatLogRecordTest, PlaceholdersFilledOnceAndNotInsideInsertedTexts)
{
    TMemoryLogTarget *target = AddTarget();
    target->SetLogRecordFormat(QStringLiteral("{loggername}|{message}|{message}|{unknown}"));
    TLogRec record = SampleRecord(lvlError, QStringLiteral("{counter}"));
    record.LoggerName = QStringLiteral("{message}");
    // Each placeholder in the format is filled once. Texts taken from the record, such as
    // "{message}" as the logger name or "{counter}" as the message, are not expanded again, and an
    // unknown placeholder stays literal.
    EXPECT_EQ(target->FormatLogRecord(record), "{message}|{counter}|{message}|{unknown}");
}

TEST_F(FormatLogRecordTest, RejectedTimeFormatFallsBackForGood)
{
    TMemoryLogTarget *target = AddTarget();
    target->SetLogRecordFormat(QStringLiteral("{time}"));
    // "hhh" is rejected by FormatLogTime, so the target formats with FallbackTimeFormat and keeps
    // it as its TimeFormat from then on.
    target->SetTimeFormat(QStringLiteral("hhh"));
    EXPECT_EQ(target->FormatLogRecord(SampleRecord(lvlInfo)), "24-03-05 14:07:09.045");
    EXPECT_EQ(target->TimeFormat(), TLogTarget::FallbackTimeFormat);
}

TEST(FormatLogRecord, TargetWithoutManagerYieldsNothing)
{
    TMemoryLogTarget target(false);
    // A target that has no manager formats to an empty string and never advances its counter.
    EXPECT_EQ(target.FormatLogRecord(SampleRecord(lvlError)), QString());
    EXPECT_EQ(target.RecordCounter(), 0);
}

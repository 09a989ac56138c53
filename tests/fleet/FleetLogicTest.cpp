/*
 * Tests three standalone helpers, each through its results alone. TFleetSelection::ParseAddress
 * tells whether a typed target is a host and port, filling in a default port. TFleetConfigFile
 * merges an imported JSON section over the register's own and checks a file's sections and its
 * parse. TFleetOutput renders text tables aligned by characters, and a progress line.
 */
#include "fleet/FleetConfigFile.h"
#include "fleet/FleetOutput.h"
#include "fleet/FleetTarget.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A bare IPv4 address takes port 49152. Ports 0, 70000 and an empty port are refused. A plain
// number or a name with a space is a selection by number or name, not an address.
TEST(FleetSelectionTest, AnAddressIsToldFromANameOrANumber)
{
    const struct
    {
        QString Text;
        bool IsAddress;
        QString Host;
        int Port;
    } cases[] = {
        {u"127.0.0.1"_s, true, u"127.0.0.1"_s, 49152},
        {u"127.0.0.1:49160"_s, true, u"127.0.0.1"_s, 49160},
        {u"[::1]:5000"_s, true, u"::1"_s, 5000},
        {u"localhost:7"_s, true, u"localhost"_s, 7},
        {u"127.0.0.1:0"_s, false, {}, 0},
        {u"127.0.0.1:70000"_s, false, {}, 0},
        {u"127.0.0.1:"_s, false, {}, 0},
        {u"127.1"_s, false, {}, 0}, // a short form is no address the list could hold
        {u"3"_s, false, {}, 0},
        {u"Касса 2"_s, false, {}, 0},
        {u"::1"_s, false, {}, 0}, // IPv6 only in brackets, the port would be ambiguous
    };
    for (const auto &c : cases) {
        QString host;
        int port = 0;
        EXPECT_EQ(TFleetSelection::ParseAddress(c.Text, host, port), c.IsAddress) << c.Text.toStdString();
        if (c.IsAddress) {
            EXPECT_EQ(host, c.Host) << c.Text.toStdString();
            EXPECT_EQ(port, c.Port) << c.Text.toStdString();
        }
    }
}

// Objects merge key by key and recursively, and the imported value wins on a clash. An array is
// replaced whole ([1,2,3] becomes [9]). Keys only in the register's own section are kept, and new
// keys are added.
TEST(FleetConfigFileTest, AnImportedSectionIsLaidOverTheRegistersOwn)
{
    using TJson = TFleetConfigFile::TJson;
    const TJson current = TJson::parse(R"({"a":1,"only":"register","net":{"ip":"1.2.3.4","dhcp":false},"list":[1,2,3]})");
    const TJson imported = TJson::parse(R"({"a":2,"net":{"dhcp":true},"list":[9],"new":{"x":1}})");
    EXPECT_EQ(TFleetConfigFile::Merged(current, imported),
              TJson::parse(R"({"a":2,"only":"register","net":{"ip":"1.2.3.4","dhcp":true},"list":[9],"new":{"x":1}})"));
}

// The file is valid exactly when it names at least one section and every key is a known section
// holding an object. The sections list must then be filled. An empty expected error is contained
// in any text, so it checks nothing.
TEST(FleetConfigFileTest, AFileNamesOnlyKnownSectionsThatAreObjects)
{
    using TJson = TFleetConfigFile::TJson;
    const struct
    {
        const char *Text;
        int Sections;
        const char *Error;
    } cases[] = {
        {R"({"users":{},"headers":{}})", 2, ""},
        {R"({"printer":{}})", 0, "неизвестный раздел \"printer\""},
        {R"({"ofd":[]})", 0, "раздел \"ofd\" не является объектом"},
        {R"({})", 0, "нет ни одного раздела"},
        {R"([])", 0, "не является объектом"},
    };
    for (const auto &c : cases) {
        QList<int> sections;
        QString error;
        const bool valid = TFleetConfigFile::Sections(TJson::parse(c.Text), sections, error);
        EXPECT_EQ(valid, c.Sections > 0) << c.Text;
        EXPECT_EQ(sections.size(), c.Sections) << c.Text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Error))) << c.Text << " " << error.toStdString();
    }
}

TEST(FleetConfigFileTest, AHostileFileIsRefusedNotFollowedIntoTheDeep)
{
    TFleetConfigFile::TJson object;
    QString error;
    // A million nested '[' must be refused with the plain parse message. An array that parses but
    // is not an object gets its own message.
    EXPECT_FALSE(TFleetConfigFile::ParseObject(QByteArray(1'000'000, '['), object, error));
    EXPECT_EQ(error, u"не является текстом JSON"_s);
    EXPECT_FALSE(TFleetConfigFile::ParseObject("[1,2]", object, error));
    EXPECT_EQ(error, u"не является объектом JSON"_s);
    EXPECT_TRUE(TFleetConfigFile::ParseObject(R"({"ofd":{"x":"Ромашка"}})", object, error));
}

// Four non-empty lines: header, an underline, and two rows. The first column is as wide as "12",
// then a gap of two, then "Касса" (5 characters), then another gap: 2+2+5+2 = 11. Counting bytes
// would misplace the Cyrillic columns.
TEST(FleetOutputTest, ColumnsLineUpInCharactersNotBytes)
{
    const QString table = TFleetOutput::Table({u"№"_s, u"Имя"_s, u"Итог"_s}, {{u"1"_s, u"Касса"_s, u"да"_s},
                                                                          {u"12"_s, u"K"_s, u"нет"_s}});
    const QStringList lines = table.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const qsizetype column = lines[0].indexOf(u"Итог"_s);
    EXPECT_EQ(column, 2 + 2 + 5 + 2);
    EXPECT_EQ(lines[1].lastIndexOf(u"  "_s) + 2, column);
    EXPECT_EQ(lines[2].indexOf(u"да"_s), column);
    EXPECT_EQ(lines[3].indexOf(u"нет"_s), column);
    // 5 of 10 fills half of a 30-wide bar: 15 '#' and 15 '.'. 65000 ms shows as 01:05.
    EXPECT_EQ(TFleetOutput::ProgressLine(5, 10, 1, 65'000),
              u"["_s + QString(15, u'#') + QString(15, u'.') + u"]  5/10  ошибок: 1  01:05"_s);
}

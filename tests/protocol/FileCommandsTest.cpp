/*
 * Checks the file and configuration commands of the protocol client against a scripted register,
 * and the configuration text reader and builder on their own. A bench test queues one answer per
 * expected request, in request order, before Connect. It then runs commands and reads back the
 * parsed requests with Requests(), which finishes the peer first. SentRequest covers the
 * single-command case and fails the test unless exactly one request arrived. The ConfigText tests
 * pin down how a section is read from a settings text, and how a build merges one section into the
 * current text while keeping the members the record does not hold.
 */
#include "CommandTestSupport.h"
#include "DataSpellings.h"

#include "protocol/ConfigText.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Client = TQZFRZorv740Protocol;

// An answer to "ReadFile" carrying the text as the file's content.
QByteArray FileAnswer(const QByteArray &content)
{
    // Data holds the content as Base64, so any bytes fit inside the JSON string.
    return R"({"result":0,"Data":")" + content.toBase64() + R"("})";
}

QByteArray ListAnswer(const char *entries)
{
    // entries is spliced in as raw JSON text, so a case can pass arrays with odd elements such as
    // a bare number.
    return QByteArray(R"({"result":0,"Data":)") + entries + "}";
}

// The content a "WriteFile" request carries.
QByteArray WrittenContent(const TJsonValue &request)
{
    // Decodes the Base64 in Data back to the bytes the client wrote.
    return QByteArray::fromBase64(QByteArray::fromStdString(request["Data"].get<std::string>()));
}

} // namespace

TEST(FileCommands, RequestsCarryCapitalKeysAndNoCloseSession)
{
    QByteArray bytes("ABC");
    QBuffer atEnd(&bytes);
    atEnd.open(QIODevice::ReadOnly);
    // The buffer is positioned at its end, yet the write case expects "QUJD", the Base64 of "ABC".
    // WriteFile therefore reads its source from the start, not from the current position.
    atEnd.seek(3);
    TFileInfoArray entries;
    struct Case { const char *name; std::function<void(Client &)> run; const char *command; const char *body; };
    const Case cases[] = {
        {"list", [&](Client &c) { c.ListFolder(QStringLiteral("/ext/doc"), entries); }, "ListFolder",
         R"({"Path":"/ext/doc"})"},
        {"read", [&](Client &c) { c.ReadFile(QStringLiteral("/ext/doc/os.pr"), nullptr); }, "ReadFile",
         R"({"Path":"/ext/doc/os.pr","Mode":"binary"})"},
        {"write from the start", [&](Client &c) { c.WriteFile(QStringLiteral("/base/pic/ilogo.bmp"), &atEnd); },
         "WriteFile", R"({"Path":"/base/pic/ilogo.bmp","Mode":"binary","Data":"QUJD"})"},
        {"write nothing", [&](Client &c) { c.WriteFile(QStringLiteral("/x"), nullptr); }, "WriteFile",
         R"({"Path":"/x","Mode":"binary","Data":""})"},
        {"remove", [&](Client &c) { c.RemoveFile(QStringLiteral("/ext/doc/os.pr")); }, "RemoveFile",
         R"({"Path":"/ext/doc/os.pr"})"},
    };
    // Every file command carries authHash and never closeSession. Body strips that envelope, so
    // the rest must equal the command's own keys exactly.
    for (const Case &c : cases) {
        const TJsonValue request = SentRequest(c.run);
        EXPECT_EQ(request["command"], c.command) << c.name;
        EXPECT_TRUE(request.contains("authHash")) << c.name;
        EXPECT_FALSE(request.contains("closeSession")) << c.name;
        EXPECT_EQ(Body(request), Json(c.body)) << c.name;
    }
}

TEST(FileCommands, ListAndReadAnswers)
{
    TPeerClient bench;
    // Missing keys leave a field empty, and the bare 7 still becomes an entry with no name, so all
    // three elements count.
    bench.Peer.AnswerJson(ListAnswer(R"([{"Type":"file","Size":120,"Name":"os.pr"},{"Name":"doc"},7])"));
    // A failing listing returns false and empties the array, even though the answer carries Data.
    bench.Peer.AnswerJson(R"({"result":3,"Data":[{"Type":"file"}]})");
    bench.Peer.AnswerJson(FileAnswer("ABC"));
    // A non-zero result leaves the buffer untouched, although its Data would decode to the same
    // "ABC".
    bench.Peer.AnswerJson(R"({"result":5,"Data":"QUJD"})");
    bench.Peer.AnswerJson(R"({"result":0,"Data":""})");
    ASSERT_TRUE(bench.Connect());

    TFileInfoArray entries;
    ASSERT_TRUE(bench.Client.ListFolder(QStringLiteral("/ext/doc"), entries));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].Tipe, QStringLiteral("file"));
    EXPECT_EQ(entries[0].Size, 120);
    EXPECT_EQ(entries[1].Name, QStringLiteral("doc"));
    EXPECT_TRUE(entries[1].Tipe.isEmpty());
    EXPECT_TRUE(entries[2].Name.isEmpty());
    EXPECT_FALSE(bench.Client.ListFolder(QStringLiteral("/nope"), entries));
    EXPECT_TRUE(entries.isEmpty());

    // Written at the current position; what lies beyond stays.
    QByteArray bytes("XYZW");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(1);
    ASSERT_TRUE(bench.Client.ReadFile(QStringLiteral("/a"), &buffer));
    // Writing "ABC" from position 1 of "XYZW" overwrites three bytes, giving "XABC".
    EXPECT_EQ(bytes, QByteArray("XABC"));
    EXPECT_FALSE(bench.Client.ReadFile(QStringLiteral("/a"), &buffer));
    EXPECT_EQ(bytes, QByteArray("XABC"));
    ASSERT_TRUE(bench.Client.ReadFile(QStringLiteral("/a"), &buffer));
    // Empty Data succeeds and writes nothing, so the position stays at 4, where the earlier read
    // left it.
    EXPECT_EQ(buffer.pos(), 4);
}

TEST(FileCommands, ReadIntoAStreamThatRefusesWrites)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(FileAnswer("ABC"));
    ASSERT_TRUE(bench.Connect());
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // The refusal to write is a local failure, code -1, reported after the answer was received.
    EXPECT_FALSE(bench.Client.ReadFile(QStringLiteral("/a"), &readOnly));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_FALSE(bench.Client.ErrorMessage().isEmpty());
}

TEST(FileCommands, ReadTakesTheContentsInEverySpellingOfTheAnswer)
{
    // Short contents and long ones (those are decoded as the answer is
    // parsed), into a buffer that grows as a caller would write it.
    for (const qsizetype size : {10, 100'000}) {
        const QByteArray contents = SpellingContents(size);
        // DataSpellings yields several answer texts carrying the same contents. Each is queued
        // once and consumed by one ReadFile, in the same order.
        const QList<TDataSpelling> spellings = DataSpellings(R"("result":0,"description":"")", contents);
        TPeerClient bench;
        for (const TDataSpelling &spelling : spellings)
            bench.Peer.AnswerJson(spelling.Text);
        ASSERT_TRUE(bench.Connect());
        for (const TDataSpelling &spelling : spellings) {
            QByteArray bytes;
            QBuffer target(&bytes);
            target.open(QIODevice::WriteOnly);
            ASSERT_TRUE(bench.Client.ReadFile(QStringLiteral("/ext/bin/740RU300.bin"), &target))
                << spelling.Name << " " << size << ": " << bench.Client.ErrorMessage().toStdString();
            EXPECT_EQ(bytes, contents) << spelling.Name << " " << size;
        }
    }
}

TEST(FileCommands, WriteKeepsTheBytesItSharesWithTheCallersBuffer)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(R"({"result":0})");
    ASSERT_TRUE(bench.Connect());
    {
        QByteArray bytes("ABC");
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        ASSERT_TRUE(bench.Client.WriteFile(QStringLiteral("/base/pic/a.bmp"), &source));
        // The caller's bytes are overwritten after WriteFile returns. Both the kept raw text and
        // the request the peer received still hold "ABC", so the data sent does not depend on the
        // caller's buffer afterwards.
        bytes.fill('x');
    }
    EXPECT_TRUE(bench.Client.WriteRawData().contains(QStringLiteral("\"Data\": \"QUJD\"")));
    EXPECT_EQ(WrittenContent(bench.Requests().value(0)), QByteArray("ABC"));
}

TEST(FileCommands, WriteFromAnUnreadableStreamIsRefused)
{
    TPeerClient bench;
    ASSERT_TRUE(bench.Connect());
    QBuffer closed;
    // A QBuffer that was never opened is not readable, so WriteFile fails locally and sends no
    // request.
    EXPECT_FALSE(bench.Client.WriteFile(QStringLiteral("/base/cfg/users.cfg"), &closed));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_TRUE(bench.Requests().isEmpty()); // nothing was sent that could empty the file
}

TEST(FileCommands, ExistsFolderAndFile)
{
    // listed is the folder the request must ask for. ok is the command's result and exists the
    // answer wanted. Both commands work by listing a folder, and for a file that folder is its
    // parent.
    struct Case { const char *name; QString path; bool file; QByteArray answer; const char *listed; bool ok; bool exists; };
    const QByteArray osPr = ListAnswer(R"([{"Type":"dir","Name":"os.pr"},{"Type":"file","Name":"OS.PR"}])");
    // Expectations from these cases: result 104 means "absent" and still succeeds, while any other
    // failure returns false. Names match ignoring ASCII case but not Cyrillic case. Only a Type of
    // exactly "file" counts as a file. A root file lists "/", a bare name lists "", and a trailing
    // slash is dropped before the last part is taken as the name.
    const Case cases[] = {
        {"folder", "/ext/doc", false, ListAnswer("[]"), "/ext/doc", true, true},
        {"missing folder", "/ext/none", false, R"({"result":104,"description":"нет папки"})", "/ext/none", true, false},
        {"other failure", "/ext/doc", false, R"({"result":5})", "/ext/doc", false, false},
        {"file, other case", "/ext/doc/os.pr", true, osPr, "/ext/doc", true, true},
        {"only a dir of that name", "/ext/doc/os.pr", true,
         ListAnswer(R"([{"Type":"dir","Name":"os.pr"},{"Type":"File","Name":"os.pr"}])"), "/ext/doc", true, false},
        {"root", "/ilogo.bmp", true, ListAnswer(R"([{"Type":"file","Name":"ilogo.bmp"}])"), "/", true, true},
        {"bare name", "os.pr", true, osPr, "", true, true},
        {"trailing slash", "/ext/doc/", true, ListAnswer(R"([{"Type":"file","Name":"doc"}])"), "/ext", true, true},
        {"case of Cyrillic letters counts", "/d/Отчёт.txt", true,
         ListAnswer(R"([{"Type":"file","Name":"отчёт.TXT"}])"), "/d", true, false},
        {"file in a missing folder", "/ext/none/a", true, R"({"result":104})", "/ext/none", true, false},
        {"file, other failure", "/ext/doc/a", true, R"({"result":1})", "/ext/doc", false, false},
    };
    for (const Case &c : cases) {
        bool ok = false;
        // Starts as the opposite of the expected answer, so every case, failures included, proves
        // that exists was written.
        bool exists = !c.exists;
        const TJsonValue request = SentRequest([&](Client &client) {
            ok = c.file ? client.ExistsFile(c.path, exists) : client.ExistsFolder(c.path, exists);
        }, c.answer);
        EXPECT_EQ(request["command"], "ListFolder") << c.name;
        EXPECT_EQ(request["Path"], c.listed) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(exists, c.exists) << c.name;
    }
}

// Members missing from the text keep their defaults. Rndis is absent and stays default, the second
// user's missing num reads 0, and an opt array of three fills only the first three options, so
// QRCodeSize gets 3 and PaperWidth stays 0.
TEST(ConfigText, Parse)
{
    TConfigParams params;
    ParseConfigText(QStringLiteral(R"({"netcfg":{"cur":2,"ap":[{"ssid":"home","pasw":"p","dhcp":true},{"ip":"10.0.0.2"}],
        "eth":{"ip":"192.168.1.10","mask":"255.255.255.0","dhcp":false}},"headers":{"head":"Шапка"},
        "ofd":{"url_ofd":"ofd.ru","port_ofd":7777,"timer_okp":30},
        "servers":{"tcp":{"port":49152,"use":true},"password":"Talvoni"},
        "users":[{"num":1,"login":"admin","pasw":"30"},{"login":"k"}],
        "options":{"opt":[1,2,3]}})"), params);
    EXPECT_EQ(params.Net.CurrentInterface, 2);
    ASSERT_EQ(params.Net.APs.size(), 2);
    EXPECT_EQ(params.Net.APs[0], (TConfigAPParams{"home", "p", "", "", "", "", true}));
    EXPECT_EQ(params.Net.APs[1].IP, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(params.Net.Ethernet, (TConfigEthernetParams{"192.168.1.10", "255.255.255.0", "", "", false}));
    EXPECT_EQ(params.Net.Rndis, TConfigRndisParams());
    EXPECT_EQ(params.Headers.Head, QStringLiteral("Шапка"));
    EXPECT_EQ(params.OFD.OfdPort, 7777);
    EXPECT_EQ(params.OFD.OkpWaitTimeout, 30);
    EXPECT_EQ(params.Servers.TcpPort, 49152);
    EXPECT_TRUE(params.Servers.TcpEnabled);
    EXPECT_EQ(params.Servers.ConnectionPassword, QStringLiteral("Talvoni"));
    ASSERT_EQ(params.Users.size(), 2);
    EXPECT_EQ(params.Users[0], (TConfigUserParams{1, "admin", "", "30"}));
    EXPECT_EQ(params.Users[1].Num, 0);
    EXPECT_EQ(params.Options.QRCodeSize, 3);
    EXPECT_EQ(params.Options.PaperWidth, 0);
}

// Runs a text with only an options section and returns what was read. Twenty-one leading values
// 100 to 120 put the time zone at the 22nd position.
TEST(ConfigText, OptionsAndTimeZone)
{
    const auto options = [](const QString &array) {
        TConfigParams params;
        ParseConfigText(QStringLiteral(R"({"options":{"opt":%1}})").arg(array), params);
        return params.Options;
    };
    QStringList values;
    for (int index = 0; index < 21; ++index)
        values << QString::number(index + 100);
    const QString first21 = values.join(QLatin1Char(','));
    // A time zone of 12 reads as 0, while 11 is kept.
    EXPECT_EQ(options(QStringLiteral("[%1,12]").arg(first21)).TimeZone, 0);
    EXPECT_EQ(options(QStringLiteral("[%1,0]").arg(first21)).TimeZone, 0);
    EXPECT_EQ(options(QStringLiteral("[%1,11]").arg(first21)).TimeZone, 11);
    // With 30 elements, the first, the fourth and the 21st land in PrintBrightness, Reserved and
    // WifiReboot (100, 103 and 120), and the 22nd is still the time zone.
    const TConfigOptions long30 = options(QStringLiteral("[%1,1,9,9,9,9,9,9,9,9]").arg(first21));
    EXPECT_EQ(long30.PrintBrightness, 100);
    EXPECT_EQ(long30.Reserved, 103);
    EXPECT_EQ(long30.WifiReboot, 120);
    EXPECT_EQ(long30.TimeZone, 1);
}

TEST(ConfigText, UnreadableTextKeepsWhatWasRead)
{
    TConfigParams params;
    params.Headers.Tile = QStringLiteral("kept");
    // Text that is not JSON, or is not an object, leaves the record as it was.
    ParseConfigText(QStringLiteral("not json"), params);
    ParseConfigText(QStringLiteral("[1]"), params);
    EXPECT_EQ(params.Headers.Tile, QStringLiteral("kept"));
    // A number too large for its field ends the reading quietly.
    ParseConfigText(QStringLiteral(R"({"headers":{"head":"h"},"ofd":{"url_ofd":"u","port_ofd":1e30},
        "servers":{"tcp":{"port":1}}})"), params);
    EXPECT_EQ(params.Headers.Head, QStringLiteral("h"));
    // Tile, set to "kept" before, is now empty, so a readable object resets the record before
    // reading. TcpPort is 0 because the reading stopped at port_ofd, before servers.
    EXPECT_TRUE(params.Headers.Tile.isEmpty());
    EXPECT_EQ(params.OFD.OfdUrl, QStringLiteral("u"));
    EXPECT_EQ(params.Servers.TcpPort, 0);
}

TEST(ConfigText, Build)
{
    TConfigParams params;
    params.Headers = {QStringLiteral("Шапка"), QStringLiteral("Подвал")};
    params.Net.CurrentInterface = 1;
    params.Net.Ethernet = {"192.168.1.10", "255.255.255.0", "192.168.1.1", "8.8.8.8", false};
    params.Net.Rndis.DHCP = true;
    params.Net.APs = {{"home", "secret", "", "", "", "", true}};
    params.OFD = {"ofd.ru", 7777, 60, "oism.ru", 7790, 30, "okp.ru", 7000, 10};
    params.Options.PrintBrightness = 10;
    params.Options.SysFontNum = 11;
    params.Options.QRCodeSize = 12;
    params.Options.Reserved = 99;
    params.Options.PaperWidth = 14;
    params.Options.TimeZone = 3;
    params.Servers = {49152, true, 8080, false, 80, true, "Talvoni"};
    params.Users = {{5, "admin", "Администратор", "30"}, {2, "k", "Кассир", "1"}};

    struct Case { const char *name; int section; const char *current; const char *expected; };
    // Each case gives a section, the current file text and the whole text expected back. Members
    // the record does not hold (x, logo, band, extra, tls, rights, ver) stay where they were.
    // Access points and users are cut or grown to the record's count. The opt array grows to 22
    // with zeros, while a longer one keeps its tail and its fourth element, so Reserved 99 is
    // never written. The first user's num 5 appears as 0.
    const Case cases[] = {
        {"headers keep other members", csHeaders, R"({"x":1,"headers":{"head":"old","logo":true}})",
         R"({"x":1,"headers":{"head":"Шапка","logo":true,"tile":"Подвал"}})"},
        {"net into an empty file", csNet, "{}",
         R"({"netcfg":{"cur":1,"eth":{"ip":"192.168.1.10","mask":"255.255.255.0","gate":"192.168.1.1","dns":"8.8.8.8","dhcp":false},
            "rndis":{"ip":"","mask":"","gate":"","dns":"","dhcp":true},
            "ap":[{"ssid":"home","pasw":"secret","ip":"","mask":"","gate":"","dns":"","dhcp":true}]}})"},
        {"access points shrink, members kept", csNet,
         R"({"netcfg":{"ap":[{"ssid":"a","band":5},{"ssid":"b"}],"extra":"e"}})",
         R"({"netcfg":{"ap":[{"ssid":"home","band":5,"pasw":"secret","ip":"","mask":"","gate":"","dns":"","dhcp":true}],
            "extra":"e","cur":1,"eth":{"ip":"192.168.1.10","mask":"255.255.255.0","gate":"192.168.1.1","dns":"8.8.8.8","dhcp":false},
            "rndis":{"ip":"","mask":"","gate":"","dns":"","dhcp":true}}})"},
        {"ofd", csOFD, R"({"ofd":{"url_ofd":"old","tls":1}})",
         R"({"ofd":{"url_ofd":"ofd.ru","tls":1,"port_ofd":7777,"timer_ofd":60,"url_oism":"oism.ru","port_oism":7790,
            "timer_oism":30,"url_okp":"okp.ru","port_okp":7000,"timer_okp":10}})"},
        {"options of 3 grow to 22", csOptions, R"({"options":{"opt":[1,2,3]}})",
         R"({"options":{"opt":[10,11,12,0,14,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3]}})"},
        {"options of 30 keep their tail and the reserved element", csOptions,
         R"({"options":{"opt":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30]}})",
         R"({"options":{"opt":[10,11,12,4,14,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,23,24,25,26,27,28,29,30]}})"},
        {"options absent", csOptions, R"({"options":{"ver":2}})",
         R"({"options":{"ver":2,"opt":[10,11,12,0,14,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3]}})"},
        {"servers", csServers, R"({"servers":{"tcp":{"port":1,"tls":false}}})",
         R"({"servers":{"tcp":{"port":49152,"tls":false,"use":true},"websocket":{"port":8080,"use":false},
            "http":{"port":80,"use":true},"password":"Talvoni"}})"},
        {"users shrink", csUsers, R"({"users":[{"num":0,"login":"admin","rights":7},{"num":1},{"num":2}]})",
         R"({"users":[{"num":0,"login":"admin","rights":7,"name":"Администратор","pasw":"30"},
            {"num":2,"login":"k","name":"Кассир","pasw":"1"}]})"},
        {"users grow", csUsers, R"({"users":[{"num":9}]})",
         R"({"users":[{"num":0,"login":"admin","name":"Администратор","pasw":"30"},
            {"num":2,"login":"k","name":"Кассир","pasw":"1"}]})"},
    };
    for (const Case &c : cases) {
        // Only the chosen section is merged into the parsed current text. The result is nullopt
        // when that text cannot be used.
        const std::optional<QByteArray> built = BuildConfigText(c.section, params, QString::fromUtf8(c.current));
        ASSERT_TRUE(built.has_value()) << c.name;
        EXPECT_EQ(TJson::Parse(*built).value_or(TJsonValue()), Json(c.expected)) << c.name;
        // The built text is compact, with no line breaks.
        EXPECT_FALSE(built->contains('\n')) << c.name; // compact
    }
    // A current text that is an array, or empty, cannot be merged into, so nothing is built.
    EXPECT_FALSE(BuildConfigText(csUsers, params, QStringLiteral("[]")).has_value());
    EXPECT_FALSE(BuildConfigText(csUsers, params, QString()).has_value());
}

// A value the reading cannot take (2^68 in an integer field) stops the reading;
// writing any section of that file would put the record's zeros over what the
// reading skipped, so the file is left as the register has it.
TEST(ConfigText, UnreadableValueRefusesTheWrite)
{
    TConfigParams params;
    params.Options.PrintBrightness = 1;
    struct Case { int section; const char *current; };
    // Each text gives some integer field a number its field cannot hold, in the section being
    // written or, in the last case, in another one.
    const Case cases[] = {
        {csOptions, R"({"options":{"opt":[1,295147905179352825856,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,5]}})"},
        {csOptions, R"({"options":{"opt":[1,-2147483649,12]}})"},
        {csNet, R"({"netcfg":{"cur":1e300,"ap":[{"ssid":"home"}]}})"},
        {csOFD, R"({"ofd":{"url_ofd":"u","port_ofd":4294967296,"timer_ofd":60}})"},
        {csServers, R"({"servers":{"tcp":{"port":70000000000}}})"},
        {csUsers, R"({"users":[{"num":1},{"num":99999999999,"login":"k"}]})"},
        // Another section's unreadable value also stops the reading of this one.
        {csHeaders, R"({"headers":{"head":"h"},"ofd":{"port_ofd":1e30}})"},
    };
    for (const Case &c : cases) {
        const QString current = QString::fromUtf8(c.current);
        EXPECT_FALSE(BuildConfigText(c.section, params, current).has_value()) << c.current;
        // The refusal text names the file path and says the value cannot be read, which is what
        // the caller is shown instead of a write.
        const QString refusal = ConfigWriteRefusal(ConfigFilePath(c.section), current);
        EXPECT_TRUE(refusal.contains(ConfigFilePath(c.section))) << c.current;
        EXPECT_TRUE(refusal.contains(QStringLiteral("не может прочитать"))) << c.current;
    }
    // A readable text gives an empty refusal. A text that is not a JSON object gives a refusal
    // mentioning JSON.
    EXPECT_TRUE(ConfigWriteRefusal(QStringLiteral("/base/cfg/x.cfg"), QStringLiteral(R"({"options":{"opt":[1]}})"))
                    .isEmpty());
    EXPECT_TRUE(ConfigWriteRefusal(QStringLiteral("/base/cfg/x.cfg"), QStringLiteral("[]")).contains("JSON"));
}

TEST(ConfigCommands, ReadConfigReadsTheSelectedFilesInOrder)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(FileAnswer(R"({"headers":{"head":"Шапка"}})"));
    bench.Peer.AnswerJson(FileAnswer("not json"));
    bench.Peer.AnswerJson(FileAnswer(R"({"ofd":{"port_ofd":7777}})"));
    bench.Peer.AnswerJson(FileAnswer(R"({"options":{"opt":[5]}})"));
    bench.Peer.AnswerJson(FileAnswer(R"({"servers":{"password":"pw"}})"));
    bench.Peer.AnswerJson(FileAnswer(R"({"users":[{"login":"admin"}]})"));
    bench.Peer.AnswerJson(FileAnswer(R"({"headers":{"head":"другая"}})"));
    bench.Peer.AnswerJson(R"({"result":2,"description":"Нет файла"})");
    ASSERT_TRUE(bench.Connect());

    TConfigParams params;
    // csAll reads the six files in the fixed order listed at the end. The net file's "not json"
    // does not fail the call, and the other five sections are filled.
    ASSERT_TRUE(bench.Client.ReadConfig(csAll, params));
    EXPECT_EQ(params.Headers.Head, QStringLiteral("Шапка"));
    EXPECT_EQ(params.OFD.OfdPort, 7777);
    EXPECT_EQ(params.Options.PrintBrightness, 5);
    EXPECT_EQ(params.Servers.ConnectionPassword, QStringLiteral("pw"));
    ASSERT_EQ(params.Users.size(), 1);

    ASSERT_TRUE(bench.Client.ReadConfig(csHeaders, params));
    EXPECT_EQ(params.Headers.Head, QStringLiteral("другая"));
    // Reading only the headers section still resets the whole record, so the port read before is
    // lost.
    EXPECT_EQ(params.OFD.OfdPort, 0); // the record starts from the reset values

    EXPECT_FALSE(bench.Client.ReadConfig(csUsers, params));
    EXPECT_EQ(bench.Client.ErrorCode(), 2);
    // A failing read passes the register's code and description through and ends the call.
    EXPECT_EQ(bench.Client.ErrorMessage(), QStringLiteral("Нет файла"));

    EXPECT_TRUE(bench.Client.ReadConfig(7, params)); // no such section: nothing read
    // Section 7 sends no request and returns true, yet the record is reset to its defaults.
    EXPECT_EQ(params, TConfigParams());

    QStringList paths;
    for (const TJsonValue &request : bench.Requests())
        paths << QString::fromStdString(request["Path"].get<std::string>());
    EXPECT_EQ(paths, (QStringList{"/base/cfg/headers.cfg", "/base/cfg/net.cfg", "/base/cfg/ofd.cfg",
                                  "/base/cfg/options.cfg", "/base/cfg/servers.cfg", "/base/cfg/users.cfg",
                                  "/base/cfg/headers.cfg", "/base/cfg/users.cfg"}));
}

TEST(ConfigCommands, WriteConfigMergesIntoTheCurrentFile)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(FileAnswer(R"({"users":[{"num":1,"login":"admin","rights":7}],"ver":3})"));
    bench.Peer.AnswerJson(R"({"result":0})");
    bench.Peer.AnswerJson(FileAnswer("garbage"));
    bench.Peer.AnswerJson(FileAnswer("{}"));
    bench.Peer.AnswerJson(R"({"result":8,"description":"Нет места"})");
    ASSERT_TRUE(bench.Connect());

    TConfigParams params;
    params.Users = {{4, "admin", "Адм", "31"}};
    // Each section write is a ReadFile of the current file followed by a WriteFile of the merged
    // text. The rights and ver members survive, as the check on requests[1] shows.
    ASSERT_TRUE(bench.Client.WriteConfig(csUsers, params));

    // A current file that is not JSON settings is not replaced.
    EXPECT_FALSE(bench.Client.WriteConfig(csHeaders, params));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_TRUE(bench.Client.ErrorMessage().contains(QStringLiteral("/base/cfg/headers.cfg")));

    // csAll starts with the headers file. Its read gets "{}" and its write is refused with code 8,
    // so no later section is read or written.
    EXPECT_FALSE(bench.Client.WriteConfig(csAll, params)); // stops at the first failing write
    EXPECT_EQ(bench.Client.ErrorCode(), 8);

    const QList<TJsonValue> requests = bench.Requests();
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(requests[0]["command"], "ReadFile");
    EXPECT_EQ(requests[1]["command"], "WriteFile");
    EXPECT_EQ(requests[1]["Path"], "/base/cfg/users.cfg");
    EXPECT_EQ(WrittenContent(requests[1]),
              QStringLiteral(R"({"users":[{"num":0,"login":"admin","rights":7,"name":"Адм","pasw":"31"}],"ver":3})")
                  .toUtf8());
    EXPECT_EQ(requests[2]["command"], "ReadFile");
    EXPECT_EQ(requests[3]["Path"], "/base/cfg/headers.cfg");
    EXPECT_EQ(requests[4]["command"], "WriteFile");
    // An untouched record writes its headers as empty strings, not as absent keys.
    EXPECT_EQ(WrittenContent(requests[4]), QByteArray(R"({"headers":{"head":"","tile":""}})"));
}

TEST(ConfigCommands, WriteConfigLeavesAnUnreadableFileAlone)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(FileAnswer(R"({"options":{"opt":[1,295147905179352825856,12,13,14]}})"));
    ASSERT_TRUE(bench.Connect());

    TConfigParams params;
    // The read returns a number the reading cannot take, so the write is refused locally and only
    // the ReadFile request goes out.
    ASSERT_FALSE(bench.Client.WriteConfig(csOptions, params));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_TRUE(bench.Client.ErrorMessage().contains(QStringLiteral("/base/cfg/options.cfg")));
    const QList<TJsonValue> requests = bench.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]["command"], "ReadFile");
}

TEST(FileCommands, WriteFileTraceDumpsContentsButNotFirmware)
{
    QTemporaryDir root;
    {
        TPeerClient bench;
        bench.Peer.AnswerJson(R"({"result":0})");
        bench.Peer.AnswerJson(R"({"result":0})");
        ASSERT_TRUE(bench.Connect());
        bench.Client.SetLogParams(true, root.path());
        QByteArray users(R"({"users":[{"login":"admin","pasw":"s3cr\"et"}],"password" : "Talvoni"})");
        QBuffer config(&users);
        config.open(QIODevice::ReadOnly);
        ASSERT_TRUE(bench.Client.WriteFile(QStringLiteral("/base/cfg/users.cfg"), &config));
        QByteArray firmware("FIRMWARE-IMAGE");
        QBuffer image(&firmware);
        image.open(QIODevice::ReadOnly);
        ASSERT_TRUE(bench.Client.WriteFile(QStringLiteral("/ext/bin/740RU300.BIN"), &image));
    }
    const QDate today = QDate::currentDate();
    // The trace sits in a yyyy.MM folder, in a file named Zorv740_ with the day appended.
    QFile trace(root.path() + "/" + today.toString("yyyy.MM") + "/Zorv740_" + today.toString("yyyy.MM.dd") + ".log");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    // The dumped contents are compacted (the spaces around the colon are gone), and both pasw and
    // password are masked whole, including the escaped quote inside the value.
    EXPECT_TRUE(text.contains(
        QStringLiteral(R"(WriteFile:)" "\r\n" R"({"users":[{"login":"admin","pasw":"********"}],"password":"********"})")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("s3cr")));
    EXPECT_FALSE(text.contains(QStringLiteral("Talvoni")));
    EXPECT_EQ(text.count(QStringLiteral("WriteFile:")), 1);
    // The file under /ext/bin gets no content dump, so only one WriteFile: header appears and no
    // image bytes are in the trace.
    EXPECT_FALSE(text.contains(QStringLiteral("FIRMWARE")));
}

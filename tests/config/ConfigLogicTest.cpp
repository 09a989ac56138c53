// The configuration pages without a display: what each page shows of its
// section, the defaults and every check, as tables.
#include "config/HeadersParams.h"
#include "config/NetParams.h"
#include "config/OfdParams.h"
#include "config/OptionsParams.h"
#include "config/ProtParams.h"
#include "config/UsersParams.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A record in which every member has a value of its own (lists in range).
TConfigParams RichRecord()
{
    TConfigParams r;
    r.Headers = {u"#F2#Магазин"_s, u"Спасибо"_s};
    r.Net.CurrentInterface = 2;
    r.Net.APs = {{u"Склад"_s, u"pw"_s, u"10.0.0.2"_s, u"255.0.0.0"_s, u"10.0.0.1"_s, u"10.0.0.1"_s, false}};
    r.Net.Ethernet = {u"192.168.1.5"_s, u"255.255.255.0"_s, u"192.168.1.1"_s, u"8.8.8.8"_s, true};
    r.Net.Rndis = {u"192.168.7.1"_s, u"255.255.255.252"_s, u"192.168.7.2"_s, u"192.168.7.2"_s, false};
    r.OFD = {u"ofd.ru"_s, 7777, 11, u"oism.ru"_s, 21301, 13, u"okp.ru"_s, 31101, 14};
    // Aggregate initialisation by position: each value lands in the TConfigOptions member declared
    // at the same place, so this list follows the declaration order.
    r.Options = {7, 4, 6, 99, 2, 1, 3, 1, 8, 3, 1, 150, 20, 3, 1, 1, 120, 1, 55, 66, 1, 11};
    r.Servers = {40000, true, 40001, false, 8080, true, u"Пароль"_s};
    r.Users = {{0, u"admin"_s, u"Администратор"_s, u"30"_s}, {1, u"k1"_s, u"Кассир"_s, u"1"_s}};
    return r;
}

// A second record whose page values all differ from the first one's.
TConfigParams OtherRecord()
{
    TConfigParams r;
    r.Headers = {u"Шапка"_s, u"Подвал"_s};
    r.Net.CurrentInterface = 1;
    r.Net.Ethernet = {u"10.1.1.1"_s, u"255.255.0.0"_s, u"10.1.0.1"_s, u"10.1.0.2"_s, false};
    r.Net.Rndis = {u"172.16.0.1"_s, u"255.255.255.0"_s, u"172.16.0.9"_s, u"1.1.1.1"_s, true};
    r.OFD = {u"a"_s, 1, 2, u"b"_s, 3, 4, u"c"_s, 5, 6};
    // Also positional, and each value must differ from RichRecord's wherever a page shows it, or
    // the mapping test below fails its first check.
    r.Options = {2, 2, 8, 0, 1, 0, 9, 0, 2, 1, 2, 300, 400, 9, 0, 0, 7, 0, 0, 0, 0, 5};
    r.Servers = {1, false, 2, true, 3, false, u"x"_s};
    return r;
}

// One parameterised case: a page name for test output, and the field table that ValuesOf and
// ApplyValues use to map between page values and a TConfigParams.
struct TPageTable
{
    const char *Page;
    TParamFields Fields;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TPageTable &table, std::ostream *out)
{
    *out << table.Page;
}

// Runs once for each page table in the instantiation below.
class TPageMappingTest : public ::testing::TestWithParam<TPageTable>
{
};

// Page -> record -> page is the identity; writing the page's values over a
// record read from the register changes the page's fields and nothing else.
TEST_P(TPageMappingTest, PageRecordPageIsTheIdentityAndTheRestIsKept)
{
    const TParamFields &fields = GetParam().Fields;
    const TConfigParams read = RichRecord();
    const TParamValues shown = ValuesOf(fields, OtherRecord());
    // Guards the test's strength. A field showing the same value in both records could pass the
    // round trip without ever being written.
    for (const TParamFieldSpec &field : fields)
        EXPECT_NE(shown.value(field.Name), ValuesOf(fields, read).value(field.Name)) << field.Name.toStdString();

    // Writing the other record's page values over the rich record must give exactly those values
    // back.
    TConfigParams written = read;
    ApplyValues(fields, shown, written);
    EXPECT_EQ(ValuesOf(fields, written), shown);
    // Writing the rich values back must restore the whole record, which proves ApplyValues changed
    // nothing outside the page's fields.
    TConfigParams restored = written;
    ApplyValues(fields, ValuesOf(fields, read), restored);
    EXPECT_EQ(restored, read);

    // Applying to a default-constructed record must also give the shown values, so the mapping
    // does not depend on what the target held.
    TConfigParams fresh;
    ApplyValues(fields, shown, fresh);
    EXPECT_EQ(ValuesOf(fields, fresh), shown);
}

// The name generator uses the Page string, so each instance is named after its page, such as Ofd
// or Net.
INSTANTIATE_TEST_SUITE_P(Pages, TPageMappingTest,
                         ::testing::Values(TPageTable{"Ofd", OfdParams::Fields()},
                                           TPageTable{"Headers", HeadersParams::Fields()},
                                           TPageTable{"Prot", ProtParams::Fields()},
                                           TPageTable{"Options", OptionsParams::Fields()},
                                           TPageTable{"Net", NetParams::Fields()}),
                         [](const auto &info) { return std::string(info.param.Page); });

TEST(ConfigLogicTest, DefaultsNameOnlyThePagesFields)
{
    const struct
    {
        TParamFields Fields;
        TParamValues Defaults;
    } pages[] = {
        {OfdParams::Fields(), OfdParams::Defaults()},
        {HeadersParams::Fields(), HeadersParams::Defaults()},
        {ProtParams::Fields(), ProtParams::Defaults(u"Talvoni"_s)},
        {OptionsParams::Fields(), OptionsParams::Defaults()},
    };
    // Each page's defaults must name exactly its fields, no more and no fewer. The field names are
    // sorted because keys() is compared in ascending order.
    for (const auto &page : pages) {
        QStringList names;
        for (const TParamFieldSpec &field : page.Fields)
            names.append(field.Name);
        names.sort();
        EXPECT_EQ(page.Defaults.keys(), names);
    }
}

TEST(ConfigLogicTest, DefaultsAsTheRegisterShipsThem)
{
    TConfigParams r;
    // The defaults of several pages are applied in turn to one record. The Options members checked
    // first come from the Options page alone.
    ApplyValues(OptionsParams::Fields(), OptionsParams::Defaults(), r);
    const TConfigOptions &o = r.Options;
    EXPECT_EQ(std::vector<int>({o.PrintBrightness, o.SysFontNum, o.ExtFontNum, o.PaperWidth, o.PaperCutMode,
                                o.StepCountBeforeCut, o.MoneyBoxOpeningControl, o.MoneyBoxPulseDuration,
                                o.MoneyBoxPauseDuration, o.MoneyBoxRepeatCount, o.CashMode, o.FNBaudRate, o.TimeZone}),
              std::vector<int>({5, 5, 2, 0, 1, 200, 1, 200, 0, 1, 0, 0, 2}));

    // The Headers page also writes members of r.Options (PrintCheckMode, ItogFontNum, ItogXScale,
    // ItogYScale, QRCodeSize). A page and a record section need not match one to one.
    ApplyValues(HeadersParams::Fields(), HeadersParams::Defaults(), r);
    EXPECT_EQ(r.Headers.Head, u"#P/base/pic/ilogo.bmp#"_s);
    EXPECT_EQ(r.Headers.Tile, u"#F8#    Спасибо за покупку!"_s);
    EXPECT_EQ(std::vector<int>({r.Options.PrintCheckMode, r.Options.ItogFontNum, r.Options.ItogXScale,
                                r.Options.ItogYScale, r.Options.QRCodeSize}),
              std::vector<int>({1, 6, 2, 2, 5}));

    // The connection password passed to the Prot defaults ends up as the last member of Servers.
    ApplyValues(ProtParams::Fields(), ProtParams::Defaults(u"Talvoni"_s), r);
    EXPECT_EQ(r.Servers, (TConfigServersParams{49152, true, 49153, true, 8082, true, u"Talvoni"_s}));

    ApplyValues(OfdParams::Fields(), OfdParams::Defaults(), r);
    // Each of the three servers gets an empty string, 0 and 12.
    EXPECT_EQ(r.OFD, (TConfigOFDParams{{}, 0, 12, {}, 0, 12, {}, 0, 12}));
}

TEST(ConfigLogicTest, TimeZoneIsStoredAsItsIndexPlusOne)
{
    const TParamFields fields = OptionsParams::Fields();
    const auto zone = std::find_if(fields.begin(), fields.end(),
                                   [](const auto &f) { return f.Name == OptionsParams::TimeZoneField; });
    ASSERT_NE(zone, fields.end());
    ASSERT_EQ(zone->Items.size(), 11);
    EXPECT_EQ(zone->Items[0], u"1-я часовая зона (МСК-1, UTC+2)"_s);
    EXPECT_EQ(zone->Items[1], u"2-я часовая зона (МСК, UTC+3)"_s);
    EXPECT_EQ(zone->Items[10], u"11-я часовая зона (МСК+9, UTC+12)"_s);

    const struct
    {
        int Stored;
        int Index;
    } cases[] = {{2, 1}, {1, 0}, {11, 10}, {0, -1}, {12, -1}, {-3, -1}};
    for (const auto &c : cases) {
        TConfigParams r;
        r.Options.TimeZone = c.Stored;
        EXPECT_EQ(zone->Read(r).toInt(), c.Index) << c.Stored;
    }
    TConfigParams r;
    // Writing index 10 stores 11, the inverse of reading.
    zone->Write(r, 10);
    EXPECT_EQ(r.Options.TimeZone, 11);

    // Another list left without a selection is written as -1.
    r.Options.PaperWidth = 7;
    TParamValues values = ValuesOf(fields, r);
    EXPECT_EQ(values.value(u"ParamOptionsPaperWidthCombo"_s), -1);
    ApplyValues(fields, values, r);
    EXPECT_EQ(r.Options.PaperWidth, -1);

    // An unselected paper width passes, but a time zone of -1 refuses the write and names the zone
    // field.
    EXPECT_EQ(OptionsParams::WriteRefusal(values), std::nullopt);
    values[OptionsParams::TimeZoneField] = -1;
    EXPECT_EQ(OptionsParams::WriteRefusal(values),
              (TParamIssue{u"Не указана часовая зона"_s, OptionsParams::TimeZoneField}));
}

TEST(ConfigLogicTest, ServersWarnAboutTheFirstGapUrlsBeforePortsBeforeTimeouts)
{
    using namespace OfdParams;
    // RichRecord fills every URL, port and timeout, so there is no warning, and ConfirmText gives
    // the plain question.
    const TParamValues full = ValuesOf(Fields(), RichRecord());
    EXPECT_EQ(WriteWarning(full), std::nullopt);
    EXPECT_EQ(ConfirmText(WriteWarning(full)), u"Записать в ККТ параметры серверов ?"_s);

    const struct
    {
        QStringList Empty;
        QString Text;
        QString Field;
    } cases[] = {
        {{u"ParamOismUrlEdit"_s, u"ParamOfdPortSpin"_s}, u"Не указан URL сервера ОИСМ"_s, u"ParamOismUrlEdit"_s},
        {{u"ParamOkpUrlEdit"_s}, u"Не указан URL сервера ОКП"_s, u"ParamOkpUrlEdit"_s},
        {{u"ParamOkpPortSpin"_s, u"ParamOfdTimeoutSpin"_s}, u"Не указан порт сервера ОКП"_s, u"ParamOkpPortSpin"_s},
        {{u"ParamOismTimeoutSpin"_s}, u"Не указан таймаут сервера ОИСМ"_s, u"ParamOismTimeoutSpin"_s},
    };
    // Edit fields are emptied to an empty string and spin boxes to 0, several at once. The warning
    // names the first gap in the order URLs, then ports, then timeouts; an empty OISM URL wins
    // over an empty OFD port.
    for (const auto &c : cases) {
        TParamValues values = full;
        for (const QString &name : c.Empty)
            values[name] = name.endsWith(u"Edit"_s) ? QVariant(QString()) : QVariant(0);
        EXPECT_EQ(WriteWarning(values), (TParamIssue{c.Text + u"\r\n\r\nВсе равно записать?"_s, c.Field}));
    }
    // The defaults leave every URL empty, and the OFD URL comes before the others.
    EXPECT_EQ(WriteWarning(Defaults())->Field, u"ParamOfdUrlEdit"_s);

    TParamValues spaced = full;
    spaced[u"ParamOkpUrlEdit"_s] = u"  okp.ru \t"_s;
    EXPECT_EQ(TrimUrls(spaced).value(u"ParamOkpUrlEdit"_s), u"okp.ru"_s);

    // CheckConnectRefusal looks at one server only. With both port and URL of OISM empty the URL
    // is named, and the OFD server is still accepted.
    TParamValues check = full;
    EXPECT_EQ(CheckConnectRefusal(check, svOism), std::nullopt);
    check[u"ParamOismPortSpin"_s] = 0;
    EXPECT_EQ(CheckConnectRefusal(check, svOism), (TParamIssue{u"Не указан порт ОИСМ"_s, u"ParamOismPortSpin"_s}));
    check[u"ParamOismUrlEdit"_s] = QString();
    EXPECT_EQ(CheckConnectRefusal(check, svOism), (TParamIssue{u"Не указан URL ОИСМ"_s, u"ParamOismUrlEdit"_s}));
    EXPECT_EQ(CheckConnectRefusal(check, svOfd), std::nullopt);
}

TEST(ConfigLogicTest, ReceiptTextsWarnWhenEmptyAsTyped)
{
    using namespace HeadersParams;
    // The defaults fill both receipt texts, so only the confirmation question remains.
    TParamValues values = Defaults();
    EXPECT_EQ(ConfirmText(WriteWarning(values)), u"Записать в ККТ параметры чека ?"_s);
    values[u"ParamCheckBottomEdit"_s] = QString();
    EXPECT_EQ(WriteWarning(values)->Text, u"Не указан текст окончания чека\r\n\r\nВсе равно записать?"_s);
    // With both texts empty, the header is named first.
    values[u"ParamCheckHeaderEdit"_s] = QString();
    EXPECT_EQ(WriteWarning(values)->Field, u"ParamCheckHeaderEdit"_s);
    // A single space counts as text, so the warning moves on to the bottom, which is still empty.
    values[u"ParamCheckHeaderEdit"_s] = u" "_s; // not trimmed
    EXPECT_EQ(WriteWarning(values)->Field, u"ParamCheckBottomEdit"_s);
}

TEST(ConfigLogicTest, ProtocolsRefuseAUsedProtocolWithoutPortAndAnEmptyPassword)
{
    using namespace ProtParams;
    TParamValues values = Defaults(u"Talvoni"_s);
    EXPECT_EQ(WriteRefusal(values), std::nullopt);
    // A port of 0 refuses only while its protocol is enabled, so disabling HTTP clears the
    // refusal.
    values[u"ParamHttpPortSpin"_s] = 0;
    EXPECT_EQ(WriteRefusal(values),
              (TParamIssue{u"Не указан порт для протокола \"HTTP\""_s, u"ParamHttpPortSpin"_s}));
    values[u"ParamHttpEnabledCB"_s] = false;
    EXPECT_EQ(WriteRefusal(values), std::nullopt);
    // With several faults at once, TCP is named before WebSocket and WebSocket before the empty
    // connection password. Each appears once the protocols named before it are disabled.
    values[u"ParamWebSocketPortSpin"_s] = 0;
    values[u"ParamTcpPortSpin"_s] = 0;
    values[ConnPassField] = QString();
    EXPECT_EQ(WriteRefusal(values)->Text, u"Не указан порт для протокола \"TCP\""_s);
    values[u"ParamTcpEnabledCB"_s] = false;
    EXPECT_EQ(WriteRefusal(values)->Text, u"Не указан порт для протокола \"WebSocket\""_s);
    values[u"ParamWebSocketEnabledCB"_s] = false;
    EXPECT_EQ(WriteRefusal(values), (TParamIssue{u"Не указан пароль на связь"_s, ConnPassField}));
}

TEST(ConfigLogicTest, NetworkRefusesAnActiveInterfaceThatCannotWork)
{
    using namespace NetParams;
    TConfigParams r;
    // Both interfaces start fully addressed with DHCP off, so each case breaks only what it
    // changes.
    r.Net.Ethernet = {u"192.168.1.5"_s, u"255.255.255.0"_s, u"192.168.1.1"_s, u"192.168.1.1"_s, false};
    r.Net.Rndis = {u"192.168.7.1"_s, u"255.255.255.0"_s, u"192.168.7.2"_s, u"192.168.7.2"_s, false};
    const TParamValues good = ValuesOf(Fields(), r);

    // Each case sets the active interface, changes some fields, and gives the access-point count
    // passed to WriteRefusal. With DHCP, RNDIS treats an empty IP and an empty gateway as equal
    // and refuses, but accepts a filled gateway.
    const struct
    {
        int Interface;
        QMap<QString, QVariant> Change;
        qsizetype AccessPoints;
        std::optional<TParamIssue> Refusal;
    } cases[] = {
        {-1, {}, 1, TParamIssue{u"Не указан активный интерфейс"_s, InterfaceField}},
        {niEthernet, {}, 0, std::nullopt},
        {niEthernet, {{u"ParamNetEthernetMaskEdit"_s, QString()}}, 1,
         TParamIssue{u"Не указана маска для Ethernet"_s, u"ParamNetEthernetMaskEdit"_s}},
        {niEthernet, {{u"ParamNetEthernetDNSEdit"_s, QString()}}, 1,
         TParamIssue{u"Не указан DNS для Ethernet"_s, u"ParamNetEthernetDNSEdit"_s}},
        {niEthernet,
         {{u"ParamNetEthernetDhcpEnabledCB"_s, true}, {u"ParamNetEthernetIPEdit"_s, QString()},
          {u"ParamNetEthernetGateEdit"_s, QString()}},
         1, std::nullopt},
        // Only the active interface is checked.
        {niEthernet, {{u"ParamNetRndisIPEdit"_s, QString()}}, 1, std::nullopt},
        {niWiFi, {{u"ParamNetEthernetIPEdit"_s, QString()}}, 0,
         TParamIssue{u"Должна быть указана хотя бы одна точка доступа"_s, QString()}},
        {niWiFi, {}, 2, std::nullopt},
        {niRndis, {{u"ParamNetRndisIPEdit"_s, QString()}}, 1,
         TParamIssue{u"Не указан IP для RNDIS"_s, u"ParamNetRndisIPEdit"_s}},
        {niRndis, {{u"ParamNetRndisGateEdit"_s, QString()}}, 1,
         TParamIssue{u"Не указан шлюз для RNDIS"_s, u"ParamNetRndisGateEdit"_s}},
        {niRndis, {{u"ParamNetRndisGateEdit"_s, u"192.168.7.1"_s}}, 1,
         TParamIssue{u"IP-адрес шлюза и IP-адрес ККТ в параметрах USB/RNDIS не должны быть одинаковыми"_s,
                     u"ParamNetRndisGateEdit"_s}},
        {niRndis,
         {{u"ParamNetRndisDhcpEnabledCB"_s, true}, {u"ParamNetRndisIPEdit"_s, QString()},
          {u"ParamNetRndisGateEdit"_s, QString()}},
         1,
         TParamIssue{u"IP-адрес шлюза и IP-адрес ККТ в параметрах USB/RNDIS не должны быть одинаковыми"_s,
                     u"ParamNetRndisGateEdit"_s}},
        {niRndis, {{u"ParamNetRndisDhcpEnabledCB"_s, true}, {u"ParamNetRndisIPEdit"_s, QString()}}, 1,
         std::nullopt},
    };
    for (const auto &c : cases) {
        TParamValues values = good;
        values[InterfaceField] = c.Interface;
        for (auto it = c.Change.cbegin(); it != c.Change.cend(); ++it)
            values[it.key()] = it.value();
        EXPECT_EQ(WriteRefusal(values, c.AccessPoints), c.Refusal) << c.Interface << " " << c.Change.keys().join(u',').toStdString();
    }
}

TEST(ConfigLogicTest, AccessPointDialogChecksInOrderAndDhcpNeedsNoAddresses)
{
    using namespace NetParams;
    const TConfigAPParams proposed = NewAccessPoint();
    // The proposal has an empty name and password, filled addresses and DHCP on.
    EXPECT_EQ(proposed, (TConfigAPParams{{}, {}, u"192.168.0.1"_s, u"255.255.255.0"_s, u"192.168.0.1"_s,
                                         u"192.168.0.1"_s, true}));
    // An empty password shows no mask, and with DHCP on the address cells stay empty even though
    // the proposal holds addresses.
    EXPECT_EQ(AccessPointCells(proposed, u"******"_s), QStringList({{}, {}, {}, {}, {}, {}, {}}));

    const TConfigAPParams full{u"Склад"_s, u"12345678"_s, u"10.0.0.2"_s, u"255.0.0.0"_s, u"10.0.0.1"_s,
                               u"10.0.0.1"_s, false};
    // A non-empty password shows the mask string the caller passes in. With DHCP off the addresses
    // fill the last four cells, while the third stays empty.
    EXPECT_EQ(AccessPointCells(full, u"••••••"_s),
              QStringList({u"Склад"_s, u"••••••"_s, {}, u"10.0.0.2"_s, u"255.0.0.0"_s, u"10.0.0.1"_s, u"10.0.0.1"_s}));
    const struct
    {
        QString TConfigAPParams::*Member;
        bool Dhcp;
        std::optional<TParamIssue> Refusal;
    } cases[] = {
        {&TConfigAPParams::SS_ID, true, TParamIssue{u"Не указана SSID"_s, u"SsidEdit"_s}},
        {&TConfigAPParams::Pasw, true, TParamIssue{u"Не указан пароль"_s, u"PassEdit"_s}},
        {&TConfigAPParams::IP, true, std::nullopt},
        {&TConfigAPParams::IP, false, TParamIssue{u"Не указан IP адрес"_s, u"IpEdit"_s}},
        {&TConfigAPParams::Mask, false, TParamIssue{u"Не указана маска подсети"_s, u"MaskEdit"_s}},
        {&TConfigAPParams::Gate, false, TParamIssue{u"Не указан шлюз"_s, u"GateEdit"_s}},
        {&TConfigAPParams::DNS, false, TParamIssue{u"Не указан DNS"_s, u"DnsEdit"_s}},
    };
    // Each case empties one member of a full access point. SSID and password are required even
    // with DHCP; the IP is required only without it.
    for (const auto &c : cases) {
        TConfigAPParams ap = full;
        ap.DHCP = c.Dhcp;
        ap.*c.Member = QString();
        EXPECT_EQ(AccessPointRefusal(ap), c.Refusal);
    }
    TConfigAPParams spaced = full;
    spaced.SS_ID = u" "_s; // judged untrimmed
    EXPECT_EQ(AccessPointRefusal(spaced), std::nullopt);
    // Trimmed then empties the blank SSID: the check sees the text as typed, and the trimmed copy
    // is what remains.
    EXPECT_EQ(Trimmed(spaced).SS_ID, QString());
}

TEST(ConfigLogicTest, UsersNumbersProposalsAndTheAdministrator)
{
    using namespace UsersParams;
    // The defaults take the administrator's and the first cashier's passwords, in that order.
    QList<TConfigUserParams> users = Defaults(u"30"_s, u"1"_s);
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0], (TConfigUserParams{0, u"admin"_s, u"Администратор"_s, u"30"_s}));
    EXPECT_EQ(users[1], (TConfigUserParams{1, u"cashier1"_s, u"Кассир 1"_s, u"1"_s}));
    // Numbers 0 and 1 give 2, and an empty list gives 1, not 0.
    EXPECT_EQ(NextNum(users), 2);
    EXPECT_EQ(NewUser(2), (TConfigUserParams{2, u"cashier2"_s, u"Кассир 2"_s, {}}));
    EXPECT_EQ(NextNum({}), 1);

    // Appending cashier2 and removing cashier1 leaves numbers 0 and 2. Renumber turns them into 0
    // and 1, while the login and name keep their 2.
    users.append(NewUser(2));
    users.removeAt(1);
    Renumber(users);
    EXPECT_EQ(users[1].Num, 1);
    EXPECT_EQ(NextNum(users), 2);

    QList<TConfigUserParams> read{{3, u"c"_s, {}, {}}, {0, u"admin"_s, {}, {}}, {1, u"a"_s, {}, {}}};
    // SortByNum orders by Num, so admin at 0 comes first and "c" at 3 comes last.
    SortByNum(read);
    EXPECT_EQ(read[0].Login, u"admin"_s);
    EXPECT_EQ(read[2].Login, u"c"_s);

    EXPECT_TRUE(IsAdministrator(users[0]));
    EXPECT_EQ(DeleteRefusal(users[0]), u"Нельзя удалить пользователя \"admin\""_s);
    EXPECT_EQ(DeleteQuestion(users[1]), u"Удалить пользователя \"Кассир 2\" ?"_s);
    // The administrator's number cell is blank and its password is masked. The renumbered cashier
    // has no password, so its password cell is empty.
    EXPECT_EQ(UserCells(users[0], u"******"_s), QStringList({{}, u"admin"_s, u"Администратор"_s, u"******"_s}));
    EXPECT_EQ(UserCells(users[1], u"******"_s), QStringList({u"1"_s, u"cashier2"_s, u"Кассир 2"_s, {}}));

    // Filling fields one at a time moves the refusal from login to name to password. A
    // single-space password passes, and an empty Field stands for no refusal.
    const struct
    {
        TConfigUserParams User;
        QString Field;
    } cases[] = {
        {{0, {}, {}, {}}, u"LoginEdit"_s},
        {{0, u"l"_s, {}, {}}, u"NameEdit"_s},
        {{0, u"l"_s, u"n"_s, {}}, u"PassEdit"_s},
        {{0, u"l"_s, u"n"_s, u" "_s}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UserRefusal(c.User).value_or(TParamIssue()).Field, c.Field);
}

} // namespace

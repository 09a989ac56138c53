/*
 * Tests the layers beneath the find dialog. TKktScanner is checked for its candidate and network
 * host lists, its preferred row and whole scans; TConnectSweep for ordered parallel TCP connects
 * under a window and a descriptor limit; TKktProbe for one register check and its text. Scans run
 * on the test thread through TScanRecord, which records each address tried and each row found and
 * can raise the stop flag from the Found callback. TLoopbackRegisters provides emulated registers
 * on 127.0.0.x that share one port, and TMuteHosts provides hosts that accept a connection but
 * stay silent or trickle their answers.
 */
#include "support/QStringPrinter.h"
#include "LoopbackRegisters.h"
#include "MuteHosts.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "settings/ConnectSweep.h"
#include "settings/KktProbe.h"
#include "settings/KktScanner.h"

#include <QDir>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>

// Found by the test framework next to the row type.
inline void PrintTo(const TKktScanRow &row, std::ostream *out)
{
    *out << row.IP.toStdString() << ':' << row.Port << ' ' << row.Description.toStdString();
}

namespace {

using namespace Qt::Literals::StringLiterals;

// Credentials the loopback registers accept; only the address and port vary.
TKktAddress Sample(const QString &ip, quint16 port)
{
    return {ip, port, u"admin"_s, u"30"_s, u"Talvoni"_s};
}

// The description a scan gives a register that identified itself.
QString Found(int host)
{
    return u"Зорвик-740Ф №"_s + TLoopbackRegisters::KktNum(host);
}

// One scan, run to the end (or to the stop request) on this thread.
struct TScanRecord
{
    QStringList Tried;
    QList<TKktScanRow> Rows;

    // Scans the whole /24 of the sample's address; stopAfter, if given, decides after each row
    // whether to raise the stop flag.
    void Run(const TKktAddress &sample, const std::function<bool(const TKktScanRow &)> &stopAfter = {})
    {
        TKktScanner().Run(sample, Callbacks(stopAfter), FStop);
    }

    // Scans only the given addresses, with probe options such as a time budget per check.
    void Run(const QStringList &addresses, const TKktAddress &credentials, const TKktProbeOptions &probes)
    {
        TKktScanner({}, probes).Run(addresses, credentials, Callbacks({}), FStop);
    }

    // Stays -1 until the stop flag is raised.
    int TriedWhenStopped = -1;

private:
    TKktScanner::TCallbacks Callbacks(const std::function<bool(const TKktScanRow &)> &stopAfter)
    {
        TKktScanner::TCallbacks callbacks;
        callbacks.Trying = [this](const QString &address) { Tried.append(address); };
        callbacks.Found = [this, stopAfter](const TKktScanRow &row) {
            Rows.append(row);
            // Only the first row that satisfies stopAfter raises the flag, and the number of
            // addresses tried at that moment is kept, so the test can show nothing was tried
            // afterwards.
            if (stopAfter && stopAfter(row) && !FStop) {
                FStop = true;
                TriedWhenStopped = int(Tried.size());
            }
        };
        return callbacks;
    }

    // Handed by reference to the scanner, which checks it before moving to the next address.
    std::atomic<bool> FStop = false;
};

TEST(KktScannerTest, CandidatesAreTheWholeSlash24)
{
    // Candidates run from .1 to .255 of the address's /24, with .0 left out and .255 kept; leading
    // zeros are normalised, and an address with three parts gives no candidates.
    const QStringList candidates = TKktScanner::Candidates(u"10.1.2.77"_s);
    ASSERT_EQ(candidates.size(), 255);
    EXPECT_EQ(candidates.first(), u"10.1.2.1"_s);
    EXPECT_EQ(candidates.last(), u"10.1.2.255"_s);
    EXPECT_TRUE(candidates.contains(u"10.1.2.77"_s));
    EXPECT_EQ(TKktScanner::Candidates(u"010.001.002.5"_s).first(), u"10.1.2.1"_s);
    EXPECT_TRUE(TKktScanner::Candidates(u"10.1.2"_s).isEmpty());
}

TEST(KktScannerTest, PreferredRowIsTheSampleOrTheFirstThatAnswered)
{
    const TKktScanRow failed5{u"10.0.0.5"_s, 1, TKktScanner::FailedDescription};
    const TKktScanRow ok6{u"10.0.0.6"_s, 1, u"Зорвик-740Ф №6"_s};
    const TKktScanRow ok7{u"10.0.0.7"_s, 1, u"Зорвик-740Ф №7"_s};
    const TKktScanRow failed9{u"10.0.0.9"_s, 1, TKktScanner::FailedDescription};
    const struct
    {
        QList<TKktScanRow> Rows;
        QString Sample;
        int Row;
    } cases[] = {
        {{failed5, ok6, ok7}, u"10.0.0.7"_s, 2}, // the sample answered
        {{failed5, ok6, ok7}, u"10.0.0.1"_s, 1}, // the first that answered
        {{failed5, ok6, failed9}, u"10.0.0.9"_s, 1}, // the sample only failed
        {{failed5, failed9}, u"10.0.0.9"_s, 0},
        {{}, u"10.0.0.9"_s, -1},
    };
    // The sample's row is preferred if it answered, then the first row that answered, then the
    // first row, and -1 if there are none; with failed5, ok6 and failed9 and the sample at .9, the
    // sample only failed, so row 1 is chosen.
    for (const auto &c : cases)
        EXPECT_EQ(TKktScanner::PreferredRow(c.Rows, c.Sample), c.Row) << c.Sample.toStdString();
}

TEST(KktScannerTest, FindsTheRegistersInAddressOrderAndFlagsAWrongPassword)
{
    TLoopbackRegisters registers;
    // The registers are added out of address order, yet their rows still come back sorted.
    TEmulatorHost &last = registers.Add(200);
    registers.Add(5);
    registers.Add(60, u"Другой"_s);

    TScanRecord scan;
    // Nothing listens at .99; the sample only fixes the network and the port.
    scan.Run(Sample(u"127.0.0.99"_s, registers.Port()));

    const quint16 port = registers.Port();
    EXPECT_EQ(scan.Rows, (QList<TKktScanRow>{{u"127.0.0.5"_s, port, Found(5)},
                                             {u"127.0.0.60"_s, port, TKktScanner::FailedDescription},
                                             {u"127.0.0.200"_s, port, Found(200)}}));
    // An address may be reported as tried again while its check is awaited, so duplicates are
    // removed before comparing with the full candidate list.
    scan.Tried.removeDuplicates(); // an address whose check is awaited is named again
    EXPECT_EQ(scan.Tried, TKktScanner::Candidates(u"127.0.0.1"_s));
    const QStringList commands = last.Faults().Commands();
    EXPECT_EQ(commands, (QStringList{u"OpenSession"_s, u"GetCommonInfo"_s, u"Beep"_s, u"CloseSession"_s}));
}

TEST(KktScannerTest, AHostThatFailsTheInformationCommandIsListedAsFailed)
{
    TLoopbackRegisters registers;
    // The session opens but the information command is refused with code 50, and that alone makes
    // the row a failure.
    registers.Add(9).Faults().RefuseCommand(u"GetCommonInfo"_s, 50, u"Занято"_s);
    TScanRecord scan;
    scan.Run(Sample(u"127.0.0.1"_s, registers.Port()));
    EXPECT_EQ(scan.Rows, (QList<TKktScanRow>{{u"127.0.0.9"_s, registers.Port(), TKktScanner::FailedDescription}}));
}

TEST(KktScannerTest, StopsBeforeTheNextAddress)
{
    TLoopbackRegisters registers;
    registers.Add(5);
    registers.Add(6);
    TScanRecord scan;
    // Stopping after the first row means .6 is never found.
    scan.Run(Sample(u"127.0.0.1"_s, registers.Port()), [](const TKktScanRow &) { return true; });
    ASSERT_EQ(scan.Rows.size(), 1);
    EXPECT_EQ(scan.Rows[0].IP, u"127.0.0.5"_s);
    EXPECT_EQ(scan.Tried.size(), scan.TriedWhenStopped) << "nothing tried after the stop";
}

TEST(KktScannerTest, NetworkHostsAreExactlyThoseOfTheNetwork)
{
    const struct
    {
        const char *Network;
        qsizetype Count;
        const char *First;
        const char *Last;
    } cases[] = {
        {"10.1.2.77/32", 1, "10.1.2.77", "10.1.2.77"},
        {"10.1.2.77/31", 2, "10.1.2.76", "10.1.2.77"},
        {"10.1.2.77/30", 2, "10.1.2.77", "10.1.2.78"},
        {"10.1.2.77/24", 254, "10.1.2.1", "10.1.2.254"},
        {"10.1.2.77/16", 65534, "10.1.0.1", "10.1.255.254"},
        {"255.255.255.255/32", 1, "255.255.255.255", "255.255.255.255"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Network);
        const QPair<QHostAddress, int> network = QHostAddress::parseSubnet(QString::fromLatin1(c.Network));
        const QStringList hosts = TKktScanner::NetworkHosts(network.first, network.second);
        ASSERT_EQ(hosts.size(), c.Count);
        EXPECT_EQ(hosts.first(), QString::fromLatin1(c.First));
        EXPECT_EQ(hosts.last(), QString::fromLatin1(c.Last));
    }
    EXPECT_TRUE(TKktScanner::NetworkHosts(QHostAddress(u"10.0.0.0"_s), 15).isEmpty());
    EXPECT_TRUE(TKktScanner::NetworkHosts(QHostAddress(u"::1"_s), 128).isEmpty());
}

QStringList Loopback(const QList<int> &hosts)
{
    QStringList addresses;
    for (const int host : hosts)
        addresses.append(u"127.0.0.%1"_s.arg(host));
    return addresses;
}

// Hosts that accept and never answer are asked side by side: each costs one
// answer's wait, all of them together no more.
TEST(KktScannerTest, SilentHostsAreAskedAllAtOnceAndOnlyTheAddressesGiven)
{
    const QList<int> silent{11, 12, 13, 14, 15, 16};
    // 10 and 17 are mute as well but not in the list given, so Contacted matching the six silent
    // hosts shows the scan went to no other address.
    TMuteHosts hosts(silent + QList<int>{10, 17}, TMuteHosts::mmSilent);
    TScanRecord scan;
    scan.Run(Loopback(silent), Sample(u"127.0.0.1"_s, hosts.Port()), {.BudgetMs = 1500});
    EXPECT_EQ(hosts.Contacted(), silent);
    // All six were being asked at the same moment, so their waits overlap instead of adding up.
    EXPECT_EQ(hosts.MostAskingAtOnce(), int(silent.size()));
    QStringList failed;
    for (const TKktScanRow &row : scan.Rows)
        failed.append(row.Description == TKktScanner::FailedDescription ? row.IP : row.Description);
    EXPECT_EQ(failed, Loopback(silent)) << "in address order";
    scan.Tried.removeDuplicates();
    EXPECT_EQ(scan.Tried, Loopback(silent));
}

// A host that answers ever so slowly would hold a check for many waits of
// an answer; the check is cut off when its budget is spent.
TEST(KktScannerTest, AHostThatTricklesIsCutOffAtTheBudget)
{
    TMuteHosts hosts({21, 22}, TMuteHosts::mmTrickle);
    TScanRecord scan;
    // A budget of 1000 ms for each check, against hosts that send one byte every 100 ms.
    scan.Run(Loopback({21, 22}), Sample(u"127.0.0.1"_s, hosts.Port()), {.BudgetMs = 1000});
    ASSERT_EQ(scan.Rows.size(), 2);
    EXPECT_EQ(scan.Rows[1].Description, TKktScanner::FailedDescription);
    // One byte in 100 ms: the client's own limit for one frame (6 s) would
    // have taken some 60.
    EXPECT_GT(hosts.MostTrickled(), 0);
    // About ten bytes fit in the budget; fewer than 40 shows the check was cut off well before the
    // client's own limit.
    EXPECT_LT(hosts.MostTrickled(), 40);
}

TEST(KktScannerTest, NothingListeningFindsNothing)
{
    TScanRecord scan;
    scan.Run(Sample(u"127.0.0.1"_s, TLoopbackRegisters::FreePort()));
    EXPECT_TRUE(scan.Rows.isEmpty());
    // Every candidate from .1 to .255 is tried even though none of them answers.
    EXPECT_EQ(scan.Tried.size(), 255);
}

TEST(ConnectSweepTest, ResultsComeInAddressOrderWhateverTheWindow)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress(u"127.0.0.7"_s)));
    // "no address" cannot be parsed; it still keeps its place in the order and is not accepted.
    const QStringList addresses{u"127.0.0.6"_s, u"127.0.0.7"_s, u"no address"_s, u"127.0.0.8"_s};
    // Window 1 connects one address at a time, while 64 exceeds the address count; the order of
    // results must not depend on it.
    for (int window : {1, 2, 64}) {
        TConnectSweep sweep(addresses, listener.serverPort(), {window, 300});
        QStringList order;
        QList<bool> accepted;
        while (const auto result = sweep.Next()) {
            order.append(result->Address);
            accepted.append(result->Accepted);
        }
        EXPECT_EQ(order, addresses) << window;
        EXPECT_EQ(accepted, (QList<bool>{false, true, false, false})) << window;
    }
}

TEST(ConnectSweepTest, AnAttemptAcceptedWhileTheCallerWasBusyCounts)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress(u"127.0.0.7"_s)));
    // A window of 64 with a 20 ms limit per attempt.
    TConnectSweep sweep({u"127.0.0.6"_s, u"127.0.0.7"_s}, listener.serverPort(), {64, 20});
    ASSERT_FALSE(sweep.Next()->Accepted);
    // The connect to .7 completed long before this sleep ended, so the attempt counts as accepted
    // even though Next was called after its 20 ms limit; after the last result Next returns
    // nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // far past the attempt's 20 ms
    EXPECT_TRUE(sweep.Next()->Accepted);
    EXPECT_FALSE(sweep.Next());
}

TEST(ConnectSweepTest, TheWindowFollowsTheDescriptorLimitAndOutlastsIt)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress(u"127.0.0.7"_s)));
    QStringList addresses;
    for (int host = 1; host <= 40; ++host)
        addresses.append(u"127.0.0.%1"_s.arg(host));
    rlimit former{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &former), 0);
    rlimit tight = former;
    tight.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // With a limit of 200 the budget is the limit minus the descriptors held in reserve.
    EXPECT_EQ(TConnectSweep::DescriptorBudget(), 200 - TConnectSweep::ReservedDescriptors);
    // Far fewer free descriptors than addresses: attempts wait for each
    // other's, and every result still comes, in order.
    tight.rlim_cur = QDir(u"/proc/self/fd"_s).count() + 3;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    QStringList order;
    QStringList accepted;
    {
        TConnectSweep sweep(addresses, listener.serverPort(), {int(addresses.size()), 300});
        while (const auto result = sweep.Next()) {
            order.append(result->Address);
            if (result->Accepted)
                accepted.append(result->Address);
        }
    }
    // The limit is restored so that later tests run with the usual descriptor limit.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &former), 0);
    EXPECT_EQ(order, addresses);
    EXPECT_EQ(accepted, QStringList{u"127.0.0.7"_s});
}

class KktProbeTest : public ::testing::Test
{
protected:
    void SetUp() override { Registers.Add(5); }

    // An empty IP takes the default sample at .5; every probe must leave the client disconnected,
    // whatever its result.
    TKktProbeResult Probe(TKktAddress address = {})
    {
        if (address.IP.isEmpty())
            address = Sample(u"127.0.0.5"_s, Registers.Port());
        TQZFRZorv740Protocol client;
        TKktProbeResult result = TKktProbe::Run(client, address);
        EXPECT_FALSE(client.Connected());
        return result;
    }

    TLoopbackRegisters Registers;
};

TEST_F(KktProbeTest, SuccessNamesTheRegister)
{
    const TKktProbeResult result = Probe();
    EXPECT_EQ(result.Stage, TKktProbeResult::psIdentified);
    EXPECT_EQ(TKktProbe::ResultText(result),
              u"Связь установлена\r\n\r\nККТ \"Зорвик-740Ф\" №"_s + TLoopbackRegisters::KktNum(5));
}

TEST_F(KktProbeTest, FailuresCarryTheCodeAndTheStage)
{
    TKktAddress wrongPassword = Sample(u"127.0.0.5"_s, Registers.Port());
    wrongPassword.ConnPass = u"Другой"_s;
    const TKktProbeResult session = Probe(wrongPassword);
    EXPECT_EQ(session.Stage, TKktProbeResult::psNoSession);
    // Code 22 comes from the register, and its message follows the code in the result text.
    EXPECT_EQ(session.ErrorCode, 22);
    EXPECT_EQ(TKktProbe::ResultText(session), u"Ошибка связи с ККТ\r\n\r\n(22) "_s + session.ErrorMessage);

    // A port with no listener fails at the connection stage with code -1.
    const TKktProbeResult connection = Probe(Sample(u"127.0.0.5"_s, TLoopbackRegisters::FreePort()));
    EXPECT_EQ(connection.Stage, TKktProbeResult::psNoConnection);
    EXPECT_EQ(connection.ErrorCode, -1);
    EXPECT_TRUE(TKktProbe::ResultText(connection).startsWith(u"Нет связи с ККТ\r\n\r\n(-1) "_s));
}

} // namespace

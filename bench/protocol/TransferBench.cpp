// File transfers of 1, 10 and 40 MB (40 MB is the firmware limit) on
// loopback:
//
// WriteFile/ReadFile: the program's client against a peer that answers at
// once, beside a raw socket sending and receiving the very same frames: the
// client's own cost per byte against the kernel's. ReadFile comes in two
// spellings of the answer: the solidus escaped as the protocol writes it,
// and as another writer may spell it (ReadFilePlain: the solidus as it is,
// "Data" first, indented).
//
// Register: a WriteFile taken by the stand-in register, from the program's
// client and as raw frames in both spellings (the register's own rate).
//
// Warm: the same client and buffers transfer again and again. Cold: every
// case also runs once in a fresh process of its own, the first transfer of
// that process on a fresh client into fresh buffers (a read into a buffer
// on an empty array, as a caller writes it): its rate (cold_MBps) and how
// far the resident memory rose above what it held before the transfer
// (payload, peer and prepared frames included there): the counters peak_MB
// and peak_x (that rise over the payload). Rates are bytes of payload.
//
// For instruction counts see scripts/callgrind.sh, which runs the --count
// mode below under callgrind.
#include "FrameIo.h"
#include "RecordedExchange.h"
#include "TransferPeers.h"
#include "emulator/EmulatorHost.h"
#include "emulator/RegisterState.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qsizetype MiB = 1024 * 1024;
const QString FirmwarePath = u"/ext/bin/740RU300.bin"_s;

enum TCase { tcWrite, tcRawWrite, tcRead, tcRawRead, tcReadPlain, tcRawReadPlain, tcRegister, tcRawRegister,
             tcRawRegisterPlain };
const std::map<std::string, TCase> CaseNames = {
    {"write", tcWrite},           {"raw-write", tcRawWrite},           {"read", tcRead},
    {"raw-read", tcRawRead},      {"read-plain", tcReadPlain},         {"raw-read-plain", tcRawReadPlain},
    {"register", tcRegister},     {"raw-register", tcRawRegister},     {"raw-register-plain", tcRawRegisterPlain}};

// Warm: buffers kept from one transfer to the next; cold: made for the one.
enum TBuffers { tbWarm, tbCold };

// One case, set up and ready: Run makes one transfer.
class TTransfer
{
public:
    TTransfer(TCase kind, qsizetype size, TBuffers buffers)
        : FKind(kind), FPayload(TransferPayload(size))
    {
        const auto spelling = kind == tcReadPlain || kind == tcRawReadPlain || kind == tcRawRegisterPlain
                                  ? TTransferFrames::tsPlain
                                  : TTransferFrames::tsEscaped;
        switch (kind) {
        case tcWrite:
        case tcRawWrite:
            FPeer = std::make_unique<TInstantPeer>(TTransferFrames::PlainAnswer());
            FFrame = TFrameIo::Frame(TTransferFrames::WriteRequest(FPayload));
            break;
        case tcRead:
        case tcRawRead:
        case tcReadPlain:
        case tcRawReadPlain:
            FPeer = std::make_unique<TInstantPeer>(TTransferFrames::ReadAnswer(FPayload, spelling));
            FFrame = TFrameIo::Frame(TTransferFrames::ReadRequest());
            if (buffers == tbWarm)
                FReceived.fill('\0', size);
            break;
        case tcRegister:
        case tcRawRegister:
        case tcRawRegisterPlain:
            FHost = std::make_unique<TEmulatorHost>();
            FHost->Start();
            // Room for the image on the volume; the register's own limits stay.
            FHost->WithState([](TRegisterState &state) { state.ExtBase.Total = qMax<qint64>(state.ExtBase.Total, 256 * 1024); });
            break;
        }
        const quint16 port = FHost ? FHost->Port() : FPeer->Port();
        if (kind == tcWrite || kind == tcRead || kind == tcReadPlain || kind == tcRegister) {
            FClient.Connect({.IPAddress = u"127.0.0.1"_s,
                             .TcpPort = port,
                             .ConnectTimeout = 1000,
                             .ReadTimeout = 30000,
                             .ReadTimeoutConstant = 0});
            if (FHost)
                FClient.OpenSession({.ConnectionPassword = u"Talvoni"_s, .UserLogin = u"admin"_s, .UserPass = u"30"_s});
        } else {
            FSocket = ConnectToLoopback(port);
            if (FHost)
                FFrame = RegisterSession()
                             ? TFrameIo::Frame(TTransferFrames::WriteRequest(FPayload, FAuthHash, spelling))
                             : QByteArray();
        }
    }
    ~TTransfer()
    {
        if (FSocket >= 0)
            close(FSocket);
    }
    TTransfer(const TTransfer &) = delete;
    TTransfer &operator=(const TTransfer &) = delete;

    qsizetype Size() const { return FPayload.size(); }

    // An empty text when the transfer went through.
    QString Run()
    {
        switch (FKind) {
        case tcWrite:
        case tcRegister: {
            QBuffer source(&FPayload);
            source.open(QIODevice::ReadOnly);
            return FClient.WriteFile(FirmwarePath, &source) ? QString() : FClient.ErrorMessage();
        }
        case tcRead:
        case tcReadPlain: {
            // Warm, the target keeps its storage, as a file would: what is
            // measured is the client's own work. Cold, it starts empty.
            FReceived.resize(0);
            QBuffer target(&FReceived);
            target.open(QIODevice::WriteOnly);
            if (!FClient.ReadFile(FirmwarePath, &target))
                return FClient.ErrorMessage();
            return FReceived.size() == FPayload.size() ? QString() : u"short read"_s;
        }
        default:
            // Every answer but the plain spelling of a read starts with its result.
            return RawExchange(FSocket, FFrame, FAnswer)
                           && (FAnswer.startsWith("{\"result\":0") || FAnswer.endsWith("\"result\": 0,\n    \"description\": \"\"\n}"))
                       ? QString()
                       : u"raw exchange failed"_s;
        }
    }

private:
    // The raw client opens the register's session itself.
    bool RegisterSession();

    TCase FKind;
    QByteArray FPayload;
    std::unique_ptr<TInstantPeer> FPeer;
    std::unique_ptr<TEmulatorHost> FHost;
    TQZFRZorv740Protocol FClient;
    int FSocket = -1;
    QByteArray FFrame;
    QByteArray FAnswer;
    QByteArray FReceived;
    QByteArray FAuthHash;
};

bool TTransfer::RegisterSession()
{
    const QByteArray open =
        R"({"sessionKey":null,"command":"OpenSession","login":"admin","connectionPassword":"Talvoni"})";
    if (!RawExchange(FSocket, TFrameIo::Frame(open), FAnswer))
        return false;
    const qsizetype at = FAnswer.indexOf("\"sessionKey\":\"");
    if (at < 0)
        return false;
    const qsizetype start = at + 14;
    const QByteArray key = FAnswer.mid(start, FAnswer.indexOf('"', start) - start);
    FAuthHash = TTransferFrames::AuthHash("admin", "30", key);
    return true;
}

// Resident memory of this process (VmRSS, or the high-water mark VmHWM) in
// bytes.
qint64 ResidentBytes(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// The --cold mode: one transfer, the first of this fresh process; prints
// how far the resident memory rose above what the prepared case held, and
// the seconds the transfer took.
int MeasureCold(TCase kind, qsizetype size)
{
    TTransfer transfer(kind, size, tbCold);
    const qint64 before = ResidentBytes("VmRSS:");
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5"); // the high-water mark starts again from here
    clearRefs.close();
    QElapsedTimer timer;
    timer.start();
    const QString failure = transfer.Run();
    const qint64 nanoseconds = timer.nsecsElapsed();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
        return 1;
    }
    std::printf("%lld %.9f\n", static_cast<long long>(ResidentBytes("VmHWM:") - before), double(nanoseconds) / 1e9);
    return 0;
}

struct TColdFigures
{
    qint64 PeakBytes = 0;
    double Seconds = 0;
};

std::optional<TColdFigures> ColdInChildProcess(const char *kind, qsizetype megabytes)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {u"--cold"_s, QString::fromLatin1(kind), QString::number(megabytes)});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    bool peakOk = false;
    bool secondsOk = false;
    const TColdFigures cold{.PeakBytes = figures.value(0).toLongLong(&peakOk), .Seconds = figures.value(1).toDouble(&secondsOk)};
    return peakOk && secondsOk && cold.Seconds > 0 ? std::optional(cold) : std::nullopt;
}

void BM_Transfer(benchmark::State &state, const char *kind)
{
    const qsizetype megabytes = state.range(0);
    TTransfer transfer(CaseNames.at(kind), megabytes * MiB, tbWarm);
    for (auto _ : state)
        if (const QString failure = transfer.Run(); !failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
    state.SetBytesProcessed(state.iterations() * transfer.Size());
    if (const std::optional<TColdFigures> cold = ColdInChildProcess(kind, megabytes)) {
        state.counters["cold_MBps"] = double(transfer.Size()) / MiB / cold->Seconds;
        state.counters["peak_MB"] = double(cold->PeakBytes) / MiB;
        state.counters["peak_x"] = double(cold->PeakBytes) / double(transfer.Size());
    }
}

void Sizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("MB")->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The --count mode: one transfer of the given size (the callgrind toggle
// picks the measured function).
int CountOne(TCase kind, qsizetype megabytes)
{
    TTransfer transfer(kind, megabytes * MiB, tbCold);
    return transfer.Run().isEmpty() ? 0 : 1;
}

} // namespace

BENCHMARK_CAPTURE(BM_Transfer, WriteFile_Client, "write")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, WriteFile_RawSocket, "raw-write")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, ReadFile_Client, "read")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, ReadFile_RawSocket, "raw-read")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, ReadFilePlain_Client, "read-plain")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, ReadFilePlain_RawSocket, "raw-read-plain")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, Register_WriteFile_Client, "register")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, Register_WriteFile_RawSocket, "raw-register")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Transfer, Register_WriteFilePlain_RawSocket, "raw-register-plain")->Apply(Sizes);

//   --cold CASE MB    one transfer in a fresh process: its memory and time
//   --count CASE MB   one transfer, for callgrind
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && CaseNames.contains(argv[2])) {
        const TCase kind = CaseNames.at(argv[2]);
        const qsizetype megabytes = std::atoi(argv[3]);
        if (std::strcmp(argv[1], "--cold") == 0)
            return MeasureCold(kind, megabytes * MiB);
        if (std::strcmp(argv[1], "--count") == 0)
            return CountOne(kind, megabytes);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

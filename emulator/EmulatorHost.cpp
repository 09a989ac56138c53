/*
 * Owns the emulated register's parts and runs its server on a private thread. The constructor
 * builds the store, the dispatcher and the request processor, which share the faults and settings
 * held here, and copies the behaviour options into the settings. Start prepares the state once,
 * creates the server, moves it to the thread and waits until it listens. Stop ends the thread's
 * event loop, which deletes the server. WithState gives callers locked access to the state and
 * prepares it first.
 */
#include "emulator/EmulatorHost.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/EmulatorServer.h"
#include "emulator/RegisterFiles.h"
#include "emulator/RegisterStore.h"
#include "emulator/RequestProcessor.h"

#include <QHostAddress>

namespace {

const QString AdminLogin = QStringLiteral("admin");

} // namespace

QStringList TEmulatorOptions::DefaultReachable()
{
    return {QStringLiteral("ofd.zorv-test.ru:7777"), QStringLiteral("oism.zorv-test.ru:21301"),
            QStringLiteral("okp.zorv-test.ru:31101")};
}

// Relies on declaration order: FOptions is moved in before FStore reads StateFile, and FProcessor
// is built last, so everything it references already exists.
TEmulatorHost::TEmulatorHost(TEmulatorOptions options)
    : FOptions(std::move(options))
    , FStore(std::make_unique<TRegisterStore>(FOptions.StateFile))
    , FDispatcher(std::make_unique<TCommandDispatcher>(TCommandDispatcher::CreateDefault()))
    , FProcessor(std::make_unique<TRequestProcessor>(*FStore, FFaults, FSettings, *FDispatcher))
{
    FThread.setObjectName(QStringLiteral("zorv740-emulator"));
    FSettings.SetRestartMs(FOptions.RestartMs);
    FSettings.SetReachable(FOptions.Reachable);
    FSettings.SetOnlineCheckPolls(FOptions.OnlineCheckPolls);
    FSettings.SetRepeatPrintFails(FOptions.RepeatPrintFails);
    FSettings.SetReceiptsLeftUnprinted(FOptions.ReceiptsLeftUnprinted);
}

TEmulatorHost::~TEmulatorHost()
{
    Stop();
}

bool TEmulatorHost::Start(QString *error)
{
    // Starting a running host returns true and leaves the error untouched.
    if (IsRunning())
        return true;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QHostAddress address(FOptions.BindAddress);
    // Only a literal IP address parses; a host name gives a null address and fails before any
    // thread starts.
    if (address.isNull())
        return fail(QStringLiteral("not an IP address: %1").arg(FOptions.BindAddress));
    QString why;
    // State is prepared before the thread starts, so a load failure leaves nothing running.
    if (!PrepareState(&why))
        return fail(why);

    auto *server = new TEmulatorServer(*FProcessor, FFaults, FSettings);
    server->moveToThread(&FThread);
    // The server is deleted on its own thread when the loop ends; this is the only place it is
    // deleted.
    QObject::connect(&FThread, &QThread::finished, server, &QObject::deleteLater);
    FThread.start();
    bool listening = false;
    quint16 port = 0;
    // A blocking queued call runs on the server's thread while this thread waits, which is what
    // lets the lambda capture locals by reference. The thread must already be running, and the
    // call must not come from that thread.
    QMetaObject::invokeMethod(
        server,
        [&] {
            listening = server->Listen(address, FOptions.Port, &why);
            // Read back after listening, so with Port 0 the port the system chose is what Port()
            // reports.
            port = server->Port();
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        // Stopping the thread deletes the server through the finished connection; FServer stays
        // null, so IsRunning stays false.
        FThread.quit();
        FThread.wait();
        return fail(why);
    }
    FServer = server;
    FPort = port;
    return true;
}

void TEmulatorHost::Stop()
{
    if (!IsRunning())
        return;
    // Leaving the event loop deletes the server with its connections.
    FThread.quit();
    FThread.wait();
    FServer = nullptr;
    FPort = 0;
}

void TEmulatorHost::WithState(const std::function<void(TRegisterState &)> &action)
{
    // The result is ignored: a failed load still runs the action on the store's state, and since
    // FStateReady stays false, the next call tries loading again.
    PrepareState(nullptr);
    FStore->WithState(action);
}

bool TEmulatorHost::PrepareState(QString *error)
{
    if (FStateReady)
        return true;
    if (!FStore->Load(error))
        return false;
    // The passwords of the options are the factory settings of a new
    // register; a state file keeps the passwords it holds. Starting is
    // switching the register on: its configuration files take effect.
    const bool loaded = FStore->Loaded();
    FStore->WithState([&](TRegisterState &state) {
        // Passwords are set only when the store reports nothing loaded, so a saved state keeps its
        // own.
        if (!loaded) {
            state.SetConnectionPassword(FOptions.ConnectionPassword);
            state.SetUserPassword(AdminLogin, FOptions.AdminPassword);
        }
        // The option only ever switches legacy firmware on; a saved state that has it keeps it
        // when the option is false.
        if (FOptions.LegacyFirmware)
            state.SetLegacyFirmware(true);
        // Runs once per host, inside the same locked call as the password setup.
        TRegisterFiles::ApplyConfiguration(state);
    });
    // Set only after a successful load, so a failed load is retried by the next Start.
    FStateReady = true;
    return true;
}

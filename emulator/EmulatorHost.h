#pragma once

#include "emulator/EmulatorFaults.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/RegisterState.h"

#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class TCommandDispatcher;
class TEmulatorServer;
class TRegisterStore;
class TRequestProcessor;

struct TEmulatorOptions
{
    QString BindAddress = QStringLiteral("127.0.0.1");
    quint16 Port = 0;
    QString ConnectionPassword = QStringLiteral("Talvoni");
    QString AdminPassword = QStringLiteral("30");
    QString StateFile;            // empty: state lives in memory only
    // Behaviour (TEmulatorSettings); the host's Settings() changes it later.
    int RestartMs = TEmulatorSettings::DefaultRestartMs;
    QStringList Reachable = DefaultReachable();
    int OnlineCheckPolls = TEmulatorSettings::DefaultOnlineCheckPolls;
    bool RepeatPrintFails = false;
    bool ReceiptsLeftUnprinted = false;
    // Switches the register's firmware to the old one at start (kept in the
    // state): old numbering of the drive states.
    bool LegacyFirmware = false;

    // The servers of the default configuration ("ofd.cfg").
    static QStringList DefaultReachable();
};

// The stand-in register on its own thread: the server's event loop runs
// there, the caller's thread stays free (a test's client can block on it).
class TEmulatorHost
{
public:
    explicit TEmulatorHost(TEmulatorOptions options = {});
    ~TEmulatorHost();

    TEmulatorHost(const TEmulatorHost &) = delete;
    TEmulatorHost &operator=(const TEmulatorHost &) = delete;

    // Loads the state file (without one, the passwords of the options are
    // set) and returns once the register listens (true) or could not start
    // (false). Starting again after Stop keeps the state in memory.
    bool Start(QString *error = nullptr);
    void Stop();
    bool IsRunning() const { return FServer != nullptr; }

    QString Address() const { return FOptions.BindAddress; }
    quint16 Port() const { return FPort; }

    TEmulatorFaults &Faults() { return FFaults; }
    TEmulatorSettings &Settings() { return FSettings; }
    // Runs the action under the state's lock; the state file is written
    // afterwards. Before Start it loads the state first.
    void WithState(const std::function<void(TRegisterState &)> &action);

private:
    // Loads the state once; later starts keep the state in memory.
    bool PrepareState(QString *error);

    TEmulatorOptions FOptions;
    TEmulatorFaults FFaults;
    TEmulatorSettings FSettings;
    std::unique_ptr<TRegisterStore> FStore;
    std::unique_ptr<TCommandDispatcher> FDispatcher;
    std::unique_ptr<TRequestProcessor> FProcessor;
    QThread FThread;
    TEmulatorServer *FServer = nullptr; // owned by FThread while it runs
    bool FStateReady = false;
    quint16 FPort = 0;
};

#pragma once

#include <atomic>
#include <mutex>
#include <vector>

class TQZFRZorv740Protocol;

// Stops a run over many registers from another thread: no register is
// begun after Request, and the exchanges under way are abandoned (their
// clients' sockets are shut down, so each fails at once).
class TFleetStop
{
public:
    void Request();
    bool Requested() const { return FRequested; }

    // A client that works for the run; one attached after Request is
    // abandoned at once. Detach before the client is destroyed.
    void Attach(TQZFRZorv740Protocol &client);
    void Detach(TQZFRZorv740Protocol &client);

private:
    std::atomic<bool> FRequested = false;
    std::mutex FMutex;
    std::vector<TQZFRZorv740Protocol *> FClients;
};

// Keeps a client attached for the life of a scope.
class TFleetStopGuard
{
public:
    TFleetStopGuard(TFleetStop *stop, TQZFRZorv740Protocol &client);
    ~TFleetStopGuard();
    TFleetStopGuard(const TFleetStopGuard &) = delete;
    TFleetStopGuard &operator=(const TFleetStopGuard &) = delete;

private:
    TFleetStop *FStop;
    TQZFRZorv740Protocol &FClient;
};

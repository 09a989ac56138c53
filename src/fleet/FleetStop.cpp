/*
 * Tracks the clients working for a run so that one Request can abort them all. The flag is set and
 * the list walked under the same mutex that Attach takes, so a client attached around the time of
 * Request is either aborted in that loop or sees the flag in Attach.
 */
#include "fleet/FleetStop.h"

#include "protocol/QZFRZorv740Protocol.h"

#include <algorithm>

void TFleetStop::Request()
{
    const std::lock_guard lock(FMutex);
    FRequested = true;
    for (TQZFRZorv740Protocol *client : FClients)
        client->Abort();
}

void TFleetStop::Attach(TQZFRZorv740Protocol &client)
{
    const std::lock_guard lock(FMutex);
    FClients.push_back(&client);
    if (FRequested)
        client.Abort();
}

void TFleetStop::Detach(TQZFRZorv740Protocol &client)
{
    const std::lock_guard lock(FMutex);
    FClients.erase(std::remove(FClients.begin(), FClients.end(), &client), FClients.end());
}

TFleetStopGuard::TFleetStopGuard(TFleetStop *stop, TQZFRZorv740Protocol &client) : FStop(stop), FClient(client)
{
    if (FStop)
        FStop->Attach(FClient);
}

TFleetStopGuard::~TFleetStopGuard()
{
    if (FStop)
        FStop->Detach(FClient);
}

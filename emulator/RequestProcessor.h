#pragma once

#include "emulator/EmulatorSession.h"
#include "protocol/Json.h"

#include <QByteArray>

class TCommandDispatcher;
class TEmulatorFaults;
class TRegisterStore;

// Turns one request body into one answer object: parsing, the session and
// its authentication hash, refusals switched on by tests, the command itself
// and "closeSession". Knows nothing about sockets.
class TRequestProcessor
{
public:
    TRequestProcessor(TRegisterStore &store, TEmulatorFaults &faults, const TCommandDispatcher &dispatcher);

    TJsonValue Process(const QByteArray &body, TEmulatorSession &session);

private:
    TJsonValue OpenSession(const TJsonValue &request, TEmulatorSession &session);
    TJsonValue RunCommand(const QString &command, const TJsonValue &request);

    TRegisterStore &FStore;
    TEmulatorFaults &FFaults;
    const TCommandDispatcher &FDispatcher;
};

#pragma once

#include "emulator/EmulatorSession.h"
#include "protocol/Json.h"

#include <QByteArray>

#include <string>

class TCommandDispatcher;
class TEmulatorFaults;
class TEmulatorSettings;
class TRegisterStore;

struct TProcessedRequest
{
    // The answer object as compact JSON text (UTF-8), as it goes out.
    std::string Body = {};
    // The register restarts once the answer is out (after a drop: it is
    // away for its restart time, nothing else changes).
    bool Restart = false;
    // The connection closes instead of answering.
    bool Drop = false;
};

// Turns one request body into one answer object: parsing, the session and
// its authentication hash, refusals switched on by tests, the command itself
// and "closeSession". Knows nothing about sockets.
class TRequestProcessor
{
public:
    TRequestProcessor(TRegisterStore &store, TEmulatorFaults &faults, const TEmulatorSettings &settings,
                      const TCommandDispatcher &dispatcher);

    TProcessedRequest Process(const QByteArray &body, TEmulatorSession &session);

private:
    TProcessedRequest Answer(const TJsonValue &request, const QString &command, TEmulatorSession &session);
    TJsonValue OpenSession(const TJsonValue &request, TEmulatorSession &session);
    TProcessedRequest RunCommand(const QString &command, const TJsonValue &request);

    TRegisterStore &FStore;
    TEmulatorFaults &FFaults;
    const TEmulatorSettings &FSettings;
    const TCommandDispatcher &FDispatcher;
};

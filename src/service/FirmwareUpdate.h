#pragma once

#include "common/ByName.h"
#include "common/DateTime.h"
#include "session/OutcomeProbe.h"

#include <QString>

#include <functional>

class TQZFRZorv740Protocol;
class TRegisterSession;
struct TConnectionParams;

// The timings of a firmware update, the same from the window and from the
// command line.
namespace TFirmwareUpdate {

// The register answers a firmware write only once it has checked the image.
constexpr int ReadTimeoutConstantMs = 120000;
// ResetKkt's mode that restarts the register into the new image.
constexpr int ResetMode = 2;
constexpr int PauseAfterRestartMs = 3000;
constexpr int ComebackLimitMs = 30000;

// The firmware a register reports; what its answer left out stays empty.
struct TVersion
{
    QString KktNum;
    QString ProgramVer;
    TDateTime ProgramDate;
};

// Reads the version on an open session; false when the read failed.
bool ReadVersion(TQZFRZorv740Protocol &client, TVersion &version);
// "4.3.127 от 15.12.2026".
QString VersionText(const TVersion &version);
// After the restart: done only when the same register reports another
// version than before; not done when it still reports the old one; unknown
// when another register answers or a version is missing. The line says why
// unless it is done.
TOutcome Verdict(const TVersion &before, const TVersion &after);

// What the update is doing, for a front end that shows it.
enum class TStage { Writing, Restarting, Ended };

struct TRun
{
    TByName ByName = TByName();
    QString Target = {}; // "/ext/bin/" + the image's name
    QByteArray Image = {};
    std::function<void(int ms)> Pause = {};
    std::function<void(TStage stage)> Stage = [](TStage) {};
};

enum class TResult {
    Failed,     // the session holds the failure
    NoAnswer,   // the register did not come back after its restart
    Updated,    // another version runs now
    NotUpdated, // the same register still runs its old version (Line)
};

struct TReport
{
    TResult Result = TResult::Failed;
    TVersion After = {};
    QString Line = {}; // why it is not Updated, when the versions tell
};

// The whole update, one for the window and the command-line tool, on an
// opened session: the version read, the image written (the answer's wait
// raised; a lost answer judged by reading the image back), the restart
// into it, the wait for the register, the version read again.
TReport Run(TRegisterSession &session, const TRun &run);

} // namespace TFirmwareUpdate

// How the wait for a restarted register blocks: the window runs each try
// off its thread and pauses on a timer; the command line just waits.
struct TRegisterWait
{
    TByName ByName = TByName();
    std::function<bool(const std::function<bool()> &attempt)> Run = [](const std::function<bool()> &attempt) {
        return attempt();
    };
    std::function<void(int ms)> Pause = {};
};

// After a restart: tries to connect to the register (short connect
// timeout) until it answers or limitMs have passed; true, with the client
// connected, when it answered.
bool WaitForRegister(TQZFRZorv740Protocol &client, const TConnectionParams &params, int limitMs,
                     const TRegisterWait &wait);

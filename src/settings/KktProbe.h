#pragma once

#include <QString>

class TQZFRZorv740Protocol;

// Where a register is and how to open a session with it.
struct TKktAddress
{
    QString IP = {};
    int Port = 0;
    QString Login = {};
    QString Pass = {};
    QString ConnPass = {};
};

struct TKktProbeResult
{
    enum TStage {
        psNoConnection, // the connection failed
        psNoSession,    // connected, but the session or the information command failed
        psIdentified,   // the register told its model and factory number
    };

    TStage Stage = psNoConnection;
    int ErrorCode = 0;
    QString ErrorMessage;
    QString Model;
    QString KktNum;
};

// The full check of one register: connect, open a session, read the common
// information; then the register beeps once and the session is closed. The
// client is left disconnected.
class TKktProbe
{
public:
    TKktProbe() = delete;

    static constexpr int ConnectTimeoutMs = 2000;
    static constexpr int ReadTimeoutMs = 3000;

    static TKktProbeResult Run(TQZFRZorv740Protocol &client, const TKktAddress &address);

    // The connection dialog's report: "Связь установлена ..." on success,
    // else "Нет связи с ККТ" / "Ошибка связи с ККТ" with "(code) message".
    static QString ResultText(const TKktProbeResult &result);
};

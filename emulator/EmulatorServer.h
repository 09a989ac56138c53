#pragma once

#include "emulator/EmulatorSession.h"
#include "emulator/ServerFraming.h"
#include "emulator/RequestProcessor.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class TEmulatorSettings;

class QTcpSocket;

// One client connection: reads frames, answers each one in turn (the next
// frame waits until the answer to the previous one is out) and applies the
// answer faults. An unfinished frame that stalls or trickles past its time
// is dropped with the connection; a connection silent for the idle time is
// closed. Lives on the server's thread.
class TEmulatorConnection : public QObject
{
    Q_OBJECT

public:
    // `inputOverBudget` says whether the unfinished frames of all
    // connections together hold more memory than the register allows.
    TEmulatorConnection(QTcpSocket *socket, TRequestProcessor &processor, TEmulatorFaults &faults,
                        const TEmulatorSettings &settings, std::function<bool()> inputOverBudget, QObject *parent);

    // Sends what is written, then closes; nothing more is read.
    void Drop();
    // Bytes of an unfinished frame held in memory.
    qsizetype Buffered() const { return FReader.Buffered(); }

signals:
    // An answer asked the register to restart; it is on its way out.
    void RestartRequested();

private:
    void Pump();
    void Answer(const QByteArray &body);
    // The answer's text, framed the way the answer faults say.
    void Send(const std::string &text);
    bool WriteBacklogged() const;
    void WaitForRestOfFrame();
    void Abort();
    void RestartIdleTimer();

    QTcpSocket *FSocket;
    TRequestProcessor &FProcessor;
    TEmulatorFaults &FFaults;
    const TEmulatorSettings &FSettings;
    std::function<bool()> FInputOverBudget;
    TServerFraming FReader;
    QTimer FFrameTimer;
    QTimer FIdleTimer;
    QElapsedTimer FFrameStarted;
    TEmulatorSession FSession;
    bool FAnswerPending = false;
    bool FClosing = false;
    // Flushing an answer can report written bytes at once; that report must
    // not start reading the next request inside the current one.
    bool FPumping = false;
};

// The listening side of the register: a limited number of connections and
// of memory for their unfinished frames. A client beyond the number gets
// the busy answer at once and is closed.
class TEmulatorServer : public QObject
{
    Q_OBJECT

public:
    TEmulatorServer(TRequestProcessor &processor, TEmulatorFaults &faults, const TEmulatorSettings &settings,
                    QObject *parent = nullptr);

    bool Listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 Port() const { return FPort; }

    // The register restarts: every connection is dropped and none is
    // accepted (connections are refused) until the restart time is over.
    void Restart();

    // All unfinished frames together stay below this; the connection whose
    // bytes go beyond it is dropped.
    static constexpr qint64 InputBudget = 2 * qint64(TServerFraming::MaxBodySize);

private:
    void Accept();
    static void TurnAway(QTcpSocket *socket);
    void ComeBack();
    QList<TEmulatorConnection *> Connections() const;
    bool InputOverBudget() const;

    QTcpServer FServer;
    TRequestProcessor &FProcessor;
    TEmulatorFaults &FFaults;
    const TEmulatorSettings &FSettings;
    QHostAddress FAddress;
    quint16 FPort = 0;
    bool FRestarting = false;
};

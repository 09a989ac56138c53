#pragma once

#include "emulator/EmulatorSession.h"
#include "emulator/ServerFraming.h"
#include "emulator/RequestProcessor.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class TEmulatorSettings;

class QTcpSocket;

// One client connection: reads frames, answers each one in turn (the next
// frame waits until the answer to the previous one is out) and applies the
// answer faults. Lives on the server's thread.
class TEmulatorConnection : public QObject
{
    Q_OBJECT

public:
    TEmulatorConnection(QTcpSocket *socket, TRequestProcessor &processor, TEmulatorFaults &faults, QObject *parent);

    // Sends what is written, then closes; nothing more is read.
    void Drop();

signals:
    // An answer asked the register to restart; it is on its way out.
    void RestartRequested();

private:
    void Pump();
    void Answer(const QByteArray &body);
    void Send(const TJsonValue &answer);
    bool WriteBacklogged() const;

    QTcpSocket *FSocket;
    TRequestProcessor &FProcessor;
    TEmulatorFaults &FFaults;
    TServerFraming FReader;
    TEmulatorSession FSession;
    bool FAnswerPending = false;
    bool FClosing = false;
};

// The listening side of the register.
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

private:
    void Accept();
    void ComeBack();

    QTcpServer FServer;
    TRequestProcessor &FProcessor;
    TEmulatorFaults &FFaults;
    const TEmulatorSettings &FSettings;
    QHostAddress FAddress;
    quint16 FPort = 0;
    bool FRestarting = false;
};

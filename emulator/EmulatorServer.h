#pragma once

#include "emulator/EmulatorSession.h"
#include "emulator/ServerFraming.h"
#include "emulator/RequestProcessor.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// One client connection: reads frames, answers each one in turn (the next
// frame waits until the answer to the previous one is out) and applies the
// answer faults. Lives on the server's thread.
class TEmulatorConnection : public QObject
{
    Q_OBJECT

public:
    TEmulatorConnection(QTcpSocket *socket, TRequestProcessor &processor, TEmulatorFaults &faults, QObject *parent);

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
    TEmulatorServer(TRequestProcessor &processor, TEmulatorFaults &faults, QObject *parent = nullptr);

    bool Listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 Port() const { return FServer.serverPort(); }

private:
    void Accept();

    QTcpServer FServer;
    TRequestProcessor &FProcessor;
    TEmulatorFaults &FFaults;
};

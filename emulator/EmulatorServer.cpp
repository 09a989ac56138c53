#include "emulator/EmulatorServer.h"

#include "emulator/EmulatorFaults.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/Refusals.h"

#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Qt stops reading from the network once this much is buffered, so a peer
// that floods the register is held back by TCP instead of memory.
constexpr qint64 SocketReadBufferSize = 1024 * 1024;
// Answers not yet taken by a peer that does not read; above this the
// register stops reading requests until the peer catches up.
constexpr qint64 WriteBacklogLimit = 8 * 1024 * 1024;

const QByteArray GarbageAnswer = QByteArrayLiteral("\xff\xfe<ERROR> internal fault\r\n");
// A port that is still taken when the register comes back is tried again.
constexpr int ListenRetryMs = 100;

} // namespace

TEmulatorConnection::TEmulatorConnection(QTcpSocket *socket, TRequestProcessor &processor, TEmulatorFaults &faults,
                                         const TEmulatorSettings &settings, std::function<bool()> inputOverBudget,
                                         QObject *parent)
    : QObject(parent)
    , FSocket(socket)
    , FProcessor(processor)
    , FFaults(faults)
    , FSettings(settings)
    , FInputOverBudget(std::move(inputOverBudget))
{
    FFrameTimer.setSingleShot(true);
    connect(&FFrameTimer, &QTimer::timeout, this, &TEmulatorConnection::Abort);
    FIdleTimer.setSingleShot(true);
    connect(&FIdleTimer, &QTimer::timeout, this, &TEmulatorConnection::Drop);
    RestartIdleTimer();
    FSocket->setParent(this);
    FSocket->setReadBufferSize(SocketReadBufferSize);
    connect(FSocket, &QTcpSocket::readyRead, this, &TEmulatorConnection::Pump);
    connect(FSocket, &QTcpSocket::bytesWritten, this, &TEmulatorConnection::Pump);
    connect(FSocket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Bytes may have arrived before the signals were connected.
    QTimer::singleShot(0, this, &TEmulatorConnection::Pump);
}

void TEmulatorConnection::Pump()
{
    if (FPumping)
        return;
    const QScopedValueRollback pumping(FPumping, true);
    RestartIdleTimer();
    while (!FAnswerPending && !FClosing && !WriteBacklogged()) {
        FReader.ReadFrom(*FSocket, SocketReadBufferSize);
        if (FInputOverBudget())
            return Abort();
        QByteArray body;
        switch (FReader.Next(body)) {
        case TServerFraming::frIncomplete:
            if (FSocket->bytesAvailable() == 0)
                return WaitForRestOfFrame();
            break;
        case TServerFraming::frOversized:
            return Abort();
        case TServerFraming::frComplete:
            FFrameTimer.stop();
            FFrameStarted.invalidate();
            Answer(body);
            break;
        }
    }
}

void TEmulatorConnection::WaitForRestOfFrame()
{
    if (FReader.Buffered() == 0) {
        FFrameTimer.stop();
        FFrameStarted.invalidate();
        return;
    }
    if (!FFrameStarted.isValid())
        FFrameStarted.start();
    const qint64 idleMs = FSettings.FrameIdleMs();
    const qint64 leftMs = idleMs * TEmulatorSettings::FrameDeadlineFactor - FFrameStarted.elapsed();
    FFrameTimer.start(int(qBound<qint64>(0, qMin(idleMs, leftMs), idleMs)));
}

void TEmulatorConnection::RestartIdleTimer()
{
    if (!FClosing && !FAnswerPending)
        FIdleTimer.start(FSettings.IdleMs());
}

void TEmulatorConnection::Abort()
{
    FClosing = true;
    FFrameTimer.stop();
    FIdleTimer.stop();
    FReader = {};
    FSocket->abort();
    deleteLater();
}

bool TEmulatorConnection::WriteBacklogged() const
{
    return FSocket->bytesToWrite() > WriteBacklogLimit;
}

void TEmulatorConnection::Answer(const QByteArray &body)
{
    const auto deliver = [this, processed = FProcessor.Process(body, FSession)] {
        if (processed.Drop) {
            // Away before the peer can notice the drop and connect again.
            if (processed.Restart)
                emit RestartRequested();
            return Abort();
        }
        Send(processed.Body);
        if (processed.Restart)
            emit RestartRequested();
        // Out now rather than on the next pass of the event loop; after a
        // restart request, so that the listener is already closed when the
        // peer reads the answer.
        FSocket->flush();
    };
    const int delayMs = FFaults.AnswerDelayMs();
    if (delayMs == 0)
        return deliver();
    FAnswerPending = true;
    FIdleTimer.stop(); // the register's own delay is not the client's silence
    QTimer::singleShot(delayMs, this, [this, deliver] {
        FAnswerPending = false;
        deliver();
        Pump();
    });
}

void TEmulatorConnection::Drop()
{
    FClosing = true;
    FIdleTimer.stop();
    if (FSocket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
    else
        FSocket->disconnectFromHost();
}

void TEmulatorConnection::Send(const std::string &text)
{
    if (FClosing || FSocket->state() != QAbstractSocket::ConnectedState)
        return;
    switch (FFaults.AnswerMode()) {
    case amNormal:
        FSocket->write(TServerFraming::Frame(text));
        break;
    case amGarbage:
        FSocket->write(TServerFraming::Frame(GarbageAnswer));
        break;
    case amArray:
        FSocket->write(TServerFraming::Frame('[' + text + ']'));
        break;
    case amCloseMidFrame:
        FClosing = true;
        FSocket->write(TServerFraming::Header(quint32(text.size())).append(QByteArrayView(text).first(qsizetype(text.size()) / 2)));
        FSocket->disconnectFromHost(); // sends what is written, then closes
        return;
    }
}

TEmulatorServer::TEmulatorServer(TRequestProcessor &processor, TEmulatorFaults &faults,
                                 const TEmulatorSettings &settings, QObject *parent)
    : QObject(parent)
    , FServer(this)
    , FProcessor(processor)
    , FFaults(faults)
    , FSettings(settings)
{
    connect(&FServer, &QTcpServer::newConnection, this, &TEmulatorServer::Accept);
}

bool TEmulatorServer::Listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (FServer.listen(address, port)) {
        FAddress = address;
        FPort = FServer.serverPort();
        return true;
    }
    if (error)
        *error = FServer.errorString();
    return false;
}

void TEmulatorServer::Restart()
{
    if (FRestarting)
        return;
    FRestarting = true;
    FServer.close();
    for (TEmulatorConnection *connection : Connections())
        connection->Drop();
    QTimer::singleShot(FSettings.RestartMs(), this, &TEmulatorServer::ComeBack);
}

void TEmulatorServer::ComeBack()
{
    if (!FServer.listen(FAddress, FPort)) {
        QTimer::singleShot(ListenRetryMs, this, &TEmulatorServer::ComeBack);
        return;
    }
    FRestarting = false;
}

QList<TEmulatorConnection *> TEmulatorServer::Connections() const
{
    return findChildren<TEmulatorConnection *>(Qt::FindDirectChildrenOnly);
}

bool TEmulatorServer::InputOverBudget() const
{
    qint64 total = 0;
    for (const TEmulatorConnection *connection : Connections())
        total += connection->Buffered();
    return total > InputBudget;
}

void TEmulatorServer::Accept()
{
    while (QTcpSocket *socket = FServer.nextPendingConnection()) {
        FFaults.RecordConnection();
        if (Connections().size() >= FSettings.MaxConnections()) {
            TurnAway(socket);
            continue;
        }
        auto *connection = new TEmulatorConnection(socket, FProcessor, FFaults, FSettings,
                                                   [this] { return InputOverBudget(); }, this);
        connect(connection, &TEmulatorConnection::RestartRequested, this, &TEmulatorServer::Restart);
    }
}

void TEmulatorServer::TurnAway(QTcpSocket *socket)
{
    // What the client sent is read away first: a socket closed with unread
    // bytes is reset, and the reset could overtake the answer.
    socket->readAll();
    socket->write(TServerFraming::Frame(TJson::SerializeUtf8(TRefusals::Busy().Answer(), TJsonStyle::Compact)));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost(); // sends the answer, then closes
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

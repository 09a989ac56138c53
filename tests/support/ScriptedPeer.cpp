/*
 * Serves a scripted conversation to one client on a background thread. The constructor listens on
 * loopback at a port the kernel picks. The first AddStep starts the thread, and Run then waits up
 * to five seconds for a client. For each step it reads one frame, records it, and acts on it.
 * FMutex guards the steps and the recorded requests, so steps added while the thread runs are
 * still played if added before Run reaches them.
 */
#include "ScriptedPeer.h"

#include "FrameIo.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

TScriptedPeer::TScriptedPeer()
{
    FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    listen(FListener, 1);
    socklen_t length = sizeof(address);
    getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length);
    FPort = ntohs(address.sin_port);
}

TScriptedPeer::~TScriptedPeer()
{
    // The thread is joined before the listener closes, so Run never uses a closed descriptor.
    Finish();
    close(FListener);
}

void TScriptedPeer::AddStep(const TStep &step)
{
    {
        std::lock_guard lock(FMutex);
        FSteps.append(step);
    }
    if (!FStarted) {
        FStarted = true;
        FThread = std::thread([this] { Run(); });
    }
}

QByteArray TScriptedPeer::Frame(const QByteArray &body)
{
    return TFrameIo::Frame(body);
}

QList<QByteArray> TScriptedPeer::Requests() const
{
    std::lock_guard lock(FMutex);
    return FRequests;
}

void TScriptedPeer::Finish()
{
    if (FThread.joinable())
        FThread.join();
}

void TScriptedPeer::Run()
{
    pollfd fd{FListener, POLLIN, 0};
    if (poll(&fd, 1, 5000) <= 0)
        return;
    const int connection = accept(FListener, nullptr, nullptr);
    if (connection < 0)
        return;
    const timeval patience{5, 0}; // a client that stops sending ends the script
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // The script ends when the steps run out, a frame cannot be read (including the five-second
    // receive timeout), or a Close or Silent step is reached.
    for (qsizetype index = 0;; ++index) {
        TStep step;
        {
            std::lock_guard lock(FMutex);
            if (index >= FSteps.size())
                break;
            step = FSteps[index];
        }
        QByteArray body;
        if (!TFrameIo::ReadFrame(connection, body))
            break;
        {
            std::lock_guard lock(FMutex);
            FRequests.append(body);
        }
        if (step.Close)
            break;
        if (step.Silent) {
            // Hold the line until the client gives up and closes it.
            char ignored;
            pollfd wait{connection, POLLIN, 0};
            poll(&wait, 1, 10000);
            recv(connection, &ignored, 1, 0);
            break;
        }
        // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE in the test
        // process.
        send(connection, step.Raw.constData(), static_cast<size_t>(step.Raw.size()), MSG_NOSIGNAL);
    }
    close(connection);
}

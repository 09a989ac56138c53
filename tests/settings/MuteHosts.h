/*
 * Serves connections that never get a real answer. The constructor opens one non-blocking listener
 * per host number on a shared free port, then starts a thread running Loop. Each Loop pass polls
 * for up to 10 ms, accepts new connections, marks a connection as asking once any bytes arrive
 * and, in trickle mode, drips bytes to asking connections. Contacts and peaks are recorded under
 * FMutex, which the const accessors also take. The destructor stops and joins the thread before it
 * closes any socket.
 */
#pragma once

#include "LoopbackRegisters.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Hosts on several loopback addresses sharing one port that accept every
// connection and never answer: silent ones only read, trickling ones send
// one byte of an endless answer every 100 ms once asked. They note which
// of them were contacted and how many connections held a request at once.
class TMuteHosts
{
public:
    enum TMode { mmSilent, mmTrickle };

    TMuteHosts(const QList<int> &hosts, TMode mode) : FMode(mode), FPort(TLoopbackRegisters::FreePort())
    {
        for (const int host : hosts) {
            const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            const int reuse = 1;
            ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(FPort);
            address.sin_addr.s_addr = htonl(0x7F000000u | quint32(host));
            if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
                || ::listen(listener, 64) != 0)
                ADD_FAILURE() << "cannot listen on 127.0.0." << host;
            FListeners[listener] = host;
        }
        // The thread starts only after FListeners is complete, because Loop reads that map without
        // the lock and nothing changes it afterwards.
        FThread = std::thread([this] { Loop(); });
    }

    ~TMuteHosts()
    {
        // Loop checks FStop after each poll of at most 10 ms, so the join waits only briefly.
        // Closing after the join keeps Loop from polling closed descriptors.
        FStop = true;
        FThread.join();
        for (const auto &[socket, host] : FListeners)
            ::close(socket);
        for (const TConnection &connection : FConnections)
            ::close(connection.Socket);
    }

    quint16 Port() const { return FPort; }

    // The hosts that accepted a connection, in address order.
    QList<int> Contacted() const
    {
        const std::lock_guard lock(FMutex);
        // FContacted gets one entry per accepted connection, so a host contacted twice appears
        // twice. Sorting and then unique turn {3, 1, 3} into {1, 3}.
        QList<int> hosts(FContacted.begin(), FContacted.end());
        std::sort(hosts.begin(), hosts.end());
        hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
        return hosts;
    }
    // The most connections that had sent a request and were still open.
    int MostAskingAtOnce() const
    {
        const std::lock_guard lock(FMutex);
        return FMostAsking;
    }
    // The most bytes one connection took before the client closed it.
    int MostTrickled() const
    {
        const std::lock_guard lock(FMutex);
        return FMostTrickled;
    }

private:
    struct TConnection
    {
        int Socket = -1;
        bool Asked = false;
        int Sent = 0;
        std::chrono::steady_clock::time_point NextByte = {};
    };

    void Loop()
    {
        using namespace std::chrono;
        while (!FStop) {
            // The poll set is rebuilt every pass because connections come and go. The lock is
            // taken only after poll, so readers are not held up during the wait.
            std::vector<pollfd> waits;
            for (const auto &[socket, host] : FListeners)
                waits.push_back({socket, POLLIN, 0});
            for (const TConnection &connection : FConnections)
                waits.push_back({connection.Socket, POLLIN, 0});
            ::poll(waits.data(), nfds_t(waits.size()), 10);
            const std::lock_guard lock(FMutex);
            for (const pollfd &wait : waits) {
                // POLLHUP and POLLERR also reach recv, which then returns 0 or -1, and the
                // connection is dropped.
                if (!(wait.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                if (const auto listener = FListeners.find(wait.fd); listener != FListeners.end()) {
                    // The accepted socket is non-blocking, so a later recv on it cannot stall the
                    // loop. A failed accept is ignored.
                    const int socket = ::accept4(wait.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (socket >= 0) {
                        FConnections.push_back({.Socket = socket});
                        FContacted.push_back(listener->second);
                    }
                    continue;
                }
                const auto connection = std::find_if(FConnections.begin(), FConnections.end(),
                                                     [&](const TConnection &c) { return c.Socket == wait.fd; });
                if (connection == FConnections.end())
                    continue;
                char buffer[4096];
                const ssize_t got = ::recv(wait.fd, buffer, sizeof buffer, 0);
                // Only the first data marks the connection as asking. Everything read is
                // discarded.
                if (got > 0 && !connection->Asked) {
                    connection->Asked = true;
                    // Setting NextByte to now makes it due at once, so a trickling host sends its
                    // first byte in this same pass.
                    connection->NextByte = steady_clock::now();
                } else if (got <= 0) {
                    // Bytes sent are noted only here, when the client closes. Connections still
                    // open at destruction are not counted.
                    FMostTrickled = std::max(FMostTrickled, connection->Sent);
                    ::close(wait.fd);
                    FConnections.erase(connection);
                }
            }
            // Counted after this pass's closes, so a connection its client has closed no longer
            // counts.
            int asking = 0;
            for (TConnection &connection : FConnections) {
                asking += connection.Asked ? 1 : 0;
                if (FMode != mmTrickle || !connection.Asked || steady_clock::now() < connection.NextByte)
                    continue;
                // A frame of 1 MiB, one byte at a time.
                const char byte = connection.Sent == 1 ? '\x10' : connection.Sent < 4 ? '\0' : ' ';
                // The first four bytes depend on Sent, and every later byte is a space.
                // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE
                // that would end the test process. Sent grows only on success, so a failed byte is
                // retried 100 ms later.
                connection.Sent += ::send(connection.Socket, &byte, 1, MSG_NOSIGNAL) == 1 ? 1 : 0;
                // Stepping from the due time rather than from now keeps the average rhythm even
                // when a pass runs late.
                connection.NextByte += milliseconds(100);
            }
            FMostAsking = std::max(FMostAsking, asking);
        }
    }

    const TMode FMode;
    const quint16 FPort;
    std::map<int, int> FListeners; // socket → host
    // Touched only by the loop thread while it runs, and closed by the destructor after the join.
    std::vector<TConnection> FConnections;
    std::vector<int> FContacted;
    int FMostAsking = 0;
    int FMostTrickled = 0;
    mutable std::mutex FMutex;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

/*
 * Keeps a window of non-blocking IPv4 connect attempts open and hands the results back strictly in
 * address order. Next walks FDelivered forward. While the next address is undecided, it calls
 * LaunchMore, which starts attempts from FLaunched up to MaxInFlight, and WaitForProgress, which
 * polls the pending sockets until the nearest deadline. Finish closes a socket and frees its slot
 * in FInFlight, and the destructor closes any socket still open. Only attempts between FDelivered
 * and FLaunched can be pending.
 */
#include "settings/ConnectSweep.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

TConnectSweep::TConnectSweep(QStringList addresses, int port, TOptions options)
    : FAddresses(std::move(addresses)), FPort(port), FOptions(options), FAttempts(FAddresses.size())
{
    // A positive MaxInFlight is kept; zero or a negative value takes the descriptor budget, and
    // std::max keeps at least one attempt.
    FOptions.MaxInFlight = std::max(1, FOptions.MaxInFlight > 0 ? FOptions.MaxInFlight : DescriptorBudget());
}

int TConnectSweep::DescriptorBudget()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return FallbackInFlight;
    if (limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    // Example: a limit of 1024 allows 960 in flight; any limit of 64 or less clamps to 1.
    const auto budget = static_cast<long long>(limit.rlim_cur) - ReservedDescriptors;
    return int(std::clamp<long long>(budget, 1, std::numeric_limits<int>::max()));
}

TConnectSweep::~TConnectSweep()
{
    for (TAttempt &attempt : FAttempts)
        if (attempt.Socket >= 0)
            ::close(attempt.Socket);
}

std::optional<TConnectSweep::TResult> TConnectSweep::Next()
{
    if (FDelivered >= int(FAttempts.size()))
        return std::nullopt;
    // Later addresses may already be decided, but they wait their turn. The loop always advances:
    // Launch declines only while something is in flight, and then WaitForProgress runs.
    while (FAttempts[FDelivered].State == asWaiting || FAttempts[FDelivered].State == asPending) {
        LaunchMore();
        if (FInFlight > 0)
            WaitForProgress();
    }
    const int index = FDelivered++;
    return TResult{FAddresses[index], FAttempts[index].State == asAccepted};
}

void TConnectSweep::LaunchMore()
{
    while (FInFlight < FOptions.MaxInFlight && FLaunched < int(FAttempts.size())) {
        if (!Launch(FAttempts[FLaunched], FAddresses[FLaunched]))
            return; // again once an attempt has freed its socket
        ++FLaunched;
    }
}

bool TConnectSweep::Launch(TAttempt &attempt, const QString &address)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(quint16(FPort));
    // A bad port or an address that is not dotted IPv4 fails without a socket; true lets
    // LaunchMore move on to the next address.
    if (FPort <= 0 || FPort > 65535 || inet_pton(AF_INET, address.toLatin1().constData(), &peer.sin_addr) != 1) {
        attempt.State = asFailed;
        return true;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // Running out of descriptors while others are in flight defers this attempt until one
        // finishes. With none in flight, nothing would ever free up, so the attempt fails instead.
        if (FInFlight > 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM))
            return false;
        attempt.State = asFailed;
        return true;
    }
    attempt.Socket = fd;
    ++FInFlight;
    // A connect that completes at once, as can happen locally, is accepted without polling.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof peer) == 0) {
        Finish(attempt, asAccepted);
    } else if (errno == EINPROGRESS) {
        attempt.State = asPending;
        attempt.Deadline = TClock::now() + std::chrono::milliseconds(FOptions.TimeoutMs);
    } else {
        Finish(attempt, asFailed);
    }
    return true;
}

void TConnectSweep::WaitForProgress()
{
    std::vector<pollfd> polled;
    std::vector<TAttempt *> owners;
    TClock::time_point nearest = TClock::time_point::max();
    for (int i = FDelivered; i < FLaunched; ++i) {
        TAttempt &attempt = FAttempts[i];
        if (attempt.State != asPending)
            continue;
        polled.push_back({attempt.Socket, POLLOUT, 0});
        owners.push_back(&attempt);
        nearest = std::min(nearest, attempt.Deadline);
    }
    if (polled.empty())
        return;

    // Rounded up, so a deadline 0.4 ms away waits 1 ms rather than 0; a deadline already past
    // gives 0, a poll that does not wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(nearest - TClock::now()).count();
    // Polled even when the time is up: an attempt accepted while the caller
    // was busy still counts.
    if (::poll(polled.data(), polled.size(), int(std::max<long long>(0, left))) < 0 && errno != EINTR)
        for (pollfd &fd : polled)
            fd.revents = POLLERR;

    const TClock::time_point now = TClock::now();
    for (size_t i = 0; i < polled.size(); ++i) {
        TAttempt &attempt = *owners[i];
        if (polled[i].revents != 0) {
            int error = 0;
            socklen_t size = sizeof error;
            // POLLOUT alone is not enough: SO_ERROR gives the connect's own result, so a refused
            // connection counts as failed.
            const bool accepted = ::getsockopt(attempt.Socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0
                                  && error == 0 && (polled[i].revents & POLLOUT) != 0;
            Finish(attempt, accepted ? asAccepted : asFailed);
        } else if (now >= attempt.Deadline) {
            Finish(attempt, asFailed);
        }
    }
}

void TConnectSweep::Finish(TAttempt &attempt, TState state)
{
    ::close(attempt.Socket);
    attempt.Socket = -1;
    attempt.State = state;
    --FInFlight;
}

// scripts/test.sh runs the suite in a private network namespace in which only
// loopback is up. There a connection to any other address is refused by the
// machine itself before a packet is sent; this proves it with addresses of
// every kind a test could get wrong.
#include <QNetworkInterface>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The interfaces, other than loopback, that could carry a packet away.
QStringList InterfacesUp()
{
    QStringList names;
    for (const QNetworkInterface &item : QNetworkInterface::allInterfaces())
        if (item.flags().testFlag(QNetworkInterface::IsUp) && !item.flags().testFlag(QNetworkInterface::IsLoopBack))
            names.append(item.name());
    return names;
}

// The errno of a connect to the address on port 49152, 0 when it connected.
// A connect that is not refused at once gives up after a second.
int ConnectError(const char *address)
{
    sockaddr_storage target{};
    socklen_t size = 0;
    if (auto *v4 = reinterpret_cast<sockaddr_in *>(&target); inet_pton(AF_INET, address, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(49152);
        size = sizeof *v4;
    } else if (auto *v6 = reinterpret_cast<sockaddr_in6 *>(&target); inet_pton(AF_INET6, address, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(49152);
        size = sizeof *v6;
    } else {
        ADD_FAILURE() << "not an address: " << address;
        return 0;
    }
    const int socket = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval patience{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const int result = ::connect(socket, reinterpret_cast<sockaddr *>(&target), size);
    const int error = result == 0 ? 0 : errno;
    close(socket);
    return error;
}

TEST(NetworkIsolationTest, ConnectingOutsideLoopbackFailsAtOnceAsNetworkUnreachable)
{
    const QStringList up = InterfacesUp();
    if (!up.isEmpty())
        GTEST_SKIP() << "the suite is not isolated (network interfaces up: " << up.join(u", ").toStdString()
                     << "); scripts/test.sh runs it in a private network namespace where the machine allows one";

    // the default register's private address, another private range, and
    // documentation ranges of IPv4 and IPv6
    for (const char *address : {"192.168.0.1", "10.0.0.1", "192.0.2.1", "2001:db8::1"}) {
        const int error = ConnectError(address);
        EXPECT_EQ(error, ENETUNREACH) << address << ": " << (error ? std::strerror(error) : "connected");
    }
}

} // namespace

/*
 * Binds a listener on all addresses with a zero backlog at a kernel-chosen port, then connects the
 * filler over loopback. Nothing accepts that connection, so it fills the queue until the
 * destructor closes both sockets.
 */
#include "SilentPort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TSilentPort::TSilentPort()
    : FListener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), FFiller(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(FListener, 0);
    socklen_t size = sizeof address;
    getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &size);
    FPort = ntohs(address.sin_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(FFiller, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

TSilentPort::~TSilentPort()
{
    close(FFiller);
    close(FListener);
}

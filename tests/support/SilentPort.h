#pragma once

#include <QtGlobal>

// A port on every 127.0.0.x that never answers, the way a silent network
// behaves: the listener's one-place accept queue is taken by a connection
// nobody accepts, so the kernel drops every further attempt and a connect
// waits for its timeout.
class TSilentPort
{
public:
    TSilentPort();
    ~TSilentPort();
    TSilentPort(const TSilentPort &) = delete;
    TSilentPort &operator=(const TSilentPort &) = delete;

    quint16 Port() const { return FPort; }

private:
    int FListener = -1;
    int FFiller = -1;
    quint16 FPort = 0;
};

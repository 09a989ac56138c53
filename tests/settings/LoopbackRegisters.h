#pragma once

#include "emulator/EmulatorHost.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// Stand-in registers on several loopback addresses (Linux routes all of
// 127/8 to the loopback interface) sharing one port, so a scan of
// 127.0.0.0/24 on that port finds exactly them.
class TLoopbackRegisters
{
public:
    TLoopbackRegisters() : FPort(FreePort()) {}

    quint16 Port() const { return FPort; }

    // A register at 127.0.0.<host> whose factory number ends in the host
    // number.
    TEmulatorHost &Add(int host, const QString &connectionPassword = QStringLiteral("Talvoni"))
    {
        TEmulatorOptions options;
        options.BindAddress = QStringLiteral("127.0.0.%1").arg(host);
        options.Port = FPort;
        options.ConnectionPassword = connectionPassword;
        auto emulator = std::make_unique<TEmulatorHost>(options);
        emulator->WithState([host](TRegisterState &state) { state.Identity.KktNum = KktNum(host); });
        QString error;
        EXPECT_TRUE(emulator->Start(&error)) << error.toStdString();
        FHosts.push_back(std::move(emulator));
        FHostNumbers.push_back(host);
        return *FHosts.back();
    }

    // The register added at 127.0.0.<host>.
    TEmulatorHost &Host(int host)
    {
        const auto at = std::find(FHostNumbers.begin(), FHostNumbers.end(), host);
        return *FHosts.at(size_t(at - FHostNumbers.begin()));
    }

    static QString KktNum(int host) { return QStringLiteral("07400000000%1").arg(host, 3, 10, QLatin1Char('0')); }

    // Free on every address, not just on one.
    static quint16 FreePort()
    {
        QTcpServer server;
        server.listen(QHostAddress::AnyIPv4);
        return server.serverPort();
    }

private:
    quint16 FPort;
    std::vector<std::unique_ptr<TEmulatorHost>> FHosts;
    std::vector<int> FHostNumbers;
};

#pragma once

#include "RawFrameClient.h"
#include "emulator/EmulatorHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// A running emulator on a free loopback port and clients connected to it.
class TEmulatorTest : public ::testing::Test
{
protected:
    explicit TEmulatorTest(TEmulatorOptions options = {}) : Host(std::move(options)) {}

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Host.Start(&error)) << error.toStdString();
    }

    TRawFrameClient &Connect()
    {
        auto &client = *FClients.emplace_back(std::make_unique<TRawFrameClient>());
        EXPECT_TRUE(client.Connect(Host.Port()));
        return client;
    }

    // A client with an open session of "admin".
    TRawFrameClient &SessionClient()
    {
        TRawFrameClient &client = Connect();
        EXPECT_EQ(client.OpenSession()["result"], 0);
        return client;
    }

    TEmulatorHost Host;

private:
    std::deque<std::unique_ptr<TRawFrameClient>> FClients;
};

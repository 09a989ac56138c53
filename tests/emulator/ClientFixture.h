/*
 * Provides a fixture for client tests: SetUp starts a register emulator host, and the tests drive
 * it through one protocol client named Client. A test calls Session or Reconnect to connect and
 * log in before it sends any command. Ok and Failed turn a false result into a gtest failure that
 * carries the client's error code and text. The file helpers go through the same logged-in client,
 * while State reads the host directly.
 */
#pragma once

#include "emulator/EmulatorHost.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "support/StandInLogin.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

// The real client against the stand-in register on a free loopback port.
class TClientTest : public ::testing::Test
{
protected:
    // The 400 ms restart window is the default for every derived fixture, so tests that restart
    // the register wait less before Reconnect succeeds.
    static TEmulatorOptions FastRestart()
    {
        TEmulatorOptions options;
        options.RestartMs = 400;
        return options;
    }

    explicit TClientTest(TEmulatorOptions options = FastRestart()) : Register(std::move(options)) {}

    // The host must be listening before any test body runs; ASSERT stops the test here with the
    // host's error text.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Register.Start(&error)) << error.toStdString();
    }

    // A connected client with an open session of "admin".
    ::testing::AssertionResult Session(TQZFRZorv740Protocol &client, const QString &login = QStringLiteral("admin"),
                                       const QString &password = QStringLiteral("30"),
                                       const QString &connectionPassword = QStringLiteral("Talvoni"))
    {
        // Only the read timeout is set here, to 3000 ms; the connect timeout is whatever
        // StandInAddress leaves as its default.
        if (!client.Connect(StandInAddress(Register.Address(), Register.Port(), {.Read = 3000})))
            return Failed(client);
        if (!client.OpenSession({.ConnectionPassword = connectionPassword, .UserLogin = login, .UserPass = password}))
            return Failed(client);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Session() { return Session(Client); }

    // Waits for the register to accept connections again (after a restart)
    // and opens a new session on the fixture's client.
    ::testing::AssertionResult Reconnect(const QString &login = QStringLiteral("admin"),
                                         const QString &password = QStringLiteral("30"),
                                         const QString &connectionPassword = QStringLiteral("Talvoni"))
    {
        Client.Disconnect();
        QElapsedTimer waited;
        waited.start();
        // Each attempt waits at most 100 ms to connect and then sleeps 20 ms, so the loop keeps
        // polling through the restart window and gives up after 10 s.
        while (!Client.Connect(StandInAddress(Register.Address(), Register.Port(), {.Connect = 100, .Read = 3000}))) {
            if (waited.hasExpired(10000))
                return Failed(Client);
            QThread::msleep(20);
        }
        return Ok(
            Client.OpenSession({.ConnectionPassword = connectionPassword, .UserLogin = login, .UserPass = password}),
            Client);
    }

    // The result of a client command with the register's code and text.
    static ::testing::AssertionResult Ok(bool result, const TQZFRZorv740Protocol &client)
    {
        return result ? ::testing::AssertionSuccess() : Failed(client);
    }
    static ::testing::AssertionResult Failed(const TQZFRZorv740Protocol &client)
    {
        return ::testing::AssertionFailure()
               << "(" << client.ErrorCode() << ") " << client.ErrorMessage().toStdString();
    }

    // A file of the register's file system; empty when it cannot be read.
    QByteArray ReadRegisterFile(const QString &path)
    {
        // The buffer is opened for writing so that ReadFile can fill it; a failed read and an
        // empty file both come back as an empty array.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!Client.ReadFile(path, &buffer))
            return {};
        return buffer.data();
    }

    bool WriteRegisterFile(const QString &path, const QByteArray &data)
    {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return Client.WriteFile(path, &buffer);
    }

    // The assignment inside the callback takes a full TRegisterState, so the returned value stays
    // fixed even if the host's state changes later.
    TRegisterState State()
    {
        TRegisterState copy;
        Register.WithState([&](TRegisterState &state) { copy = state; });
        return copy;
    }

    TEmulatorHost Register;
    TQZFRZorv740Protocol Client;
};

// Both macros name the fixture's Client, so they only compile inside TClientTest and the fixtures
// built on it.
#define EXPECT_OK(call) EXPECT_TRUE(Ok((call), Client))
#define ASSERT_OK(call) ASSERT_TRUE(Ok((call), Client))

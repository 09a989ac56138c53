#pragma once

#include "ScriptedPeer.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "support/StandInLogin.h"

#include <gtest/gtest.h>

#include <functional>

// A client connected to a scripted register; the answers are queued before
// Connect().
struct TPeerClient
{
    bool Connect() { return Client.Connect(StandInAddress(QStringLiteral("127.0.0.1"), Peer.Port(), {.Read = 2000})); }

    // The requests the register received, parsed.
    QList<TJsonValue> Requests()
    {
        Peer.Finish();
        QList<TJsonValue> parsed;
        for (const QByteArray &body : Peer.Requests())
            parsed << TJson::Parse(body).value_or(TJsonValue());
        return parsed;
    }

    TScriptedPeer Peer;
    TQZFRZorv740Protocol Client;
};

inline TJsonValue Json(const char *text)
{
    const std::optional<TJsonValue> value = TJson::Parse(QByteArray(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(TJsonValue());
}

// A request without its envelope: the command's own keys in their order.
inline TJsonValue Body(TJsonValue request)
{
    request.erase("command");
    request.erase("authHash");
    request.erase("closeSession");
    return request;
}

// Runs one command against a register answering `answer`; returns the
// request it received.
inline TJsonValue SentRequest(const std::function<void(TQZFRZorv740Protocol &)> &command,
                              const QByteArray &answer = R"({"result":0})")
{
    TPeerClient bench;
    bench.Peer.AnswerJson(answer);
    EXPECT_TRUE(bench.Connect());
    command(bench.Client);
    const QList<TJsonValue> requests = bench.Requests();
    if (requests.size() != 1) {
        ADD_FAILURE() << "expected one request, got " << requests.size();
        return {};
    }
    return requests.first();
}

#pragma once

#include "support/ScriptedPeer.h"

#include "protocol/ConnectionParams.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/OutcomeProbe.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

// What a probe learns from a register that opens the session and then gives
// these answers to its reads in turn.
inline TOutcome ProbeReading(const TOutcomeProbe &probe, const QList<QByteArray> &answers)
{
    TScriptedPeer peer;
    peer.AnswerJson(R"({"result":0,"sessionKey":"0123456789"})");
    for (const QByteArray &answer : answers)
        peer.AnswerJson(answer);
    peer.AnswerJson(R"({"result":0})");
    TQZFRZorv740Protocol client;
    TConnectionParams params;
    params.IPAddress = QStringLiteral("127.0.0.1");
    params.TcpPort = peer.Port();
    bool reached = false;
    const TOutcome outcome = probe.Probe(client, params, reached);
    client.Disconnect();
    return outcome;
}

// The register of the readings and the one now at its address.
inline const QString SameKkt = QStringLiteral("07400012345678");
inline const char *const OtherKkt = "07400099999999";

// A status answer of SameKkt; edit changes it (another factory number, a
// member left out or null).
inline QByteArray StatusAnswer(const std::function<void(TJsonValue &)> &edit = {})
{
    TJsonValue status = TJson::Parse(QByteArray(R"({"result":0,"kktNum":"07400012345678",
        "dateTime":"2030-05-06T07:08:09","programDate":"2025-10-01T00:00:00",
        "shiftInfo":{"isOpen":false,"num":42,"cash":0,"bring":0,"withdraw":0},
        "checkInfo":{"status":0,"num":0},
        "fnInfo":{"status":1,"registration\u0421ount":1,"lastDoc":{"num":1287}}})"))
                            .value();
    if (edit)
        edit(status);
    return QByteArray::fromStdString(status.dump());
}

inline TJsonValue &Member(TJsonValue &root, const char *dotted)
{
    return TJson::Ensure(root, QString::fromUtf8(dotted));
}

// One reading of a judge's table: what the probe said and what it should.
struct TReadingCase
{
    const char *Case;
    TOutcome Outcome;
    TOutcomeKind Kind;
    QString Says; // a part of the line
};

template <std::size_t N>
void ExpectReadings(const TReadingCase (&cases)[N])
{
    for (const TReadingCase &c : cases) {
        EXPECT_EQ(c.Outcome.Kind, c.Kind) << c.Case << ": " << c.Outcome.Line.toStdString();
        EXPECT_TRUE(c.Outcome.Line.contains(c.Says)) << c.Case << ": " << c.Outcome.Line.toStdString();
    }
}

// The lines of the two kinds of reading every judge leaves unknown.
inline const QString OtherRegister = QStringLiteral("Результат операции неизвестен: по адресу ККТ отвечает другая ККТ");
inline QString Lacks(const char *member)
{
    return QStringLiteral("Результат операции неизвестен: в ответе ККТ нет значения «") + QString::fromUtf8(member)
           + QStringLiteral("»");
}
inline const QString NeitherWay =
    QStringLiteral("Результат операции неизвестен: состояние ККТ не подтверждает ни выполнения операции");

/*
 * Checks the emulator's session layer through raw frames: opening a session, the per-command
 * authorisation hash, refusals of bad logins, hashes and requests, and ending a session. Tests
 * take connections from the fixture with Connect, or with SessionClient for a connection whose
 * commands succeed at once. They send JSON through TRawFrameClient and compare the numeric
 * "result" member with the fixture's rc codes. Session state belongs to one connection, so several
 * tests open a second client to show that keys and hashes do not carry over between connections.
 */
#include "EmulatorFixture.h"

#include <QRegularExpression>

namespace {

// A non-object answer, or one without "result", gives -999. This covers the empty value a failed
// Request yields, so such an answer fails every check for 0.
int Result(const TJsonValue &answer)
{
    return answer.is_object() && answer.contains("result") ? answer["result"].get<int>() : -999;
}

// True when the description contains at least one letter in the ranges А–Я or а–я.
bool HasRussianDescription(const TJsonValue &answer)
{
    const QString text = TJson::ReadText(answer, u"description");
    return text.contains(QRegularExpression(QStringLiteral("[А-Яа-я]")));
}

using TSessionTest = TEmulatorTest;

TEST_F(TSessionTest, OpenSessionIssuesAFreshKeyAndTheHashUnlocksCommands)
{
    TRawFrameClient &first = Connect();
    const TJsonValue answer = first.OpenSession();
    ASSERT_EQ(Result(answer), 0);
    const QString key = TJson::ReadText(answer, u"sessionKey");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_FALSE(TJson::ReadText(answer, u"protocolVer").isEmpty());
    // Sha256Hex yields a SHA-256 digest as hex, which is 64 characters.
    EXPECT_EQ(first.AuthHash.size(), 64);
    EXPECT_EQ(Result(first.Command(QStringLiteral("GetStatus"))), 0);

    TRawFrameClient &second = Connect();
    ASSERT_EQ(Result(second.OpenSession()), 0);
    // Both clients use the default login and password, so differing hashes can only come from
    // differing session keys.
    EXPECT_NE(second.AuthHash, first.AuthHash);
    // A second OpenSession on the same connection starts a new session.
    const QString oldHash = first.AuthHash;
    ASSERT_EQ(Result(first.OpenSession()), 0);
    EXPECT_NE(first.AuthHash, oldHash);
    EXPECT_EQ(Result(first.Command(QStringLiteral("GetStatus"))), 0);
}

TEST_F(TSessionTest, OpenSessionRefusesWrongConnectionPasswordAndUnknownLogin)
{
    // Each row changes one thing. The first two differ from the working pair only in the
    // connection password (wrong case, empty). The last two differ only in the login (wrong case,
    // empty).
    struct TCase { const char *Login; const char *ConnectionPassword; int Code; };
    const TCase cases[] = {
        {"admin", "talvoni", rcWrongConnectionPassword},
        {"admin", "", rcWrongConnectionPassword},
        {"Admin", "Talvoni", rcUnknownUser},
        {"", "Talvoni", rcUnknownUser},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Login) + " / " + c.ConnectionPassword);
        TRawFrameClient &client = Connect();
        const TJsonValue answer = client.OpenSession(QString::fromUtf8(c.Login), QStringLiteral("30"),
                                                     QString::fromUtf8(c.ConnectionPassword));
        EXPECT_EQ(Result(answer), c.Code);
        EXPECT_TRUE(HasRussianDescription(answer));
        // A refused open leaves no session, so even GetStatus then gets rcSessionNotOpen rather
        // than an auth failure.
        EXPECT_FALSE(answer.contains("sessionKey"));
        EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), rcSessionNotOpen);
    }
}

TEST_F(TSessionTest, CommandsNeedTheExactHashOfLoginPasswordAndKey)
{
    TRawFrameClient &client = SessionClient();
    const QString goodHash = client.AuthHash;
    // Reopening replaces AuthHash, so goodHash becomes the previous session's hash and key is the
    // new session's key.
    const QString key = TJson::ReadText(client.OpenSession(), u"sessionKey");
    const QString currentHash = client.AuthHash;
    ASSERT_NE(currentHash, goodHash);

    struct TCase { const char *Name; std::optional<QString> Hash; };
    // The hash is SHA-256 of login + password + key with no separators, in lowercase hex. Each row
    // breaks one part of that: no member, empty text, an old key, upper case, password "31"
    // instead of "30", and ":" separators.
    const TCase cases[] = {
        {"missing", std::nullopt},
        {"empty", QString()},
        {"previous session", goodHash},
        {"upper case", currentHash.toUpper()},
        {"wrong password", TRawFrameClient::Sha256Hex(QStringLiteral("admin31") + key)},
        {"with separators", TRawFrameClient::Sha256Hex(QStringLiteral("admin:30:") + key)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TJsonValue request = {{"command", "GetStatus"}};
        if (c.Hash)
            request["authHash"] = c.Hash->toStdString();
        const TJsonValue answer = client.Request(request).value_or(TJsonValue());
        EXPECT_EQ(Result(answer), rcAuthFailed);
        EXPECT_TRUE(HasRussianDescription(answer));
    }
    // Refused requests leave the session usable.
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), 0);
}

TEST_F(TSessionTest, CommandsWithoutSessionAreRefused)
{
    TRawFrameClient &client = Connect();
    // A hash built without any key. Every command is refused as having no session, including an
    // unknown one, so the session check comes before the command lookup.
    client.AuthHash = TRawFrameClient::Sha256Hex(QStringLiteral("admin30"));
    for (const char *command : {"GetStatus", "CloseSession", "NoSuchCommand"})
        EXPECT_EQ(Result(client.Command(QString::fromUtf8(command))), rcSessionNotOpen) << command;

    // A hash from another connection's session does not open this one.
    TRawFrameClient &other = SessionClient();
    client.AuthHash = other.AuthHash;
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), rcSessionNotOpen);
}

TEST_F(TSessionTest, CloseSessionFlagEndsTheSessionAfterTheCommandRan)
{
    TRawFrameClient &client = SessionClient();
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetCounters"), TJsonValue::object(), false)), 0);
    // With closeSession true the command still runs and returns its full answer. Only the
    // following command finds the session gone.
    const TJsonValue last = client.Command(QStringLiteral("GetCounters"), TJsonValue::object(), true);
    EXPECT_EQ(Result(last), 0);
    EXPECT_TRUE(last.contains("shiftNum"));
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetCounters"))), rcSessionNotOpen);
}

TEST_F(TSessionTest, CloseSessionEndsTheSessionAndANewOneCanFollow)
{
    TRawFrameClient &client = SessionClient();
    // Sent through Request rather than Command, so the request carries no closeSession member.
    EXPECT_EQ(Result(client.Request({{"command", "CloseSession"}, {"authHash", client.AuthHash.toStdString()}})
                         .value_or(TJsonValue())),
              0);
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), rcSessionNotOpen);
    ASSERT_EQ(Result(client.OpenSession()), 0);
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), 0);
}

TEST_F(TSessionTest, MalformedRequestsAndUnknownCommandsGetRefusals)
{
    TRawFrameClient &client = SessionClient();
    const TJsonValue unknown = client.Command(QStringLiteral("MakeCoffee"));
    EXPECT_EQ(Result(unknown), rcUnknownCommand);
    EXPECT_TRUE(HasRussianDescription(unknown));
    EXPECT_NE(TJson::ReadText(unknown, u"description").indexOf(QStringLiteral("MakeCoffee")), -1);

    // In order: an array, a bare number, an object without "command", a non-string command, an
    // empty body and text that is not JSON. Each still gets a framed rcBadRequest answer.
    const QByteArray bodies[] = {"[1, 2]", "42", "{\"authHash\": \"x\"}", "{\"command\": 5}", "", "not json"};
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.toStdString());
        client.SendFrame(body);
        const std::optional<QByteArray> answer = client.ReadFrame();
        ASSERT_TRUE(answer);
        EXPECT_EQ(Result(TJson::Parse(*answer).value_or(TJsonValue())), rcBadRequest);
    }
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), 0);
}

TEmulatorOptions CustomPasswords()
{
    TEmulatorOptions options;
    options.ConnectionPassword = QStringLiteral("Секрет");
    options.AdminPassword = QStringLiteral("пароль 7");
    return options;
}

class TSessionOptionsTest : public TEmulatorTest
{
protected:
    // Every test of this fixture runs against an emulator built with the non-default passwords
    // from CustomPasswords.
    TSessionOptionsTest() : TEmulatorTest(CustomPasswords()) {}
};

TEST_F(TSessionOptionsTest, PasswordsComeFromTheOptions)
{
    TRawFrameClient &client = Connect();
    EXPECT_EQ(Result(client.OpenSession(QStringLiteral("admin"), QStringLiteral("30"), QStringLiteral("Talvoni"))),
              rcWrongConnectionPassword);
    ASSERT_EQ(Result(client.OpenSession(QStringLiteral("admin"), QStringLiteral("30"), QStringLiteral("Секрет"))), 0);
    // OpenSession does not send the user password, so the open with password "30" succeeds. The
    // hash built from "30" then fails on the first command.
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), rcAuthFailed);
    ASSERT_EQ(Result(client.OpenSession(QStringLiteral("admin"), QStringLiteral("пароль 7"), QStringLiteral("Секрет"))),
              0);
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetStatus"))), 0);
}

TEST_F(TSessionTest, UsersInTheStateCanLogIn)
{
    // Adds a user with an empty password straight into the register state. The open below then
    // uses the default connection password.
    Host.WithState([](TRegisterState &state) { state.SetUserPassword(QStringLiteral("кассир"), QString()); });
    TRawFrameClient &client = Connect();
    ASSERT_EQ(Result(client.OpenSession(QStringLiteral("кассир"), QString())), 0);
    EXPECT_EQ(Result(client.Command(QStringLiteral("GetDateTime"))), 0);
}

} // namespace

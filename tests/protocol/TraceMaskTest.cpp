/*
 * Tests the masking applied to JSON messages and to file contents before they reach the trace.
 * TraceText output is parsed again and searched for every secret value. FileContentForTrace gets
 * raw bytes: valid JSON, broken JSON, plain text, and data that is binary or not valid UTF-8.
 */
#include "protocol/TraceMask.h"

#include <gtest/gtest.h>

namespace {

TJsonValue Json(const char *text)
{
    // Text that fails to parse yields an empty value, so a broken trace shows up as failed member
    // checks rather than an empty optional being dereferenced.
    return TJson::Parse(QByteArray(text)).value_or(TJsonValue());
}

} // namespace

// Hostile spellings of the secret names: any case, any value kind, any depth.
TEST(TraceMask, MessagesHideSecretsWhateverTheirSpellingOrKind)
{
    const TJsonValue masked = Json(TraceText(Json(R"({
        "Pasw":"a1","PASSWORD":"a2","ConnectionPassword":"a3","AUTHHASH":"a4",
        "pasw":12345,"password":["a5",{"x":"a6"}],"connectionPassword":{"v":"a7"},
        "users":[{"login":"admin","pa\u0073w":"a8"}],"deep":{"deeper":{"authHash":true}},
        "Data":"QUJD","login":"admin"})")).toUtf8().constData());
    const std::string text = masked.dump();
    // The dump must not contain any secret value, whatever its type. "true" is one of them because
    // authHash held a boolean three levels down.
    for (const char *secret : {"a1", "a2", "a3", "a4", "12345", "a5", "a6", "a7", "a8", "true"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    EXPECT_EQ(masked["pasw"], "********");
    EXPECT_EQ(masked["users"][0]["pasw"], "********");
    // Data is not a secret name, but its value is replaced by its length: QUJD has 4 characters.
    EXPECT_EQ(masked["Data"], "<4 символов>");
    EXPECT_EQ(masked["login"], "admin");
}

TEST(TraceMask, FileContentForTrace)
{
    struct Case { const char *name; QByteArray content; const char *shown; std::vector<const char *> hidden; };
    // Valid JSON keeps its layout and member spelling, with only secret values replaced. Broken
    // JSON is masked in place by pattern, keeping its spacing. Binary content is replaced by its
    // byte count: 10 for the picture with its zero bytes, and 5 for the bytes that are not valid
    // UTF-8.
    const Case cases[] = {
        {"escaped member name", R"({"pa\u0073w":"s1","PassWord":7,"users":[{"Pasw":["s2"]}],"name":"Кассир"})",
         R"({"pasw":"********","PassWord":"********","users":[{"Pasw":"********"}],"name":"Кассир"})", {"s1", "s2"}},
        {"broken JSON keeps the pattern", R"({"PASW":"s3","password": 99, "x":1)",
         R"({"PASW":"********","password": "********", "x":1)", {"s3", "99"}},
        {"plain text", "line one\r\nline two", "line one\r\nline two", {}},
        {"picture", QByteArray("BM\x36\x00\x00\x00pasw", 10), "<двоичные данные, 10 байт>", {"BM", "pasw"}},
        {"invalid UTF-8", QByteArray("abc\xff\xfe"), "<двоичные данные, 5 байт>", {"abc"}},
    };
    for (const Case &c : cases) {
        const QString shown = FileContentForTrace(c.content);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.name;
        for (const char *secret : c.hidden)
            EXPECT_FALSE(shown.contains(QLatin1String(secret))) << c.name << ": " << secret;
    }
}

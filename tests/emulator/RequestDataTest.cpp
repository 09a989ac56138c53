// Contents that travel as Base64 text: anything else is refused, not taken
// for data.
#include "DataSpellings.h"
#include "EmulatorFixture.h"

#include "emulator/Refusals.h"

namespace {

using TRequestDataTest = TEmulatorTest;

// One request case: the value to place under the member, or none to leave the member out, and the
// result code the register must answer with.
struct TDataCase
{
    const char *Name;
    std::optional<TJsonValue> Value; // none: the member is missing
    int Code;
};

// Takes the members by value and adds the key only when a value is given, so the missing case
// sends the request without that member at all.
TJsonValue WithMember(TJsonValue members, const char *key, const std::optional<TJsonValue> &value)
{
    if (value)
        members[key] = *value;
    return members;
}

// Each case sends a Data member of the wrong kind, or none. After each refusal ReadFile must still
// report the file as not found, which shows that the refused write created nothing.
TEST_F(TRequestDataTest, WriteFileTakesOnlyBase64Text)
{
    TRawFrameClient &client = SessionClient();
    const TDataCase cases[] = {
        {"not Base64", "!!!!####", rcBadParameter},
        {"a number", 12345, rcBadParameter},
        {"an object", {{"a", 1}}, rcBadParameter},
        {"null", nullptr, rcBadParameter},
        {"missing", std::nullopt, rcMissingParameter},
    };
    const TJsonValue file = {{"Path", "/ext/doc/d.bin"}, {"Mode", "binary"}};
    for (const TDataCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(client.Command(QStringLiteral("WriteFile"), WithMember(file, "Data", c.Value))["result"], c.Code);
        EXPECT_EQ(client.Command(QStringLiteral("ReadFile"), file)["result"], rcFileNotFound);
    }
    // The client sends an empty text for no contents: an empty file.
    ASSERT_EQ(client.Command(QStringLiteral("WriteFile"), WithMember(file, "Data", ""))["result"], 0);
    // An empty text is valid Base64 for no bytes, so the write succeeds and the file reads back
    // with empty Data.
    EXPECT_EQ(client.Command(QStringLiteral("ReadFile"), file)["Data"], "");
}

// Sends raw frames that differ only in how the Data value is spelled, using every spelling
// DataSpellings gives for both short and long contents.
TEST_F(TRequestDataTest, WriteFileTakesTheContentsInEverySpelling)
{
    TRawFrameClient &client = SessionClient();
    const TJsonValue file = {{"Path", "/ext/doc/d.bin"}, {"Mode", "binary"}};
    // The fixed members are written out by hand, with slashes escaped as JSON allows, so that the
    // spelling of Data is the only thing that changes between frames.
    const QByteArray members = "\"command\":\"WriteFile\",\"authHash\":\"" + client.AuthHash.toUtf8()
                               + "\",\"Path\":\"\\/ext\\/doc\\/d.bin\",\"Mode\":\"binary\"";
    // Short contents and long ones (those are decoded as the request is
    // parsed).
    for (const qsizetype size : {10, 100'000}) {
        const QByteArray contents = SpellingContents(size);
        for (const TDataSpelling &spelling : DataSpellings(members, contents)) {
            SCOPED_TRACE(std::string(spelling.Name) + " " + std::to_string(size));
            // Removing the file first means a refused spelling cannot leave behind a file from the
            // previous iteration, so the not-found check below holds.
            client.Command(QStringLiteral("RemoveFile"), file);
            client.SendFrame(spelling.Text);
            const std::optional<QByteArray> answer = client.ReadFrame();
            ASSERT_TRUE(answer);
            // The protocol's Base64 has no line breaks.
            EXPECT_EQ(TJson::Parse(*answer).value_or(TJsonValue())["result"], spelling.LineBreak ? rcBadParameter : 0);
            // A spelling with line breaks must leave no file. Any other spelling must read back,
            // after Base64 decoding, exactly the contents that were sent.
            const TJsonValue read = client.Command(QStringLiteral("ReadFile"), file);
            if (spelling.LineBreak)
                EXPECT_EQ(read["result"], rcFileNotFound);
            else
                EXPECT_EQ(QByteArray::fromBase64(TJson::AsText(read["Data"]).toLatin1()), contents);
        }
    }
}

// Values of the wrong JSON type are refused as bad parameters, while text that cannot be a code
// (not Base64, or empty) gets rcBadMarkingCode. After each refusal, AcceptMarkingCode finds no
// check to accept.
TEST_F(TRequestDataTest, CheckMarkingCodeTakesOnlyBase64Text)
{
    TRawFrameClient &client = SessionClient();
    const TDataCase cases[] = {
        {"null", nullptr, rcBadParameter},
        {"true", true, rcBadParameter},
        {"a number", 12345, rcBadParameter},
        {"not Base64", "!!!!####", rcBadMarkingCode},
        {"empty", "", rcBadMarkingCode},
        {"missing", std::nullopt, rcMissingParameter},
    };
    const TJsonValue check = {{"plannedStatus", 1}, {"qty", 10000}, {"measureUnit", 0}, {"processingMode", 0}};
    for (const TDataCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(client.Command(QStringLiteral("CheckMarkingCode"), WithMember(check, "mc", c.Value))["result"], c.Code);
        EXPECT_EQ(client.Command(QStringLiteral("AcceptMarkingCode"))["result"], rcNoMarkingCheck);
    }
}

} // namespace

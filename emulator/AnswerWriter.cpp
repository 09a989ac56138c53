/*
 * Writes an answer as compact JSON by appending to one string reserved up front. The constructor
 * opens the object with "result": 0. Each member call goes through Key, which uses FFirst to
 * decide on a leading comma. BeginObject and EndObject must be called in pairs. Finish closes the
 * outer object and moves the text out.
 */
#include "emulator/AnswerWriter.h"

#include "emulator/RegisterDateTexts.h"
#include "protocol/Json.h"

#include <charconv>

namespace {

// A status answer is about 1.5 KiB: one allocation for all of it.
constexpr std::size_t ExpectedSize = 2048;

} // namespace

TAnswerWriter::TAnswerWriter()
{
    FText.reserve(ExpectedSize);
    FText += '{';
    // After this call FFirst is false, so every later member gets a comma.
    Int("result", 0);
}

TAnswerWriter &TAnswerWriter::Int(std::string_view key, qint64 value)
{
    Key(key);
    AppendInt(value);
    return *this;
}

TAnswerWriter &TAnswerWriter::Flag(std::string_view key, bool value)
{
    Key(key);
    FText += value ? "true" : "false";
    return *this;
}

TAnswerWriter &TAnswerWriter::Text(std::string_view key, const QString &text)
{
    Key(key);
    TJson::AppendQuoted(FText, text.toStdString());
    return *this;
}

TAnswerWriter &TAnswerWriter::DateTime(std::string_view key, TDateTime value)
{
    Key(key);
    FText += '"';
    TRegisterDateTexts::AppendDateTimeText(FText, value);
    FText += '"';
    return *this;
}

TAnswerWriter &TAnswerWriter::IntList(std::string_view key, const QList<int> &values)
{
    Key(key);
    FText += '[';
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            FText += ',';
        AppendInt(values[i]);
    }
    FText += ']';
    return *this;
}

TAnswerWriter &TAnswerWriter::BeginObject(std::string_view key)
{
    Key(key);
    FText += '{';
    // The first member inside the new object gets no comma.
    FFirst = true;
    return *this;
}

TAnswerWriter &TAnswerWriter::EndObject()
{
    FText += '}';
    // The enclosing object already has this member, so the next member needs a comma.
    FFirst = false;
    return *this;
}

std::string TAnswerWriter::Finish() &&
{
    FText += '}';
    return std::move(FText);
}

void TAnswerWriter::Key(std::string_view key)
{
    if (!FFirst)
        FText += ',';
    FFirst = false;
    FText += '"';
    FText += key;
    FText += "\":";
}

void TAnswerWriter::AppendInt(qint64 value)
{
    // The longest qint64, -9223372036854775808, takes 20 characters, which fits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    FText.append(digits, end);
}

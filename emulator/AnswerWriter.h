#pragma once

#include "common/DateTime.h"

#include <QList>
#include <QString>

#include <string>
#include <string_view>

// Writes an answer object straight as its compact JSON text, for the answers
// clients ask for on every poll: no document is built and copied. Members
// appear in the order they are written, texts are escaped by the JSON layer,
// numbers in plain decimal: the bytes TJson::SerializeUtf8 gives for the same
// object.
// Keys are plain names and are written as they are.
class TAnswerWriter
{
public:
    // Opens the answer with "result": 0.
    TAnswerWriter();

    TAnswerWriter &Int(std::string_view key, qint64 value);
    TAnswerWriter &Flag(std::string_view key, bool value);
    TAnswerWriter &Text(std::string_view key, const QString &text);
    // The register's date-time text.
    TAnswerWriter &DateTime(std::string_view key, TDateTime value);
    TAnswerWriter &IntList(std::string_view key, const QList<int> &values);
    TAnswerWriter &BeginObject(std::string_view key);
    TAnswerWriter &EndObject();

    // The text of the whole answer; the writer is spent.
    std::string Finish() &&;

private:
    void Key(std::string_view key);
    void AppendInt(qint64 value);

    std::string FText;
    // No comma before the first member of an object.
    bool FFirst = true;
};

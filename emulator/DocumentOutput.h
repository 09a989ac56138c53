#pragma once

#include <QByteArray>
#include <QString>

struct TCommandContext;

// Where a document goes: "printDoc" true prints it, a "filename" makes the
// register write its text (UTF-8, print markup) into that file, under the
// rules every file written on the register obeys (TFileWriteRules).
class TDocumentOutput
{
public:
    // Refuses on the context (false) when the file may not be written there
    // or printing is asked for without paper; checked before the command
    // changes anything.
    static bool Check(TCommandContext &context, bool print);
    // A text that does not fit its volume is refused on the context here,
    // once it is known; what the command made (a fiscal document) stands.
    static void Deliver(TCommandContext &context, const QString &text, bool print);
    // Writes the contents into the "filename" (Check passed); refused on the
    // context (false) when they do not fit.
    static bool WriteFile(TCommandContext &context, const QByteArray &contents);
    static bool PrintRequested(const TCommandContext &context);
};

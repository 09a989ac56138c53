#pragma once

#include <QString>

struct TCommandContext;

// Where a document goes: "printDoc" true prints it, a "filename" makes the
// register write its text (UTF-8, print markup) into that file.
class TDocumentOutput
{
public:
    // Refuses on the context (false) when the file's folder does not exist
    // or printing is asked for without paper; checked before the command
    // changes anything.
    static bool Check(TCommandContext &context, bool print);
    static void Deliver(TCommandContext &context, const QString &text, bool print);
    static bool PrintRequested(const TCommandContext &context);
};

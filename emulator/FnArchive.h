#pragma once

#include "emulator/FiscalDocuments.h"
#include "emulator/RegisterState.h"

#include <optional>

// The fiscal drive's side of documents: numbers, signs, the archive and the
// queue of documents waiting for the data operator.
class TFnArchive
{
public:
    // The head of the next fiscal document, dated now.
    static TFiscalDocHead NextHead(const TRegisterState &state, qint64 sum = 0);
    // Files the document: the drive's counters, the archive and, unless the
    // register works offline, the queue for the data operator.
    static void Store(TRegisterState &state, const TFiscalDocHead &head, int type, const QString &text);
    // The text of a fiscal document by number (0: the last one); nothing
    // when the drive has no such document.
    static std::optional<QString> DocumentText(const TRegisterState &state, int num);
    // What the data operator confirms when the register gets through to it.
    static void DeliverToOfd(TRegisterState &state);
};

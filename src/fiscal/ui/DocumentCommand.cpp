/*
 * Runs a document-making command and, when a file is named, fetches the document from it, but only
 * after the command has succeeded.
 */
#include "fiscal/ui/DocumentCommand.h"

#include "fiscal/DocumentFetch.h"

namespace {

bool FetchInto(TOperation &op, const QString &file, QString &document)
{
    // An empty file means the register printed the document, so there is nothing to fetch and the
    // step counts as a success.
    return file.isEmpty()
           || op.Run([&](TQZFRZorv740Protocol &client) { return FetchDocument(client, file, document); }, false);
}

} // namespace

bool RunDocumentCommand(TOperation &op, const TCommand &command, const QString &file, QString &document)
{
    // Cleared first, so a failed or printed run leaves no stale text.
    document.clear();
    return op.Run(command, false) && FetchInto(op, file, document);
}

bool RunDocumentCommand(TOperation &op, const TCommand &command, const TOutcomeProbe &probe, const QString &file,
                        QString &document)
{
    document.clear();
    return op.Run(command, false, probe) && FetchInto(op, file, document);
}

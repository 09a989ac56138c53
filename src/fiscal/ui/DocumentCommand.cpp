#include "fiscal/ui/DocumentCommand.h"

#include "fiscal/DocumentFetch.h"

bool RunDocumentCommand(TOperation &op, const TCommand &command, const QString &file, QString &document)
{
    document.clear();
    if (!op.Run(command, false))
        return false;
    return file.isEmpty()
           || op.Run([&](TQZFRZorv740Protocol &client) { return FetchDocument(client, file, document); }, false);
}

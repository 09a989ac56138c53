/*
 * Runs register commands that produce documents and pulls the document files written on the
 * register back as plain text.
 */
#include "session/DocumentFetch.h"

#include "common/PrintMarkup.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QBuffer>

QString TDocFiles::FiscalDocument(int num)
{
    return QStringLiteral("/ext/doc/qd%1.pr").arg(num);
}

bool FetchDocument(TQZFRZorv740Protocol &client, const QString &path, QString &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!client.ReadFile(path, &buffer))
        return false;
    text = ConvertPrintMarkup(QString::fromUtf8(buffer.data()));
    client.RemoveFile(path);
    return true;
}

bool RunDocumentCommand(TRegisterSession &session, const TRegisterSession::TCommand &command, const QString &file,
                        QString &document, const TOutcomeProbe &probe)
{
    document.clear();
    // The fetch runs as a second session command only after the first one succeeds. An empty file
    // name means the register printed the document, and document stays cleared.
    return session.Run(command, TFailureHeadline::None, probe)
        && (file.isEmpty()
            || session.Run([&](TQZFRZorv740Protocol &client) { return FetchDocument(client, file, document); },
                           TFailureHeadline::None));
}

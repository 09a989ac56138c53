#pragma once

#include "session/RegisterSession.h"

#include <QString>
#include <QStringList>

class TQZFRZorv740Protocol;

// The files under "/ext/doc/" into which the register writes the documents
// the program asks for as text.
namespace TDocFiles {

inline const QString ShiftOpen = QStringLiteral("/ext/doc/os.pr");
inline const QString ShiftClose = QStringLiteral("/ext/doc/cs.pr");
inline const QString BringMoney = QStringLiteral("/ext/doc/bm.pr");
inline const QString WithdrawMoney = QStringLiteral("/ext/doc/wm.pr");
inline const QString Registration = QStringLiteral("/ext/doc/qrr.pr");
inline const QString Settlements = QStringLiteral("/ext/doc/qrss.pr");
inline const QString XReport = QStringLiteral("/ext/doc/qrep.pr");
// Fiscal document number num (0: the last one).
QString FiscalDocument(int num);

} // namespace TDocFiles

// Reads the document the register wrote into the file, turns its print
// markup into plain text and removes the file (whether that works does not
// matter). False, with the client's error, when the file cannot be read;
// it then stays on the register.
bool FetchDocument(TQZFRZorv740Protocol &client, const QString &path, QString &text);

// Runs a command that makes a document: printed by the register (no file),
// or written into the file there and fetched as text. A failure is headed
// by nothing but the register's error line.
bool RunDocumentCommand(TRegisterSession &session, const TRegisterSession::TCommand &command, const QString &file,
                        QString &document, const TOutcomeProbe &probe = {});

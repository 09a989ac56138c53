#pragma once

#include "common/ByName.h"
#include "session/RegisterSession.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TMemo;
class TQZFRZorv740Protocol;
class TShell;

struct TOperationSpec
{
    TByName ByName = TByName();
    TMemo *Memo = nullptr;          // output memo; none: message boxes
    QList<QWidget *> LockSet = {};  // disabled while the operation runs
    QString Heading = {};           // first memo line, e.g. "Чтение ..."; none: the empty line alone
    QString Activity = {};          // status text, e.g. "Чтение данных"; none: the status stays empty
    bool PauseFirst = true;         // the short pause before the register is contacted
    int ReadTimeout = 0;            // ms; raised for commands the register takes long over; 0: the setting's
    // What a failed connection and a failed session are headed with; an
    // empty headline shows the error line alone.
    QString ConnectHeadline = QStringLiteral("Нет связи с ККТ");
    QString SessionHeadline = QStringLiteral("Ошибка связи с ККТ");
    bool Headlines = true;          // false: every failure shows only "(" code ") " message
    bool Quiet = false;             // failures are not reported at all
};

using TCommand = std::function<bool(TQZFRZorv740Protocol &)>;

// The one way an operation talks to the register. Constructing it prepares
// the output, shows the activity, locks the page, shows the busy cursor and
// pauses; Open connects and opens a session; Run sends one command; Close
// closes the session. Every failure is reported in the output ("Нет связи с
// ККТ" / "Ошибка связи с ККТ", then "(" code ") " message) and leaves the
// session closed, so a handler just returns on false. Whatever happens, also
// when an exception passes through, the destructor disconnects, frees the
// client and restores the window.
//
//     TOperation op(shell, {.Memo = memo, .LockSet = {tree, button}, .Heading = "Чтение ...",
//                           .Activity = "Чтение данных"});
//     if (!op.Open() || !op.Run([](auto &c) { return c.GetStatusInfo(TSessionEnd::Keep); }))
//         return;
//     op.Close();
//     ... present op.Client().StatusInfo() ...
//
// Exchanges run off the user-interface thread (TUiWaiter); the user may
// abandon one ("Прервать", Escape), and the failure then says that its
// outcome is unknown. A command that changes the register is run with the
// outcome probe it declares: when its answer is lost (sent, then no
// answer: timeout, link closed, abandoned), the error is shown as usual and
// the probe reaches the register once more to say below it how the command
// ended; the command is never sent again. While an operation runs, the window shows disabled
// whatever could start another one; a new one would do nothing and Open
// would return false. The focus
// goes back to where it was (usually the button that started the
// operation) unless the handler put it somewhere on purpose.
class TOperation : private TSessionHost
{
public:
    TOperation(TShell &shell, TOperationSpec spec);
    ~TOperation() override;
    TOperation(const TOperation &) = delete;
    TOperation &operator=(const TOperation &) = delete;

    // False when another operation was running: this one does nothing.
    bool Started() const { return FStarted; }
    bool Open();
    bool Run(const TCommand &command, TFailureHeadline headline = TFailureHeadline::Link);
    // The same for a command with an outcome probe.
    bool Run(const TCommand &command, TFailureHeadline headline, const TOutcomeProbe &probe);
    // A command whose failure the caller handles itself (or ignores):
    // nothing is reported and the session stays open.
    bool Try(const TCommand &command);
    void Close();
    // A refusal of the operation's own (e.g. a shift already open), shown as
    // plain text in the output; the session is closed.
    void Refuse(const QString &text);
    // A failure of a probed command in the handler's own words: when its
    // answer was lost, the probe's line follows the text.
    void Refuse(const QString &text, const TOutcomeProbe &probe);
    // The kind of the outcome a probe learnt; okUnknown when none ran.
    TOutcomeKind ProbedOutcome() const;

    // The session, once opened: the operations both front ends share run
    // on it, and this operation shows their failures as they happen.
    TRegisterSession &Session() { return *FSession; }
    TQZFRZorv740Protocol &Client() { return FSession->Client(); }
    // "(" code ") " message of the client's last failure, also of a command
    // run with Try; empty before Open.
    QString ErrorLine() const;

private:
    bool Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange) override;
    void Connected(bool connected) override;
    void Failed(bool probing) override;
    void Probed(bool reached) override;

    QStringList FailureParagraphs() const;
    void Show(const QStringList &paragraphs);
    TConnectionParams Params() const;
    QWidget *FocusWidget() const;

    TShell &FShell;
    TOperationSpec FSpec;
    bool FStarted = false;
    bool FAborted = false; // the user abandoned an exchange: its outcome is unknown
    QString FActivity;
    std::unique_ptr<TRegisterSession> FSession;
    QPointer<QWidget> FFocusBefore;    // e.g. the button pressed
    QPointer<QWidget> FFocusAfterLock; // where Qt moved it from a locked control
};

#pragma once

#include "common/ByName.h"
#include "shell/OutcomeProbe.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TMemo;
class TQZFRZorv740Protocol;
class TShell;
struct TConnectionParams;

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
//     if (!op.Open() || !op.Run([](auto &c) { return c.GetStatusInfo(false); }))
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
class TOperation
{
public:
    TOperation(TShell &shell, TOperationSpec spec);
    ~TOperation();
    TOperation(const TOperation &) = delete;
    TOperation &operator=(const TOperation &) = delete;

    // False when another operation was running: this one does nothing.
    bool Started() const { return FStarted; }
    bool Open();
    // Without headline only the error line is shown.
    bool Run(const TCommand &command, bool withHeadline = true);
    // The same for a command with an outcome probe.
    bool Run(const TCommand &command, bool withHeadline, const TOutcomeProbe &probe);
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
    TOutcomeKind ProbedOutcome() const { return FProbed; }

    TQZFRZorv740Protocol &Client() { return *FClient; }
    // "(" code ") " message of the last failure; empty before Open.
    QString ErrorLine() const;

private:
    bool Call(const TCommand &command);
    bool RunStep(const TCommand &command, bool withHeadline, const TOutcomeProbe *probe);
    // The probe's line when the last command lost its answer, else empty.
    QString ProbeLostAnswer(const TOutcomeProbe *probe);
    void Show(const QStringList &paragraphs);
    void ReportError(const QString &headline, const TOutcomeProbe *probe = nullptr);
    TConnectionParams Params() const;
    void CloseSessionIfOpen();
    QWidget *FocusWidget() const;

    TShell &FShell;
    TOperationSpec FSpec;
    bool FStarted = false;
    bool FAborted = false; // the user abandoned an exchange: its outcome is unknown
    TOutcomeKind FProbed = okUnknown;
    QString FActivity;
    std::unique_ptr<TQZFRZorv740Protocol> FClient;
    QPointer<QWidget> FFocusBefore;    // e.g. the button pressed
    QPointer<QWidget> FFocusAfterLock; // where Qt moved it from a locked control
};

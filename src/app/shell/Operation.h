#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TMemo;
class TQZFRZorv740Protocol;
class TShell;

struct TOperationSpec
{
    TMemo *Memo = nullptr;     // output memo; none: message boxes
    QList<QWidget *> LockSet;  // disabled while the operation runs
    QString Heading;           // first memo line, e.g. "Чтение ..."
    QString Activity;          // status text, e.g. "Чтение данных"
    bool PauseFirst = true;    // the short pause before the register is contacted
    bool ReportFailures = true; // false: the caller reports failures itself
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
//     TOperation op(shell, {memo, {tree, button}, "Чтение ...", "Чтение данных"});
//     if (!op.Open() || !op.Run([](auto &c) { return c.GetStatusInfo(false); }))
//         return;
//     op.Close();
//     ... present op.Client().StatusInfo() ...
//
// Exchanges run off the user-interface thread (TUiWaiter). While another
// operation runs, a new one does nothing and Open returns false.
class TOperation
{
public:
    TOperation(TShell &shell, TOperationSpec spec);
    ~TOperation();
    TOperation(const TOperation &) = delete;
    TOperation &operator=(const TOperation &) = delete;

    bool Open();
    // Without headline only the error line is shown.
    bool Run(const TCommand &command, bool withHeadline = true);
    // A command whose failure the caller handles itself (or ignores):
    // nothing is reported and the session stays open.
    bool Try(const TCommand &command);
    void Close();
    // A refusal of the operation's own (e.g. a shift already open), shown as
    // plain text in the output; the session is closed.
    void Refuse(const QString &text);

    TQZFRZorv740Protocol &Client() { return *FClient; }
    // "(" code ") " message of the last failure; empty before Open.
    QString ErrorLine() const;

private:
    bool Call(const TCommand &command);
    void ReportError(const QString &headline);
    void CloseSessionIfOpen();

    TShell &FShell;
    TOperationSpec FSpec;
    bool FStarted = false;
    std::unique_ptr<TQZFRZorv740Protocol> FClient;
};

/*
 * Runs one command in an operation bound to the memo, then replaces the memo's text with the
 * presenter's lines.
 */
#include "shell/ui/MemoRead.h"

#include "shell/ui/Memo.h"
#include "shell/ui/Shell.h"

using namespace Qt::Literals::StringLiterals;

void ReadIntoMemo(TShell &shell, TMemo *memo, const QList<QWidget *> &lockSet, const TCommand &command,
                  const TMemoReadPresenter &present)
{
    TOperation op(shell, {.Memo = memo, .LockSet = lockSet, .Heading = u"Чтение ..."_s,
                          .Activity = u"Чтение данных"_s});
    // A failed open or command returns here and leaves the memo as the operation left it.
    if (!op.Open() || !op.Run(command))
        return;
    op.Close();
    const TMemoReadResult result = present(op.Client());
    memo->Clear();
    memo->AddLine(QString());
    memo->AddLines(result.Lines);
    shell.ShowKktNum(result.KktNum);
}

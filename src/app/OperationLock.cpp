/*
 * Disables, for the length of an operation, the given controls and the push and tool buttons under
 * the pages. It records exactly the widgets it disabled, so Release enables only those. Calls must
 * pair: Engage, then Release.
 */
#include "app/OperationLock.h"

#include "shell/UiWaiter.h"

#include <QPushButton>
#include <QToolButton>

void TOperationLock::Engage(const QList<QWidget *> &controls, const QWidget *pages)
{
    // A second Engage before Release does nothing.
    if (FEngaged)
        return;
    FEngaged = true;
    for (QWidget *control : controls)
        Disable(control);
    // Check boxes and fields stay as they are: they start nothing.
    for (QAbstractButton *button : pages->findChildren<QAbstractButton *>())
        if (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))
            Disable(button);
}

void TOperationLock::Disable(QWidget *widget)
{
    if (!widget->isEnabled() || TUiWaiter::LetsInputThrough(widget))
        return;
    widget->setEnabled(false);
    FDisabled.append(widget);
}

void TOperationLock::Release()
{
    // A widget destroyed in the meantime reads as null here and is skipped.
    for (const QPointer<QWidget> &widget : std::as_const(FDisabled))
        if (widget)
            widget->setEnabled(true);
    FDisabled.clear();
    FEngaged = false;
}

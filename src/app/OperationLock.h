#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Shows disabled, while an operation runs, whatever could start another
// one: the given controls and every push or tool button of the pages. Only
// what was enabled is disabled and later enabled again, so a button a page
// keeps disabled stays so; a control that lets input through during waits
// (a button that stops a wait) stays usable.
class TOperationLock
{
public:
    void Engage(const QList<QWidget *> &controls, const QWidget *pages);
    void Release();
    bool Engaged() const { return FEngaged; }

private:
    void Disable(QWidget *widget);

    QList<QPointer<QWidget>> FDisabled;
    bool FEngaged = false;
};

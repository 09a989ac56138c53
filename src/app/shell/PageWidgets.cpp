/*
 * Builds the parts every page shares. Buttons get an object name, a caption and a 28-pixel minimum
 * height. The memo goes into the page body with stretch factor 1, so it takes the spare height. A
 * button row ends with a stretch, which pushes its buttons to the left.
 */
#include "app/shell/PageWidgets.h"

#include "app/shell/Memo.h"
#include "app/shell/PageFrame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *NewPageButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumHeight(28);
    return button;
}

TMemo *AddPageMemo(TPageFrame *page, const QString &name)
{
    auto *memo = new TMemo(page);
    memo->setObjectName(name);
    page->Body()->addWidget(memo, 1);
    return memo;
}

void AddButtonRow(TPageFrame *page, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    page->Body()->addLayout(row);
}

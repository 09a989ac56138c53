#include "shell/ui/PageWidgets.h"

#include "shell/ui/Memo.h"
#include "shell/ui/PageFrame.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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

QLineEdit *NewTextField(const QString &name, int maxLength, int minimumWidth, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (minimumWidth > 0)
        edit->setMinimumWidth(minimumWidth);
    return edit;
}

QSpinBox *NewNumberField(const QString &name, int minimum, int maximum, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

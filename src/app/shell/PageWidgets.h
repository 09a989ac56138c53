#pragma once

#include <QString>

class QPushButton;
class TMemo;
class TPageFrame;

// Building blocks shared by the pages, so that they look alike.

// An action button of a page: its object name, caption and the common height.
QPushButton *NewPageButton(const QString &name, const QString &caption);
// The page's output memo, taking the free height of the body.
TMemo *AddPageMemo(TPageFrame *page, const QString &name);
// A row of buttons under the memo, aligned to the left.
void AddButtonRow(TPageFrame *page, const QList<QPushButton *> &buttons);

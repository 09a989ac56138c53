#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TMemo;
class TPageFrame;

// Building blocks shared by the pages, so that they look alike.

// An action button of a page: its object name, caption and the common height.
QPushButton *NewPageButton(const QString &name, const QString &caption);
// The page's output memo, taking the free height of the body.
TMemo *AddPageMemo(TPageFrame *page, const QString &name);
// A row of buttons under the memo, aligned to the left.
void AddButtonRow(TPageFrame *page, const QList<QPushButton *> &buttons);

// The fields of the pages and their dialogs: a text field with its object
// name, its length limit (0: none) and its least width (0: the style's), and
// a number field with its object name and range.
QLineEdit *NewTextField(const QString &name, int maxLength, int minimumWidth, QWidget *parent = nullptr);
QSpinBox *NewNumberField(const QString &name, int minimum, int maximum, QWidget *parent = nullptr);

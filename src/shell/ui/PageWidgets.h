#pragma once

#include <QString>

class QColor;
class QLineEdit;
class QPalette;
class QScrollArea;
class QTableView;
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
// A row of buttons under the memo, aligned to the left; it wraps onto a
// second line when the page is too narrow for all of them.
void AddButtonRow(TPageFrame *page, const QList<QPushButton *> &buttons);

// The fields of the pages and their dialogs: a text field with its object
// name, its length limit (0: none) and its least width (0: the style's), and
// a number field with its object name and range.
QLineEdit *NewTextField(const QString &name, int maxLength, int minimumWidth, QWidget *parent = nullptr);
QSpinBox *NewNumberField(const QString &name, int minimum, int maximum, QWidget *parent = nullptr);

// A long page's content in a scroll area taking the free height of the body:
// the page scrolls down when the window is small, never sideways.
QScrollArea *AddScrolledContent(TPageFrame *page, QWidget *content, const QString &name);

// The colour of a warning's text, readable on the palette's window colour in
// a light and a dark theme.
QColor WarningTextColor(const QPalette &palette);

// Shares the table's width between its columns in the given proportions
// whenever the table is resized, so that a list never scrolls sideways;
// a text longer than its cell is elided.
void FitColumnsToWidth(QTableView *table, const QList<int> &shares);

// A page's output (memo, result table) as a screen reader names it:
// "Результат: " and the page's header.
void NameAfterPage(QWidget *output, const TPageFrame *page);

// A control that shows no text of its own: its accessible name and tool tip.
void SetUnlabelledName(QWidget *control, const QString &name);

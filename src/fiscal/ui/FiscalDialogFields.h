#pragma once

#include <QString>

class QLabel;
class QSpinBox;
class QWidget;

// Fields shared by the number dialogs of the reports page.

// A number field wide enough for nine digits.
QSpinBox *NewNumberSpin(QWidget *parent, const QString &name);
// The grey hint line under the fields.
QLabel *NewHintLabel(QWidget *parent);
// Selects the number's text and gives it the focus.
void FocusNumber(QSpinBox *spin);

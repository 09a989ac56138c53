#pragma once

#include <QString>

class QLabel;
class QWidget;

// What assistive technology is told about a field: a screen reader names
// a field after the label whose buddy it is, so every visible caption of a
// field is made its buddy.

// A caption naming `field` (its buddy); give it the field's parent, as a
// label names only a field beside it.
QLabel *NewFieldLabel(const QString &caption, QWidget *field, QWidget *parent = nullptr);

// A control whose caption repeats in other groups of one window is named
// with its group: "Параметры сервера ОФД: URL".
void NameInGroup(QWidget *control, const QString &group, const QString &caption);

#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// Passwords look the same everywhere: the platform's mask character in the
// fields and in the lists that show that a password is set.

// Masks the field and returns the button "Показать пароль" (object name
// `name`), which shows the password in clear only while it is held down.
QToolButton *NewShowPasswordButton(QLineEdit *edit, const QString &name, QWidget *parent = nullptr);

// What a list cell shows for a password that is set: six of the mask
// characters the style gives `widget`'s password fields.
QString HiddenPassword(const QWidget *widget);

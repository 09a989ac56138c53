/*
 * Locks a value field by making it read-only and repainting it, starting from the application
 * palette for the field's class. A field made editable again therefore gets the default colours
 * back instead of keeping the locked ones.
 */
#include "shell/ui/ParamField.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

void SetReadOnly(QWidget *field, bool readOnly)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setReadOnly(readOnly);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->setReadOnly(readOnly);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setReadOnly(readOnly);
    else if (auto *text = qobject_cast<QTextEdit *>(field))
        text->setReadOnly(readOnly);
}

} // namespace

void SetParamFieldEditable(QWidget *field, bool editable, bool showLocked)
{
    SetReadOnly(field, !editable);
    QPalette palette = QApplication::palette(field);
    if (!editable) {
        const QColor face = palette.color(QPalette::Button);
        palette.setColor(QPalette::Base, face);
        // Text drawn in the button-face colour hides the value; showLocked uses the disabled text
        // colour instead.
        palette.setColor(QPalette::Text, showLocked ? palette.color(QPalette::Disabled, QPalette::Text) : face);
    }
    field->setPalette(palette);
}

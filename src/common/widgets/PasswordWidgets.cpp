/*
 * Builds the show-password button and the mask text for password cells; the button switches the
 * field's echo mode while held, and the mask character comes from the widget's style.
 */
#include "common/widgets/PasswordWidgets.h"

#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

QToolButton *NewShowPasswordButton(QLineEdit *edit, const QString &name, QWidget *parent)
{
    edit->setEchoMode(QLineEdit::Password);
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(u"Показать пароль"_s);
    button->setToolTip(u"Показать пароль"_s);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::pressed, edit, [edit] { edit->setEchoMode(QLineEdit::Normal); });
    QObject::connect(button, &QToolButton::released, edit, [edit] { edit->setEchoMode(QLineEdit::Password); });
    return button;
}

QString HiddenPassword(const QWidget *widget)
{
    const int mask = widget->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, widget);
    // The style hint is an int turned into a QChar; six copies whatever the real password length.
    return QString(6, QChar(mask));
}

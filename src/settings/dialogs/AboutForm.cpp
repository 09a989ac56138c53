/*
 * Modal "О программе" dialog showing the program's icon, its title and the product version. The
 * constructor lays everything out at a fixed size. Execute centres the dialog over the parent's
 * top-level window and runs it. The version text is filled in each time the dialog is shown.
 */
#include "settings/dialogs/AboutForm.h"

#include "common/AppHelper.h"
#include "settings/dialogs/DialogSupport.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"О программе"_s);
    setObjectName(u"AboutForm"_s);

    auto *icon = new QLabel(this);
    icon->setObjectName(u"IconImage"_s);
    // Falls back to a standard computer icon when the application has no window icon set.
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(64, 64));

    auto *title = new QLabel(u"Сервисная утилита для\n\nККТ Зорвик-740Ф"_s, this);
    title->setObjectName(u"TitleLabel"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Keeps the two-line title from being squeezed narrower than 260 pixels.
    title->setMinimumWidth(260);

    FVersionLabel = new QLabel(this);
    FVersionLabel->setObjectName(u"VersionLabel"_s);
    auto *version = new QHBoxLayout;
    version->addWidget(new QLabel(u"Версия"_s, this));
    version->addWidget(FVersionLabel);
    version->addStretch();

    auto *okButton = new QPushButton(u"OK"_s, this);
    okButton->setObjectName(u"OkButton"_s);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(title);
    text->addSpacing(12);
    text->addLayout(version);
    auto *body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addLayout(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addLayout(body);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutForm::Execute()
{
    // With no parent there is nothing to centre over. CentreOver still widens the dialog so that
    // its whole title fits.
    CentreOver(this, parentWidget() ? parentWidget()->window() : nullptr);
    exec();
}

void TAboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set on every show rather than once in the constructor, so the label always holds the current
    // value.
    FVersionLabel->setText(TAppHelper::GetProductVersion());
}

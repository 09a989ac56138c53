/*
 * Tests the message-box dialogs. Ask must show a box with the expected button texts and return the
 * answer that matches the pressed button. Installing the Russian Qt translation must make Qt's own
 * widget texts and month names Russian while the system locale's decimal point stays as it was.
 * OpenFolder must report a failing or missing launcher in an information box that names the
 * folder. Ask blocks while its box is open, so WhenBoxShown queues a zero-delay timer before the
 * call, and the box is read and answered from inside the event loop that Ask runs.
 */
#include "app/Application.h"
#include "shell/ui/MessageBoxDialogs.h"
#include "support/QStringPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

// Returns the first visible top-level QMessageBox, or null if none is showing. The isVisible check
// skips boxes that are already hidden.
QMessageBox *ShownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

QStringList ButtonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts.append(button->text());
    // Sorted so the check does not depend on how the box lays out its buttons. The expected lists
    // in the tests are written in this sorted order, with Latin before Cyrillic.
    texts.sort();
    return texts;
}

// Once the box is open: notes its button texts and presses the button
// with the text given.
void WhenBoxShown(QStringList &texts, const QString &press)
{
    // Texts is captured by reference, so the caller's list must outlive the timer. In the test
    // that holds, because Ask does not return until a button is pressed.
    QTimer::singleShot(0, [&texts, press] {
        QMessageBox *box = ShownBox();
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        texts = ButtonTexts(*box);
        // If no button has the given text, nothing is clicked and the box stays open.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });
}

TEST(MessageBoxDialogsTest, ButtonsAreRussianAndAnswerAsPressed)
{
    // Each case gives the button set, the text to press, the sorted texts the box must show and
    // the answer Ask must return. Cancel is tried in both the two-button set and the three-button
    // set.
    const struct
    {
        TDialogButtons Buttons;
        QString Press;
        QStringList Texts;
        TDialogAnswer Answer;
    } cases[] = {
        {dbOkCancel, u"Отмена"_s, {u"OK"_s, u"Отмена"_s}, daCancel},
        {dbOkCancel, u"OK"_s, {u"OK"_s, u"Отмена"_s}, daOk},
        {dbYesNo, u"Да"_s, {u"Да"_s, u"Нет"_s}, daYes},
        {dbYesNo, u"Нет"_s, {u"Да"_s, u"Нет"_s}, daNo},
        {dbYesNoCancel, u"Отмена"_s, {u"Да"_s, u"Нет"_s, u"Отмена"_s}, daCancel},
        {dbOk, u"OK"_s, {u"OK"_s}, daOk},
    };
    TMessageBoxDialogs dialogs;
    for (const auto &c : cases) {
        QStringList texts;
        WhenBoxShown(texts, c.Press);
        // The pressed text is streamed so a failure names its case.
        EXPECT_EQ(dialogs.Ask(u"Подтверждение"_s, u"Удалить?"_s, miQuestion, c.Buttons), c.Answer) << c.Press.toStdString();
        EXPECT_EQ(texts, c.Texts);
    }
}

TEST(MessageBoxDialogsTest, QtsOwnTextsAreRussian)
{
    QTranslator translator;
    // Fails if the translation files cannot be loaded; the message names the package expected to
    // provide them.
    ASSERT_TRUE(InstallRussianQtTranslation(translator)) << "qt6-translations-l10n is missing";
    QLineEdit edit(u"текст"_s);
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0)); // without the shortcut
    // The calendar's month names too, whatever the system's locale; the
    // system locale, which amounts follow, stays as it is.
    const QString systemPoint = QLocale::system().decimalPoint();
    // Month 12 in its standalone form, read from the default locale, which the translation install
    // is expected to have switched.
    EXPECT_EQ(QLocale().standaloneMonthName(12), u"декабрь"_s);
    EXPECT_EQ(QLocale::system().decimalPoint(), systemPoint);
    // Restores the default locale and removes the translator before the assertions below, so a
    // failing check does not leave Russian texts in place for later tests.
    QLocale::setDefault(QLocale::system());
    QCoreApplication::removeTranslator(&translator);
    ASSERT_FALSE(texts.isEmpty());
    // Any run of two Latin letters counts as untranslated text; a single Latin letter is allowed.
    EXPECT_TRUE(texts.filter(QRegularExpression(u"[A-Za-z]{2}"_s)).isEmpty()) << texts.join(u", "_s).toStdString();
}

TEST(MessageBoxDialogsTest, AFolderThatCannotBeShownIsNamedInAMessage)
{
    TMessageBoxDialogs dialogs;
    const QString folder = u"/tmp/Отчеты CRPT"_s;
    // The command false exits with a non-zero status, and the second path cannot be started at
    // all, so both kinds of failure are covered.
    for (const QString &launcher : {u"false"_s, u"/nonexistent/xdg-open"_s}) {
        dialogs.SetFolderLauncher(launcher);
        dialogs.OpenFolder(folder);
        // The box may appear after OpenFolder returns, so the test waits up to five seconds for
        // it.
        ASSERT_TRUE(QTest::qWaitFor([] { return ShownBox() != nullptr; }, 5000)) << launcher.toStdString();
        QMessageBox *box = ShownBox();
        EXPECT_EQ(box->windowTitle(), u"Информация"_s);
        EXPECT_TRUE(box->text().endsWith(u"Папка: "_s + folder)) << box->text().toStdString();
        EXPECT_EQ(ButtonTexts(*box), QStringList{u"OK"_s});
        // Pressing the only button closes the box. The next wait makes sure it is gone before the
        // second launcher runs; otherwise ShownBox would find the old box.
        box->buttons().constFirst()->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return ShownBox() == nullptr; }, 1000));
    }

    // A launcher that succeeds: nothing to tell.
    dialogs.SetFolderLauncher(u"true"_s);
    dialogs.OpenFolder(folder);
    // No box is expected here, so there is nothing to wait for. A fixed pause of 300 ms gives a
    // late box time to appear before the check.
    QTest::qWait(300);
    EXPECT_EQ(ShownBox(), nullptr);
}

} // namespace

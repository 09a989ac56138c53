// Walks every page and dialog of the screenshots as a user meets them, in one
// look (size, font; the scale comes from the environment), and reports what
// a user would see as broken:
//   zorv740svc-layoutcheck --look LOOK [SHOT ...]
// - a caption cut short: a label, button, check box or group title narrower
//   (or lower) than its text needs;
// - a control outside its window or its parent;
// - a horizontal scroll bar on a page, a list or a table;
// - a tree item elided; a dialog too narrow for its title;
// - the window larger than the screen it is on.
// Exit 0 when nothing was found, 1 otherwise, 2 on bad usage.
#include "app/Application.h"
#include "app/tools/Shots.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Text(const QRect &rect)
{
    return u"%1,%2 %3×%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString Describe(const QWidget &widget)
{
    const QString name = widget.objectName().isEmpty() ? u"(unnamed)"_s : widget.objectName();
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        text = button->text();
    else if (const auto *group = qobject_cast<const QGroupBox *>(&widget))
        text = group->title();
    return name + u" "_s + QString::fromLatin1(widget.metaObject()->className())
           + (text.isEmpty() ? QString() : u" \""_s + text.left(40) + u"\""_s);
}

// Inside a scroll area's viewport a widget may lie beyond the visible part:
// the user scrolls to it.
bool InScrolledContents(const QWidget &widget)
{
    for (const QWidget *parent = widget.parentWidget(); parent; parent = parent->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
            if (area->viewport() == parent)
                return true;
    return false;
}

class TLayoutCheck
{
public:
    QStringList Faults;

    void CheckWindow(QWidget &target)
    {
        QWidget &window = *target.window();
        if (const QScreen *screen = window.screen()) {
            const QRect available = screen->availableGeometry();
            if (!available.contains(window.frameGeometry()))
                Fault(window, u"window at %1 not inside the screen's free area %2"_s
                                  .arg(Text(window.frameGeometry()), Text(available)));
        }
        if (qobject_cast<QDialog *>(&window)) {
            QFont titleFont = window.font();
            titleFont.setBold(true);
            // Room for the title and the window manager's icon and buttons.
            const int needed = QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 120;
            if (window.width() < needed)
                Fault(window, u"title needs %1 px, the dialog is %2 px wide"_s.arg(needed).arg(window.width()));
        }
        for (QWidget *child : window.findChildren<QWidget *>())
            if (child->isVisible() && !child->isWindow())
                CheckWidget(*child);
    }

private:
    void Fault(const QWidget &widget, const QString &what) { Faults.append(Describe(widget) + u": "_s + what); }

    void CheckWidget(QWidget &widget)
    {
        // A line edit's own clear button is drawn to fit its field.
        if (qobject_cast<QLineEdit *>(widget.parentWidget()))
            return;
        const QWidget *parent = widget.parentWidget();
        if (parent && !InScrolledContents(widget) && !parent->rect().contains(widget.geometry()))
            Fault(widget, u"outside its parent"_s);
        CheckCaption(widget);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(&widget)) {
            const bool textView = qobject_cast<QPlainTextEdit *>(area) || qobject_cast<QTextEdit *>(area);
            if (!textView && area->horizontalScrollBar()->isVisible())
                Fault(widget, u"horizontal scroll bar"_s);
        }
        if (auto *tree = qobject_cast<QTreeWidget *>(&widget); tree && tree->isHeaderHidden()
                                                               && tree->columnCount() == 1)
            CheckTreeItems(*tree);
    }

    // A tree of one column without a header elides what does not fit.
    void CheckTreeItems(QTreeWidget &tree)
    {
        const QFontMetrics metrics(tree.font());
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            const QRect cell = tree.visualItemRect(*it);
            if (cell.isEmpty())
                continue;
            const int icon = (*it)->icon(0).isNull() ? 0 : tree.iconSize().width() + 4;
            const int needed = cell.left() + icon + metrics.horizontalAdvance((*it)->text(0)) + 8;
            if (needed > tree.viewport()->width())
                Fault(tree, u"item \"%1\" needs %2 px, the list is %3 px wide"_s.arg((*it)->text(0)).arg(needed)
                                 .arg(tree.viewport()->width()));
        }
    }

    void CheckCaption(QWidget &widget)
    {
        const bool captioned = qobject_cast<QLabel *>(&widget) || qobject_cast<QAbstractButton *>(&widget)
                               || qobject_cast<QGroupBox *>(&widget);
        if (!captioned)
            return;
        if (const auto *label = qobject_cast<QLabel *>(&widget)) {
            if (label->text().isEmpty())
                return;
            // Shortened on purpose, the whole text in its tool tip.
            if (label->text().endsWith(u'…') && !label->toolTip().isEmpty())
                return;
        }
        const QSize needed = widget.minimumSizeHint();
        if (needed.width() > widget.width() || needed.height() > widget.height())
            Fault(widget, u"caption cut: needs %1×%2, has %3×%4"_s.arg(needed.width()).arg(needed.height())
                              .arg(widget.width()).arg(widget.height()));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTranslator qtTranslation;
    InstallRussianQtTranslation(qtTranslation);
    QStringList args = app.arguments().mid(1);
    TShotLook look = TShotLook::Default;
    if (args.size() < 2 || args.front() != u"--look"_s || !ParseShotLook(args.at(1), look)) {
        std::fprintf(stderr, "usage: zorv740svc-layoutcheck --look default|minimum|font12 [SHOT ...]\n");
        return 2;
    }
    const QString lookName = args.at(1);
    args = args.mid(2);
    int faults = 0;
    const QTemporaryDir leftFiles; // a report a shot saves
    for (const TShot &shot : AllShots()) {
        if (!args.isEmpty() && !args.contains(shot.Name))
            continue;
        TLayoutCheck check;
        QString error;
        RunShot(
            shot, look, leftFiles.path(), [&](QWidget &target) { check.CheckWindow(target); return true; }, error);
        if (!error.isEmpty())
            check.Faults.append(error);
        for (const QString &fault : std::as_const(check.Faults))
            std::printf("%s %s: %s\n", qPrintable(lookName), qPrintable(shot.Name), qPrintable(fault));
        faults += check.Faults.size();
    }
    std::printf("%d faults\n", faults);
    return faults == 0 ? 0 : 1;
}

// Walks every page and dialog of the screenshots as a screen reader meets
// them, through Qt's own accessibility interface (what the AT-SPI bridge
// exports), and reports what a listener would miss:
//   zorv740svc-a11ycheck [--dump] [SHOT ...]
// - a focusable control without a name;
// - a name with markup in it (tags or entities);
// - an edit (line, spin or combo box, text) with neither a label relation
//   nor a name of its own;
// - two focusable controls of one window with the same name;
// - a titled group announced by another name (its controls are announced
//   with it).
// Every dialog a shot opens is walked as well as what the shot shows.
// --dump lists every focusable control with its name, description and
// labels. Exit 0 when nothing was found, 1 otherwise.
#include "app/Application.h"
#include "app/tools/Shots.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Describe(const QWidget &widget)
{
    const QString name = widget.objectName().isEmpty() ? u"(unnamed)"_s : widget.objectName();
    return name + u" "_s + QString::fromLatin1(widget.metaObject()->className());
}

bool IsEdit(const QWidget &widget)
{
    return qobject_cast<const QLineEdit *>(&widget) || qobject_cast<const QAbstractSpinBox *>(&widget)
           || qobject_cast<const QComboBox *>(&widget) || qobject_cast<const QPlainTextEdit *>(&widget)
           || qobject_cast<const QTextEdit *>(&widget);
}

// A part of a compound control (a spin box's or combo box's own line edit)
// speaks through the control.
bool IsInnerPart(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    return parent && (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent));
}

bool HasMarkup(const QString &text)
{
    static const QRegularExpression entity(u"&#?[A-Za-z0-9]+;|\\bnbsp;"_s);
    static const QRegularExpression tag(u"<\\s*/?[A-Za-z][^>]*>"_s);
    return entity.match(text).hasMatch() || tag.match(text).hasMatch();
}

QStringList LabelsOf(QAccessibleInterface &control)
{
    QStringList labels;
    for (const auto &[label, relation] : control.relations(QAccessible::Label)) {
        Q_UNUSED(relation);
        const bool ownLabel = qobject_cast<QLabel *>(label->object()) != nullptr;
        labels.append((ownLabel ? u""_s : u"group "_s) + label->text(QAccessible::Name));
    }
    return labels;
}

// On Linux Qt gives a combo box its current text as its name; a reader
// names the list after its label (the relation) or its accessible name.
QString HeardName(const QWidget &widget, QAccessibleInterface &control)
{
    if (qobject_cast<const QComboBox *>(&widget)) {
        if (!widget.accessibleName().isEmpty())
            return widget.accessibleName().trimmed();
        const auto labels = control.relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name).trimmed();
    }
    return control.text(QAccessible::Name).trimmed();
}

class TAccessCheck
{
public:
    explicit TAccessCheck(bool dump) : FDump(dump) {}

    QStringList Faults;

    void CheckWindow(QWidget &window)
    {
        QMap<QString, QStringList> byName;
        for (QWidget *child : window.findChildren<QWidget *>()) {
            if (!child->isVisible() || child->isWindow() || !(child->focusPolicy() & Qt::TabFocus)
                || IsInnerPart(*child))
                continue;
            const QString name = CheckControl(window, *child);
            if (!name.isEmpty())
                byName[name].append(Describe(*child));
        }
        for (QGroupBox *group : window.findChildren<QGroupBox *>())
            if (group->isVisible() && !group->title().trimmed().isEmpty())
                CheckGroup(window, *group);
        for (auto it = byName.cbegin(); it != byName.cend(); ++it)
            if (it.value().size() > 1)
                Fault(window, u"%1 controls named \"%2\": %3"_s.arg(it.value().size()).arg(it.key(),
                                                                                          it.value().join(u", "_s)));
    }

private:
    void Fault(const QWidget &window, const QString &what)
    {
        Faults.append(u"["_s + window.windowTitle() + u"] "_s + what);
    }

    // The controls inside a group are announced with the group's name: its
    // own title (the tags may be left to the description).
    void CheckGroup(const QWidget &window, QGroupBox &group)
    {
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&group);
        const QString name = access ? access->text(QAccessible::Name).simplified() : QString();
        const QString title = group.title().simplified().remove(u'&');
        if (name.isEmpty() || !title.startsWith(name))
            Fault(window, Describe(group) + u": group \""_s + title + u"\" announced as \""_s + name + u"\""_s);
    }

    // The control's name as a listener hears it (empty when it has none).
    QString CheckControl(const QWidget &window, QWidget &control)
    {
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&control);
        if (!access) {
            Fault(window, Describe(control) + u": no accessible interface"_s);
            return QString();
        }
        const QString name = HeardName(control, *access);
        if (FDump)
            std::printf("  %s: \"%s\" desc \"%s\" labels [%s]\n", qPrintable(Describe(control)), qPrintable(name),
                        qPrintable(access->text(QAccessible::Description)),
                        qPrintable(LabelsOf(*access).join(u"; "_s)));
        if (name.isEmpty())
            Fault(window, Describe(control) + u": no name"_s);
        else if (HasMarkup(name))
            Fault(window, Describe(control) + u": markup in the name \""_s + name + u"\""_s);
        if (IsEdit(control) && control.accessibleName().isEmpty() && access->relations(QAccessible::Label).isEmpty())
            Fault(window, Describe(control) + u": an edit with neither a label nor a name of its own"_s);
        return name;
    }

    bool FDump;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTranslator qtTranslation;
    InstallRussianQtTranslation(qtTranslation);
    QStringList args = app.arguments().mid(1);
    const bool dump = args.removeAll(u"--dump"_s) > 0;
    int faults = 0;
    const QTemporaryDir leftFiles; // a report a shot saves
    for (const TShot &shot : AllShots()) {
        if (!args.isEmpty() && !args.contains(shot.Name))
            continue;
        if (dump)
            std::printf("%s\n", qPrintable(shot.Name));
        TAccessCheck check(dump);
        QString error;
        RunShot(
            shot, TShotLook::Default, leftFiles.path(),
            [&](QWidget &target) {
                check.CheckWindow(*target.window());
                return true;
            },
            error, [&](QDialog &dialog) { check.CheckWindow(dialog); });
        if (!error.isEmpty())
            check.Faults.append(error);
        for (const QString &fault : std::as_const(check.Faults))
            std::printf("%s: %s\n", qPrintable(shot.Name), qPrintable(fault));
        faults += check.Faults.size();
    }
    std::printf("%d faults\n", faults);
    return faults == 0 ? 0 : 1;
}

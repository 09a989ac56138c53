// Renders pages and dialogs into PNG files, offscreen, against an
// in-process stand-in register:
//   zorv740svc-screenshots [--look LOOK] OUTPUT_DIR [SHOT ...]   (no shot: all of them)
//   zorv740svc-screenshots --list
// LOOK: docs (the default), default, minimum, font12 (see TShotLook).
#include "app/Application.h"
#include "app/tools/Shots.h"

#include <QApplication>
#include <QDir>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Arguments come in a fixed order: an optional --look with its value, then the output folder, then
// shot names. --list given alone prints every shot name. The exit code is 0 on success, 2 for bad
// usage, an unknown look or an unknown shot, and 1 when a shot cannot be saved. Shots run in the
// order given, and the run stops at the first failure, keeping the files already written.
int main(int argc, char **argv)
{
    // The offscreen platform is used only when QT_QPA_PLATFORM is unset or empty, so an explicit
    // platform is kept. The variable must be set before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setWindowIcon(ProgramIcon());
    QTranslator qtTranslation;
    InstallRussianQtTranslation(qtTranslation);
    QStringList args = app.arguments().mid(1);
    const QList<TShot> shots = AllShots();
    if (args == QStringList{u"--list"_s}) {
        for (const TShot &shot : shots)
            std::printf("%s\n", qPrintable(shot.Name));
        return 0;
    }
    TShotLook look = TShotLook::Docs;
    // --look is recognised only as the first argument and only with a value after it; a lone
    // --look is taken as the output folder.
    if (args.size() >= 2 && args.front() == u"--look"_s) {
        args.removeFirst();
        if (!ParseShotLook(args.takeFirst(), look)) {
            std::fprintf(stderr, "unknown look\n");
            return 2;
        }
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zorv740svc-screenshots [--look LOOK] OUTPUT_DIR [SHOT ...] | --list\n");
        return 2;
    }
    const QDir output(args.takeFirst());
    // No names after the folder means every shot runs, in list order.
    if (args.isEmpty())
        for (const TShot &shot : shots)
            args.append(shot.Name);

    QDir().mkpath(output.path());
    for (const QString &name : std::as_const(args)) {
        // Names must match exactly; the first unknown name ends the run with code 2.
        const auto shot = std::find_if(shots.begin(), shots.end(), [&](const TShot &s) { return s.Name == name; });
        if (shot == shots.end()) {
            std::fprintf(stderr, "unknown shot: %s\n", qPrintable(name));
            return 2;
        }
        const QString file = output.filePath(name + u".png"_s);
        QString error;
        const bool saved = RunShot(
            *shot, look, output.absolutePath(), [&](QWidget &target) { return target.grab().save(file); }, error);
        if (!saved) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

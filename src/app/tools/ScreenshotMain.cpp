// Renders pages and dialogs into PNG files, offscreen, against an
// in-process stand-in register:
//   zorv740svc-screenshots OUTPUT_DIR [SHOT ...]      (no shot: all of them)
//   zorv740svc-screenshots --list
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/tools/Shots.h"
#include "emulator/EmulatorHost.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/UiWaiter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<TShot> AllShots()
{
    return AppShots() + FiscalShots() + ReceiptShots() + ConfigShots() + ServiceShots() + HealthShots();
}

// Lets layouts and scroll bars settle before the picture.
void Settle()
{
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
}

} // namespace

void TShotDialogs::ShowMessage(const QString &caption, const QString &text, TMessageIcon)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

TDialogAnswer TShotDialogs::Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons)
{
    ShowMessage(caption, text, icon);
    if (Answers.empty())
        return daCancel;
    const TDialogAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

QString TShotDialogs::OpenFileName(const TFileDialogSpec &spec)
{
    return SaveFileName(spec);
}

QString TShotDialogs::SaveFileName(const TFileDialogSpec &)
{
    if (FileNames.empty())
        return QString();
    const QString name = FileNames.front();
    FileNames.pop_front();
    return name;
}

void TShotDialogs::OpenFolder(const QString &path)
{
    std::fprintf(stderr, "folder: %s\n", qPrintable(path));
}

bool TShotDialogs::ExecDialog(QDialog &dialog)
{
    if (DialogScripts.empty())
        return false;
    dialog.show();
    DialogScripts.front()(dialog);
    DialogScripts.pop_front();
    dialog.hide();
    return true;
}

void ClickButton(TMainForm &form, const QString &name)
{
    if (auto *button = form.findChild<QPushButton *>(name))
        button->click();
    else
        std::fprintf(stderr, "no button %s\n", qPrintable(name));
}

int main(int argc, char **argv)
{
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
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zorv740svc-screenshots OUTPUT_DIR [SHOT ...] | --list\n");
        return 2;
    }
    const QDir output(args.takeFirst());
    if (args.isEmpty())
        for (const TShot &shot : shots)
            args.append(shot.Name);

    QDir().mkpath(output.path());
    for (const QString &name : std::as_const(args)) {
        const auto shot = std::find_if(shots.begin(), shots.end(), [&](const TShot &s) { return s.Name == name; });
        if (shot == shots.end()) {
            std::fprintf(stderr, "unknown shot: %s\n", qPrintable(name));
            return 2;
        }
        // Every shot starts from a fresh register, settings file and window.
        TEmulatorHost host;
        QString error;
        if (!host.Start(&error)) {
            std::fprintf(stderr, "stand-in register: %s\n", qPrintable(error));
            return 1;
        }
        QTemporaryDir work;
        TSettings settings(work.filePath(u"zorv740svc.ini"_s),
                           std::make_shared<TAesGcmSecretProtector>(work.filePath(u"secret.key"_s)));
        TKktList::WriteAll(settings,
                           {{u"Касса 1 (стенд)"_s, host.Address(), host.Port(), u"Talvoni"_s, u"admin"_s, u"30"_s}});
        settings.WriteInteger(u"MainForm"_s, u"Width"_s, 1000);
        settings.WriteInteger(u"MainForm"_s, u"Height"_s, 760);
        const TProgramPaths paths{work.path() + u"/"_s, work.path() + u"/"_s};

        TShotDialogs dialogs;
        TUiWaiter waiter;
        TMainForm form(settings, paths, {&dialogs, &waiter});
        form.show();
        QApplication::processEvents();
        form.SelectNavNode(form.findChild<QTreeWidget *>(u"TreeView"_s), shot->Tag);
        TShotRig rig{form, host, dialogs, work.path() + u"/"_s, output.absolutePath()};
        QWidget *target = shot->Prepare ? shot->Prepare(rig) : nullptr;
        Settle();
        const QString file = output.filePath(name + u".png"_s);
        if (!(target ? target : &form)->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

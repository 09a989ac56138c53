// Renders the main window on chosen pages into PNG files, offscreen, against
// an in-process stand-in register:
//   zorv740svc-screenshots OUTPUT_DIR [info|state|shift|params|service ...]
#include "app/MainForm.h"
#include "app/logic/DialogService.h"
#include "app/logic/UiWaiter.h"
#include "app/shell/PageFrame.h"
#include "emulator/EmulatorHost.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

using namespace Qt::Literals::StringLiterals;

// Nobody is there to answer: messages go to the terminal.
class TConsoleDialogs final : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon, TDialogButtons) override
    {
        ShowMessage(caption, text, miQuestion);
        return daCancel;
    }
};

struct TShot
{
    QString Name;
    int Tag;
    QString Button; // pressed before the picture; empty: none
};

const QList<TShot> Shots = {
    {u"info"_s, ptInfo, u"ReadInfoButton"_s},
    {u"state"_s, ptState, u"ReadStateButton"_s},
    {u"shift"_s, ptShift, u"ReadShiftStateButton"_s},
    {u"params"_s, ptParams, QString()},
    {u"service"_s, ptService, QString()},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zorv740svc-screenshots OUTPUT_DIR [info|state|shift|params|service ...]\n");
        return 2;
    }
    const QDir output(args.takeFirst());
    if (args.isEmpty())
        args = {u"info"_s, u"state"_s};

    TEmulatorHost host;
    QString error;
    if (!host.Start(&error)) {
        std::fprintf(stderr, "stand-in register: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir work;
    TSettings settings(work.filePath(u"zorv740svc.ini"_s),
                       std::make_shared<TAesGcmSecretProtector>(work.filePath(u"secret.key"_s)));
    TKktList::WriteAll(settings, {{u"Касса 1 (стенд)"_s, host.Address(), host.Port(), u"Talvoni"_s, u"admin"_s, u"30"_s}});
    settings.WriteInteger(u"MainForm"_s, u"Width"_s, 1000);
    settings.WriteInteger(u"MainForm"_s, u"Height"_s, 760);
    const TProgramPaths paths{work.path() + u"/"_s, work.path() + u"/"_s};

    TConsoleDialogs dialogs;
    TUiWaiter waiter;
    TMainForm form(settings, paths, {&dialogs, &waiter});
    form.show();
    QApplication::processEvents();

    QDir().mkpath(output.path());
    for (const QString &name : std::as_const(args)) {
        const auto shot = std::find_if(Shots.begin(), Shots.end(), [&](const TShot &s) { return s.Name == name; });
        if (shot == Shots.end()) {
            std::fprintf(stderr, "unknown page: %s\n", qPrintable(name));
            return 2;
        }
        form.SelectNavNode(form.findChild<QTreeWidget *>(u"TreeView"_s), shot->Tag);
        if (!shot->Button.isEmpty())
            form.findChild<QPushButton *>(shot->Button)->click();
        // Let layouts and scroll bars settle before the picture.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        const QString file = output.filePath(name + u".png"_s);
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

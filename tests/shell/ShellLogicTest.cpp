#include "shell/CashierCheck.h"
#include "shell/DialogService.h"
#include "shell/ProgramPaths.h"
#include "shell/TopLevelGuard.h"
#include "shell/UiWaiter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(CashierCheckTest, InnNeedsToBeValidAndToComeWithAName)
{
    const QString badInn = u"В настройке программы указан некорректный ИНН кассира"_s;
    const QString noName = u"В настройке программы указан ИНН кассира, но не указано имя кассира. "
                           u"ИНН кассира можно использовать только совместно с именем кассира."_s;
    const struct
    {
        QString Name;
        QString Inn;
        QString Error;
    } cases[] = {
        {QString(), QString(), QString()},
        {u"Иванов"_s, QString(), QString()},
        {u"Иванов"_s, u"500100732259"_s, QString()},
        {u"Иванов"_s, u"500100732258"_s, badInn},
        {QString(), u"12345"_s, badInn},
        {QString(), u"500100732259"_s, noName},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CashierSettingsError(c.Name, c.Inn), c.Error) << c.Name.toStdString() << "/" << c.Inn.toStdString();
}

TEST(ProgramPathsTest, DataStaysBesideAWritableProgram)
{
    QTemporaryDir programDir;
    const TProgramPaths paths = TProgramPaths::Resolve(programDir.path(), programDir.filePath(u"user"_s));
    EXPECT_EQ(paths.ProgramDir, programDir.path() + u"/"_s);
    EXPECT_EQ(paths.DataDir, paths.ProgramDir);
    EXPECT_EQ(paths.SettingsFile(), programDir.path() + u"/zorv740svc.ini"_s);
    EXPECT_EQ(paths.LogDir(), programDir.path() + u"/TraceLog"_s);
    EXPECT_EQ(paths.ReportDir(), programDir.path() + u"/CRPT"_s);
    EXPECT_EQ(QDir(programDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
        << "the write test leaves nothing behind";
}

TEST(ProgramPathsTest, DataMovesToTheUserWhenTheProgramDirectoryCannotBeWritten)
{
    QTemporaryDir home;
    // A program directory that does not exist cannot be written, whoever runs the test.
    const TProgramPaths paths = TProgramPaths::Resolve(home.filePath(u"missing/bin"_s), home.filePath(u"data/zorv740svc"_s));
    EXPECT_EQ(paths.ProgramDir, home.filePath(u"missing/bin/"_s));
    EXPECT_EQ(paths.DataDir, home.filePath(u"data/zorv740svc/"_s));
    EXPECT_TRUE(QDir(paths.DataDir).exists());
}

TEST(ProgramPathsTest, AnInstalledProgramNeverWritesBesideItsExecutable)
{
    // Run as root, /usr/bin could be written; the package owns it all the same.
    QTemporaryDir home;
    for (const QString &installed : {u"/usr/bin"_s, u"/usr/lib/zorv740svc/"_s, u"/opt/zorv740svc/bin"_s, u"/usr"_s}) {
        const TProgramPaths paths = TProgramPaths::Resolve(installed, home.filePath(u"data"_s));
        EXPECT_EQ(paths.DataDir, home.filePath(u"data/"_s)) << installed.toStdString();
    }
}

class TRecordingDialogs : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override
    {
        Shown << caption + u"|"_s + text + u"|"_s + QString::number(icon);
    }
    TDialogAnswer Ask(const QString &, const QString &, TMessageIcon, TDialogButtons) override { return daCancel; }
    QString OpenFileName(const TFileDialogSpec &) override { return QString(); }
    QString SaveFileName(const TFileDialogSpec &) override { return QString(); }
    void OpenFolder(const QString &) override {}
    bool ExecDialog(QDialog &) override { return false; }

    QStringList Shown;
};

TEST(TopLevelGuardTest, UncaughtErrorsAreShownAndSwallowed)
{
    TRecordingDialogs dialogs;
    EXPECT_TRUE(RunGuarded(dialogs, [] { return true; }));
    EXPECT_FALSE(RunGuarded(dialogs, []() -> bool { throw std::runtime_error("Файл не найден"); }));
    EXPECT_FALSE(RunGuarded(dialogs, []() -> bool { throw 42; }));
    EXPECT_EQ(dialogs.Shown, (QStringList{u"Информация|Файл не найден|2"_s, u"Информация|Непредвиденная ошибка|2"_s}));
}

// Counts the events of one type it receives.
class TEventCounter : public QObject
{
public:
    explicit TEventCounter(QEvent::Type type) : FType(type) {}
    bool event(QEvent *event) override
    {
        if (event->type() == FType)
            ++Count;
        return QObject::event(event);
    }
    int Count = 0;

private:
    QEvent::Type FType;
};

TEST(UiWaiterTest, WorkRunsOnAnotherThreadWhileTheLoopServesEvents)
{
    TUiWaiter waiter;
    TEventCounter timerLike(QEvent::User);
    Qt::HANDLE workerThread = nullptr;
    EXPECT_TRUE(waiter.Run([&] {
        workerThread = QThread::currentThreadId();
        QCoreApplication::postEvent(&timerLike, new QEvent(QEvent::User));
        QThread::msleep(50);
        return true;
    }));
    EXPECT_NE(workerThread, QThread::currentThreadId());
    EXPECT_EQ(timerLike.Count, 1) << "delivered while waiting";
    EXPECT_FALSE(waiter.Run([] { return false; }));
}

TEST(UiWaiterTest, UserInputDuringAWaitIsDroppedNotQueued)
{
    TUiWaiter waiter;
    TEventCounter keys(QEvent::KeyPress);
    TEventCounter clicks(QEvent::MouseButtonPress);
    waiter.Run([&] {
        QCoreApplication::postEvent(&keys, new QEvent(QEvent::KeyPress));
        QCoreApplication::postEvent(&clicks, new QEvent(QEvent::MouseButtonPress));
        QThread::msleep(50);
        return true;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.Count, 0);
    EXPECT_EQ(clicks.Count, 0);

    // Outside a wait, input arrives as usual.
    QCoreApplication::postEvent(&keys, new QEvent(QEvent::KeyPress));
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.Count, 1);
}

TEST(UiWaiterTest, AnErrorOfTheWorkReachesTheCaller)
{
    TUiWaiter waiter;
    EXPECT_THROW(waiter.Run([]() -> bool { throw std::runtime_error("boom"); }), std::runtime_error);
}

} // namespace

/*
 * Exercises the CRPT report page of the main window against an emulated register that is offline
 * and holds two unextinguished notifications about sold marked goods. Each test drives the page
 * through its buttons: FormReport sets the name the register will give the report, queues one
 * answer to the extinguish question and clicks the form button. Results are read from four places:
 * the memo's lines, the files in the report folder, the command list the register logged and the
 * notifications still pending in its state. Most tests pin down the order of the checks, the
 * question, folder creation and the register commands.
 */
#include "FiscalPageFixture.h"

#include "fiscal/CrptReport.h"
#include "fiscal/FnReportRules.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

using namespace Qt::Literals::StringLiterals;

// An offline register with two notifications about sold marked goods.
class CrptReportPageTest : public TFiscalPageTest
{
protected:
    void SetUp() override
    {
        TFiscalPageTest::SetUp();
        Host.WithState([](TRegisterState &state) {
            // Marks the latest registration offline. Without this the page refuses the report, as
            // ChecksOnFreshDataRefuseWithoutAQuestion shows.
            TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
            const TDateTime sold = state.NowDateTime();
            // Two notifications, numbers 1 and 2, stamped with the register's current time. The
            // formed report is expected to contain COUNT=2.
            state.FiscalDrive.Notifications = {{1, sold, "0104600000000000215ABC", 1, 10000},
                                               {2, sold, "0104600000000001215DEF", 1, 10000}};
            state.FiscalDrive.LastNotificationNum = 2;
        });
        // Switches the reports combo to the CRPT report, so the buttons clicked are that report's.
        Find<QComboBox>(u"FnReportsCombo"_s)->setCurrentIndex(freCrpt);
    }

    QStringList Memo() const { return MemoLines(u"FnReportMemo"_s); }
    QString ReportDir() const { return Paths.ReportDir(); }
    QString InReportDir(const QString &name) const { return QDir(ReportDir()).filePath(name); }
    QStringList ReportFiles() const { return QDir(ReportDir()).entryList(QDir::Files, QDir::Name); }

    int PendingNotifications()
    {
        int count = 0;
        // The count is read inside WithState and copied out.
        Host.WithState([&](TRegisterState &state) { count = int(state.FiscalDrive.Notifications.size()); });
        return count;
    }

    // Forms a report that the register names so, answering the question.
    void FormReport(const QByteArray &name, TDialogAnswer answer = daNo)
    {
        Host.Settings().SetCrptReportName(name);
        // Exactly one answer is queued, for the extinguish question. The default daNo leaves the
        // notifications in the drive.
        Dialogs.Answers = {answer};
        Click(u"FormCrptReportButton"_s);
    }

    QStringList Stored(const QString &path) const
    {
        // The memo lines after a stored report: a blank line, the success text, a blank line, then
        // the report's path with native separators.
        return {QString(), u"Отчет успешно сформирован и сохранен в файл"_s, QString(), QDir::toNativeSeparators(path)};
    }
};

TEST_F(CrptReportPageTest, FormedReportIsStoredUnderItsOwnNameAndLeavesNotificationsOnNo)
{
    FormReport("crpt_one.crpt", daNo);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              u"После формирования отчета выполнить\r\nгашение в ФН уведомлений о реализации\r\n"
              u"маркированных товаров ?"_s);
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Подтверждение"_s);
    EXPECT_EQ(Memo(), Stored(InReportDir(u"crpt_one.crpt"_s)));
    EXPECT_EQ(ReportFiles(), QStringList{u"crpt_one.crpt"_s});
    QFile report(InReportDir(u"crpt_one.crpt"_s));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("COUNT=2"));
    // Answering No still forms and stores the report, but both notifications stay pending.
    EXPECT_EQ(PendingNotifications(), 2);
    EXPECT_FALSE(RegisterHasFile(TCrptReport::RegisterFile));
    // Order of register traffic: status and registration are read for the checks, and
    // FnOfflineConfirm forms the report. ReadFile then downloads it and RemoveFile deletes the
    // register's copy, which is why RegisterHasFile is false.
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"GetRegistrationInfo"_s, u"FnOfflineConfirm"_s,
                                       u"ReadFile"_s, u"RemoveFile"_s}));
    // A single 250 ms pause is taken during the whole run.
    EXPECT_EQ(Waiter.Pauses, QList<int>{250});
    ExpectIdleWindow();
}

TEST_F(CrptReportPageTest, YesExtinguishesTheNotificationsAndTwoNamesAreBothKept)
{
    FormReport("crpt_one.crpt", daNo);
    FormReport("crpt_two.crpt", daYes);
    // The second report gets its own name and does not replace the first, and ReportFiles lists
    // them sorted by name. Answering Yes extinguishes both notifications.
    EXPECT_EQ(ReportFiles(), (QStringList{u"crpt_one.crpt"_s, u"crpt_two.crpt"_s}));
    EXPECT_EQ(PendingNotifications(), 0);
    EXPECT_EQ(Memo(), Stored(InReportDir(u"crpt_two.crpt"_s)));
}

TEST_F(CrptReportPageTest, CancelContactsTheRegisterNoFurther)
{
    Dialogs.Answers = {daCancel};
    Click(u"FormCrptReportButton"_s);
    // Cancel stops after the two reading commands. The memo holds only a blank line and the report
    // folder is never created, so the folder is made only after the question.
    EXPECT_EQ(Commands(), (QStringList{u"GetStatus"_s, u"GetRegistrationInfo"_s}));
    EXPECT_EQ(Memo(), QStringList{QString()});
    EXPECT_EQ(PendingNotifications(), 2);
    EXPECT_FALSE(QDir(ReportDir()).exists());
    ExpectIdleWindow();
}

TEST_F(CrptReportPageTest, ChecksOnFreshDataRefuseWithoutAQuestion)
{
    Host.WithState([](TRegisterState &state) { state.FiscalDrive.Notifications.clear(); });
    Click(u"FormCrptReportButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Нет запрошенных данных."_s, QString(),
                                   u"В ФН нет непогашенных уведомлений о реализации маркированных товаров."_s}));

    Host.WithState([](TRegisterState &state) {
        TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", false);
    });
    // Notifications are still empty here, yet the offline refusal is shown, so the offline check
    // runs before the notifications check.
    Click(u"FormCrptReportButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Не удается выполнить операцию."_s, QString(),
                                   u"Отчет для ЦРПТ можно сформировать только если ККТ работает в автономном "
                                   u"(offline) режиме."_s}));

    Host.WithState([](TRegisterState &state) { state.FiscalDrive.State = fnsPostFiscalMode; });
    // Offline is now false and notifications are empty, yet the drive state refusal is shown, so
    // that check runs first of the three.
    Click(u"FormCrptReportButton"_s);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Текущее состояние ФН не позволяет выполнить операцию."_s, QString(),
                                   u"Постфискальный режим (идет передача ФД в ОФД)."_s}));
    // None of the refusals asks the question or forms the report.
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    EXPECT_FALSE(Commands().contains(u"FnOfflineConfirm"_s));
}

TEST_F(CrptReportPageTest, HostileNamesStayInsideTheReportFolder)
{
    struct TCase
    {
        QByteArray Name;
        QString Stored;
    };
    // Each name is cut to its last plain part, whichever separator it uses. An empty name and "."
    // keep the download name.
    const TCase cases[] = {
        {"../../x", u"x"_s},
        {"/etc/y", u"y"_s},
        {"a\\..\\..\\b", u"b"_s},
        {QByteArray("\0", 1), TCrptReport::DownloadName}, // an empty name
        {".", TCrptReport::DownloadName},
    };
    for (const TCase &c : cases) {
        // The "." case comes after the empty one, so preparing its download moves the earlier
        // crpt_rep.cr to "crpt_rep (2).cr".
        FormReport(c.Name);
        EXPECT_EQ(Memo(), Stored(InReportDir(c.Stored))) << c.Name.toStdString();
        EXPECT_TRUE(QFile::exists(InReportDir(c.Stored))) << c.Name.toStdString();
    }
    // Nothing was written outside the report folder, neither beside it nor at the absolute path.
    EXPECT_FALSE(QFile::exists(Dir.filePath(u"x"_s)));
    EXPECT_FALSE(QFile::exists(u"/etc/y"_s));
    // The report that kept the download name was moved aside, not deleted.
    EXPECT_EQ(ReportFiles(), (QStringList{u"b"_s, u"crpt_rep (2).cr"_s, u"crpt_rep.cr"_s, u"x"_s, u"y"_s}));
}

TEST_F(CrptReportPageTest, AFailedRenameKeepsTheReportAndSaysWhereItIs)
{
    // A folder under the target name makes the rename fail.
    ASSERT_TRUE(QDir().mkpath(InReportDir(u"taken.crpt"_s)));
    FormReport("taken.crpt");
    const QString download = InReportDir(TCrptReport::DownloadName);
    QStringList expected = Stored(download);
    // The failure adds a blank line and the path it could not rename to, while the report stays
    // under the download name.
    expected << QString()
             << u"Не удалось переименовать отчет в "_s + QDir::toNativeSeparators(InReportDir(u"taken.crpt"_s));
    EXPECT_EQ(Memo(), expected);
    EXPECT_TRUE(QFile::exists(download));

    // The next report does not delete it.
    FormReport("next.crpt");
    // The next FormReport moves the stranded download to "crpt_rep (2).cr". The folder taken.crpt
    // is not listed because only files are.
    EXPECT_EQ(ReportFiles(), (QStringList{u"crpt_rep (2).cr"_s, u"next.crpt"_s}));
}

TEST_F(CrptReportPageTest, NothingIsFormedWhenTheReportFolderCannotBeMade)
{
    // Creating a file at the folder's path makes the folder impossible to create.
    QFile blocker(ReportDir()); // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FormReport("crpt_one.crpt", daYes);
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Не удается создать папку "_s + QDir::toNativeSeparators(ReportDir())}));
    // The folder is prepared before the register is asked to form anything, so even a Yes answer
    // extinguishes nothing.
    EXPECT_FALSE(Commands().contains(u"FnOfflineConfirm"_s));
    EXPECT_EQ(PendingNotifications(), 2);
    ExpectIdleWindow();
}

TEST_F(CrptReportPageTest, AFailedDownloadLeavesTheRegistersFile)
{
    Host.Faults().RefuseCommand(u"ReadFile"_s, 105, u"Файл не найден"_s);
    FormReport("crpt_one.crpt");
    // A refused ReadFile shows the register's code in parentheses followed by its text. RemoveFile
    // is never sent, so the report stays on the register.
    EXPECT_EQ(Memo(), (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString(), u"(105) Файл не найден"_s}));
    EXPECT_TRUE(RegisterHasFile(TCrptReport::RegisterFile));
}

TEST_F(CrptReportPageTest, SaveAsCopiesTheLastReport)
{
    // Before any report has been formed, Save as only shows an error message.
    Click(u"SaveCrptReportButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"Сначала необходимо сформировать отчет"_s);
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);

    FormReport("crpt_one.crpt");
    const QString target = Dir.filePath(u"copy.crpt"_s);
    Dialogs.FileNames = {target};
    Click(u"SaveCrptReportButton"_s);
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1);
    EXPECT_EQ(Dialogs.FileDialogs[0].Title, u"Сохранить как ..."_s);
    // The save dialog opens in the report folder with the last report's name and the crpt suffix.
    // The copy must then match the stored report byte for byte.
    EXPECT_EQ(Dialogs.FileDialogs[0].Directory, ReportDir());
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, u"crpt_one.crpt"_s);
    EXPECT_EQ(Dialogs.FileDialogs[0].DefaultSuffix, u"crpt"_s);
    QFile original(InReportDir(u"crpt_one.crpt"_s));
    QFile copy(target);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());

    // Another register: the last report is forgotten.
    Form->ResetPages();
    Dialogs.Messages.clear();
    // After ResetPages the page no longer knows a last report and refuses again.
    Click(u"SaveCrptReportButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"Сначала необходимо сформировать отчет"_s);
}

TEST_F(CrptReportPageTest, OpenFolderMakesItAndHandsItToTheFileBrowser)
{
    // Open folder creates the report folder if it is missing and hands its path to the file
    // browser.
    Click(u"OpenCrptReportsButton"_s);
    EXPECT_EQ(Dialogs.OpenedFolders, QStringList{ReportDir()});
    EXPECT_TRUE(QDir(ReportDir()).exists());
}

} // namespace

// A fiscal command whose answer is lost: every page that sends one says
// below the error how the command ended, learnt from the register once more,
// and never sends the command again.

#include "support/MainFormFixture.h"

#include "emulator/RegisterState.h"
#include "emulator/ServiceCommandSet.h"
#include "fiscal/ui/RegReasonCombo.h"
#include "receipts/ui/ReceiptDialogs.h"
#include "receipts/ui/ReceiptPage.h"
#include "shell/ui/Memo.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace Qt::Literals::StringLiterals;

// The start of the line shown when the outcome cannot be learnt. Only the start is needed, because
// the test matches with contains().
const QString UnknownLine = u"Результат операции неизвестен: ККТ не удалось опросить. Не повторяйте операцию, "
                            u"пока не проверите "_s;

// Declared ahead so that TProbeCase can hold functions that take the fixture.
class OutcomeProbeTest;

// One operation: the register and page made ready, the user's action, the
// command whose answer is lost, and the starts of the two outcome lines.
struct TProbeCase
{
    const char *Name;
    QString Command;
    std::function<void(OutcomeProbeTest &)> Prepare;
    std::function<void(OutcomeProbeTest &)> Act;
    // Done and NotDone are starts of lines, matched with contains() against everything shown.
    QString Done;
    QString NotDone;
};

// The three ways the host loses the answer; the suite runs each case with each of them.
enum TFault {
    fPerformedThenDropped,
    fDroppedBefore,
    fPerformedThenAway, // and the register cannot be reached afterwards
};

// Parameterised by an index into Cases and a fault.
class OutcomeProbeTest : public TMainFormTest, public ::testing::WithParamInterface<std::tuple<int, TFault>>
{
public:
    // The case table plays the user through these.
    using TMainFormTest::Dialogs;
    using TMainFormTest::Find;
    using TMainFormTest::Host;

    void SetUp() override
    {
        TMainFormTest::SetUp();
        NewForm();
    }

    void Click(const QString &button) { Find<QPushButton>(button)->click(); }
    TReceiptPage *ReceiptPage() { return PageOf<TReceiptPage>(ptReceipt); }

    void OpenShift()
    {
        // Opens shift 43 directly in the register's state, with its opening time set to the
        // register's current time, so no command is sent.
        Host.WithState([](TRegisterState &state) {
            state.Shift.IsOpen = true;
            state.Shift.Num = 43;
            state.Shift.LastOpen = state.NowDateTime();
        });
    }

    template <class TForm>
    void Fill(const QList<std::pair<QString, QString>> &values)
    {
        // Queues a script for the next dialog the page shows. The script sets each field as the
        // user would, fails the test for a value that is rejected, then presses OK. A script must
        // be queued before the click that opens its dialog.
        Dialogs.DialogScripts.push_back([values](QDialog &dialog) {
            // A reference dynamic_cast throws std::bad_cast if the dialog is of another type.
            auto &form = dynamic_cast<TForm &>(dialog);
            for (const auto &[field, value] : values)
                EXPECT_TRUE(form.Model().SetByUser(field, value)) << field.toStdString();
            form.OkButtonClick();
        });
    }

    // A receipt opened from the page with one position of 100.00.
    void OpenReceipt(bool withPosition)
    {
        OpenShift();
        Fill<TOpenCheckPropForm>({});
        ReceiptPage()->OpenCheckButtonClick();
        if (!withPosition)
            return;
        Fill<TAddCheckPosForm>({{u"ProductName"_s, u"Товар"_s}, {u"Qty"_s, u"1"_s}, {u"Price"_s, u"100"_s}});
        ReceiptPage()->AddCheckPosButtonClick();
    }

    void ScriptSum(const QString &text)
    {
        Dialogs.DialogScripts.push_back([text](QDialog &dialog) {
            // Types the sum, ticks printing and presses OK; the dialog must have widgets with
            // these names.
            dialog.findChild<QLineEdit *>(u"SumCalcEdit"_s)->setText(text);
            dialog.findChild<QCheckBox *>(u"PrintDocCB"_s)->setChecked(true);
            dialog.findChild<QAbstractButton *>(u"OkButton"_s)->click();
        });
    }

    void ShowRegPage()
    {
        Form->show();
        Form->SelectPage(ptReg);
    }

    void TypeRegistration()
    {
        const QList<std::pair<QString, QString>> fields = {
            {u"RegCashierNameEdit"_s, u"Петров П. П."_s}, {u"RegOwnerInnEdit"_s, u"7701234560"_s},
            {u"RegOwnerNameEdit"_s, u"ООО \"Ромашка\""_s}, {u"RegRegNumEdit"_s, u"0001234567054321"_s},
            {u"RegAddressEdit"_s, u"г. Москва, ул. Ленина, д. 1"_s}, {u"RegLocationEdit"_s, u"Торговый зал"_s},
            {u"RegSenderEmailEdit"_s, u"kassa@romashka.ru"_s}, {u"RegSiteFnsEdit"_s, u"www.nalog.gov.ru"_s},
            {u"RegOfdNameEdit"_s, u"ООО \"ОФД Зорвик\""_s}, {u"RegOfdInnEdit"_s, u"7704211201"_s}};
        for (const auto &[name, text] : fields)
            Find<QLineEdit>(name)->setText(text);
        Find<QCheckBox>(u"RegUsndCB"_s)->setChecked(true);
    }

    QString FirmwareFile()
    {
        // Writes a 1000-byte file into the test's directory and returns its path for the firmware
        // page.
        const QString path = Dir.filePath(u"740RU300.bin"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, '\x5A'));
        return path;
    }

    // Everything the user was shown: the memos and the message boxes.
    QString Shown() const
    {
        QStringList shown;
        for (const TMemo *memo : Form->findChildren<TMemo *>())
            shown.append(memo->toPlainText());
        // The message boxes' texts follow the memos, so one contains() covers everything the user
        // saw.
        shown.append(Dialogs.Texts());
        return shown.join(u'\n');
    }
};

// The user's action of most cases: the button, with its question answered OK.
std::function<void(OutcomeProbeTest &)> ConfirmAndClick(const QString &button)
{
    return [button](OutcomeProbeTest &t) {
        // The answer is queued before the click, because the confirmation is asked during the
        // click.
        t.Dialogs.Answers = {daOk};
        t.Click(button);
    };
}

// Command is the protocol command the fault is set on, which may differ from the case name:
// CancelCheck drops ResetCheck, and two cases share WriteFile.
const TProbeCase Cases[] = {
    {"OpenCheck", u"OpenCheck"_s, [](OutcomeProbeTest &t) { t.OpenShift(); },
     [](OutcomeProbeTest &t) {
         t.Fill<TOpenCheckPropForm>({});
         t.ReceiptPage()->OpenCheckButtonClick();
     },
     u"Чек открыт: ID чека "_s, u"Чек не открыт: в ККТ нет чека с ID "_s},
    {"CloseCheck", u"CloseCheck"_s, [](OutcomeProbeTest &t) { t.OpenReceipt(true); },
     [](OutcomeProbeTest &t) {
         t.Fill<TCloseCheckPropForm>({});
         t.ReceiptPage()->CloseCheckButtonClick();
     },
     u"Чек закрыт: ФД № "_s,
     u"Чек не закрыт: он остаётся открытым в ККТ (отменить или закрыть его можно на этой странице)"_s},
    {"CancelCheck", u"ResetCheck"_s, [](OutcomeProbeTest &t) { t.OpenReceipt(false); },
     [](OutcomeProbeTest &t) {
         t.Dialogs.Answers = {daOk};
         t.ReceiptPage()->ResetCheckButtonClick();
     },
     u"Открытый чек отменён"_s, u"Чек не отменён: он остаётся открытым в ККТ"_s},
    {"OpenShift", u"OpenShift"_s, [](OutcomeProbeTest &) {},
     [](OutcomeProbeTest &t) {
         t.Dialogs.Answers = {daYes};
         t.Click(u"OpenShiftButton"_s);
     },
     u"Смена № 43 открыта"_s, u"Смена не открыта: последняя смена № 42 закрыта"_s},
    {"CloseShift", u"CloseShift"_s, [](OutcomeProbeTest &t) { t.OpenShift(); },
     [](OutcomeProbeTest &t) {
         t.Dialogs.Answers = {daYes};
         t.Click(u"CloseShiftButton"_s);
     },
     u"Смена № 43 закрыта"_s, u"Смена № 43 не закрыта: она остаётся открытой"_s},
    {"BringMoney", u"BringMoney"_s, [](OutcomeProbeTest &t) { t.OpenShift(); },
     [](OutcomeProbeTest &t) {
         t.ScriptSum(u"250"_s);
         t.Click(u"BringMoneyButton"_s);
     },
     u"Внесение выполнено: 250.00"_s, u"Внесение не выполнено"_s},
    {"WithdrawMoney", u"WithdrawMoney"_s, [](OutcomeProbeTest &t) { t.OpenShift(); },
     [](OutcomeProbeTest &t) {
         t.ScriptSum(u"250"_s);
         t.Click(u"WithdrawMoneyButton"_s);
     },
     u"Снятие выполнено: 250.00"_s, u"Снятие не выполнено"_s},
    {"Registration", u"RegisterKKT"_s,
     [](OutcomeProbeTest &t) {
         t.Host.WithState([](TRegisterState &state) { TServiceCommandSet::ResetDebugFn(state); });
         t.ShowRegPage();
         t.TypeRegistration();
     },
     ConfirmAndClick(u"RegExecButton"_s),
     u"Регистрация выполнена: в ФН регистрация № 1, РН ККТ 0001234567054321"_s,
     u"Регистрация не выполнена: в ФН по-прежнему регистраций: 0"_s},
    {"Reregistration", u"RegisterKKT"_s,
     [](OutcomeProbeTest &t) {
         t.ShowRegPage();
         t.Click(u"RegReadFromKktButton"_s);
         t.Find<QLineEdit>(u"RegAddressEdit"_s)->setText(u"г. Москва, ул. Ленина, д. 3"_s);
         // Checks reason bit 3 only, so the address change is sent as a reregistration.
         dynamic_cast<TRegReasonCombo *>(t.Find<QComboBox>(u"RegReasonCombo"_s))->SetCheckedBits({3});
     },
     ConfirmAndClick(u"RegExecButton"_s),
     u"Перерегистрация выполнена: в ФН регистрация № 2"_s,
     u"Перерегистрация не выполнена: в ФН по-прежнему регистраций: 1"_s},
    {"CloseFN", u"CloseFN"_s,
     [](OutcomeProbeTest &t) {
         t.Host.WithState([](TRegisterState &state) { state.FiscalDrive.UnsignedDocs = {}; });
     },
     ConfirmAndClick(u"CloseFnButton"_s),
     u"ФН закрыт: ФД № "_s, u"ФН не закрыт: он остаётся в фискальном режиме"_s},
    {"SetDateTime", u"SetDateTime"_s,
     [](OutcomeProbeTest &t) {
         t.Find<QCheckBox>(u"DateTimeSyncCB"_s)->click();
         t.Find<QDateTimeEdit>(u"SetDateTimePicker"_s)->setDateTime(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)));
     },
     ConfirmAndClick(u"SetDateTimeButton"_s),
     u"Дата/время установлены: в ККТ 06.05.2030"_s, u"Дата/время не установлены: в ККТ "_s},
    {"WriteConfig", u"WriteFile"_s,
     [](OutcomeProbeTest &t) {
         // The page is read first; OperationTest shows that a write button stays locked until its
         // page has been read.
         t.Click(u"ParamOfdReadButton"_s);
         t.Find<QLineEdit>(u"ParamOkpUrlEdit"_s)->setText(u"okp.other.ru"_s);
     },
     ConfirmAndClick(u"ParamOfdWriteButton"_s),
     u"Настройки записаны: прочитанные из ККТ значения совпадают с записанными"_s,
     u"Настройки не записаны: в ККТ остались прежние значения"_s},
    {"Firmware", u"WriteFile"_s,
     [](OutcomeProbeTest &t) { t.Find<QLineEdit>(u"FwUpdateFilenameEdit"_s)->setText(t.FirmwareFile()); },
     ConfirmAndClick(u"FwUpdateButton"_s),
     u"Файл прошивки записан в ККТ полностью, но обновление ПО не запускалось"_s,
     u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s},
};

TEST_P(OutcomeProbeTest, TheLineBelowTheErrorTellsHowTheCommandEndedAndNothingIsSentTwice)
{
    const auto [index, fault] = GetParam();
    const TProbeCase &c = Cases[index];
    c.Prepare(*this);
    // Prepare must use up every script it queued; otherwise the first dialog in Act would get a
    // leftover script.
    ASSERT_TRUE(Dialogs.DialogScripts.empty()) << "the preparation left a dialog unplayed";
    // Messages and traffic from the preparation are cleared, so the checks below count only what
    // Act produced.
    Dialogs.Messages.clear();
    Host.Faults().ClearTraffic();
    if (fault == fPerformedThenAway)
        Host.Settings().SetRestartMs(60'000);
    // Drops the connection on the case's command, before or after the register performs it.
    // ThenAway keeps the register unreachable afterwards.
    Host.Faults().DropConnection({.Command = c.Command,
                                  .Moment = fault == fDroppedBefore ? dmBeforePerforming : dmAfterPerforming,
                                  .ThenAway = fault == fPerformedThenAway});

    c.Act(*this);

    const QString shown = Shown();
    EXPECT_TRUE(shown.contains(u"(-1) "_s)) << "the error stays as it was\n" << shown.toStdString();
    // PerformedThenDropped expects the Done line, DroppedBefore the NotDone line, and
    // PerformedThenAway the unknown line.
    const QString expected = fault == fPerformedThenDropped ? c.Done
                             : fault == fDroppedBefore      ? c.NotDone
                                                            : UnknownLine;
    EXPECT_TRUE(shown.contains(expected)) << expected.toStdString() << "\n---\n" << shown.toStdString();
    // Neither of the other two lines may appear, so a page cannot show two contradicting outcomes.
    for (const QString &other : {c.Done, c.NotDone, UnknownLine}) {
        if (other != expected) {
            EXPECT_FALSE(shown.contains(other)) << other.toStdString();
        }
    }
    // Counted from the log cleared before Act; a count of two would mean the page sent the command
    // again.
    EXPECT_EQ(Host.Faults().Commands().count(c.Command), 1) << Host.Faults().Commands().join(u' ').toStdString();
    EXPECT_EQ(Panel(3), QString()) << "the window is idle again";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, TFault>> &info)
{
    // Indexed by TFault, so the order here must match the enum's.
    static const char *const Faults[] = {"PerformedThenDropped", "DroppedBefore", "PerformedThenAway"};
    return std::string(Cases[std::get<0>(info.param)].Name) + "_" + Faults[std::get<1>(info.param)];
}

// Every case is combined with every fault: 13 cases times 3 faults give 39 tests, named like
// OpenCheck_DroppedBefore.
INSTANTIATE_TEST_SUITE_P(Operations, OutcomeProbeTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(Cases))),
                                            ::testing::Values(fPerformedThenDropped, fDroppedBefore,
                                                              fPerformedThenAway)),
                         CaseName);

} // namespace

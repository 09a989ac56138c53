// The operations both front ends run, through the window's host of the
// register session and through the command-line tool's, each against a
// stand-in register of its own in the same state: the records and the
// failures must be the same.
#include "fiscal/ShiftOperations.h"
#include "fleet/FleetSession.h"
#include "session/ClockOutcome.h"
#include "session/DocumentFetch.h"
#include "shell/ui/Operation.h"
#include "support/MainFormFixture.h"

#include <QRegularExpression>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What an operation left to present, whichever front end ran it.
struct TRecord
{
    // Done and Number come from the operation's result. Finish fills Stage and Error from the
    // session afterwards.
    bool Done = false;
    int Number = 0;
    QString Document = {};
    TSessionStage Stage = TSessionStage::None;
    QString Error = {};

    // The defaulted equality compares every field, so the two front ends must also agree on the
    // document text once times are masked.
    bool operator==(const TRecord &) const = default;
};

// Lets gtest print a record when EXPECT_EQ fails; the stage is printed as its integer value.
std::ostream &operator<<(std::ostream &out, const TRecord &record)
{
    return out << (record.Done ? "done " : "failed ") << record.Number << " [" << record.Document.toStdString()
               << "] stage " << int(record.Stage) << " \"" << record.Error.toStdString() << '"';
}

using TOperationRun = std::function<TRecord(TRegisterSession &session)>;

// The same cashier for every operation in both front ends, so the documents can differ only in
// their times.
const TCashierInfo Cashier{u"Иванов"_s, QString()};

// The two registers' clocks run apart by the moments between the runs:
// a document's dates and times are left out of the comparison.
QString WithoutTimes(QString document)
{
    // Matches one or two digits, a dot or colon, and two digits, with an optional further
    // separator and two to four digits. This covers both 07:08:09 and 06.05.2030, each of which
    // becomes a single ellipsis. The expression is static, so it is compiled once.
    static const QRegularExpression times(u"\\d{1,2}[.:]\\d{2}([.:]\\d{2,4})?"_s);
    return document.replace(times, u"…"_s);
}

// Reads the stage and the error message after the run, so they show the state the operation left
// the session in, even when it failed.
TRecord Finish(TRegisterSession &session, TRecord record)
{
    record.Document = WithoutTimes(record.Document);
    record.Stage = session.Stage();
    record.Error = session.ErrorMessage();
    return record;
}

TOperationRun ChangeShift(bool open, bool print)
{
    return [open, print](TRegisterSession &session) {
        const TShiftOperations::TShiftResult result
            = TShiftOperations::ChangeShift(session, {.Open = open, .Cashier = Cashier, .Print = print});
        // Number carries the shift number here; MoveCash, SetClock and Document leave it at zero.
        return Finish(session, {.Done = result.Done, .Number = result.ShiftNum, .Document = result.Document});
    };
}

TOperationRun MoveCash(bool bring)
{
    return [bring](TRegisterSession &session) {
        const TShiftOperations::TShiftResult result = TShiftOperations::MoveCash(
            session, {.Bring = bring, .Cashier = Cashier, .Sum = TCurrency::FromHundredths(15025)});
        return Finish(session, {.Done = result.Done, .Document = result.Document});
    };
}

TOperationRun SetClock()
{
    return [](TRegisterSession &session) {
        // Both clock arguments get the same fixed moment, so the two registers are set to
        // identical times however far apart the runs are.
        const auto fixed = [] { return QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)); };
        return Finish(session, {.Done = SetRegisterClock(session, fixed, fixed, TSessionEnd::Keep).Done});
    };
}

TOperationRun Document(int number)
{
    return [number](TRegisterSession &session) {
        TRecord record;
        const QString file = TDocFiles::FiscalDocument(number);
        record.Done = RunDocumentCommand(
            session,
            [&](TQZFRZorv740Protocol &client) { return client.GetDocFromFN(number, false, file, TSessionEnd::Keep); },
            file, record.Document);
        return Finish(session, record);
    };
}

class OneSessionTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        QString error;
        // ToolHost is a second register host, separate from the one the window uses, so each front
        // end has a register of its own.
        ASSERT_TRUE(ToolHost.Start(&error)) << error.toStdString();
        NewForm();
    }

    TRecord InWindow(const TOperationRun &run)
    {
        TOperation op(*Form, {.PauseFirst = false, .Quiet = true});
        // If the session does not open, the record stays empty apart from the stage and error that
        // Finish reads from the session.
        if (!op.Open())
            return Finish(op.Session(), {});
        return run(op.Session());
    }

    TRecord InTool(const TOperationRun &run)
    {
        // The tool reaches its register through ToolHost's port, under a fixed register name.
        const TFleetTarget target{.Entry = Register(u"Касса в зале"_s, ToolHost.Port())};
        TFleetSession session(target, target.Entry.Connection());
        if (!session.Open())
            return Finish(session.Register(), {});
        return run(session.Register());
    }

    TEmulatorHost ToolHost;
};

TEST_F(OneSessionTest, BothFrontEndsGetTheSameRecordFromEachOperation)
{
    const struct
    {
        const char *Step;
        TOperationRun Run;
    } steps[] = {
        {"cash into a closed shift", MoveCash(true)},
        {"close a closed shift", ChangeShift(false, false)},
        {"open the shift, report fetched", ChangeShift(true, false)},
        {"open it again", ChangeShift(true, true)},
        {"bring cash", MoveCash(true)},
        {"take cash", MoveCash(false)},
        {"set the clock", SetClock()},
        {"the shift's opening report", Document(1)},
        {"a document that does not exist", Document(999999)},
        {"close the shift, printed", ChangeShift(false, true)},
    };
    // Steps run in order, so each one starts from the state the previous step left. The two
    // registers stay comparable only as long as every earlier step ended the same way in both.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Step);
        const TRecord window = InWindow(step.Run);
        EXPECT_EQ(window, InTool(step.Run));
    }
    // The refusals are the page's words.
    EXPECT_EQ(InWindow(ChangeShift(false, true)).Error, u"На ККТ нет открытой смены"_s);
    EXPECT_EQ(InTool(ChangeShift(false, true)).Error, u"На ККТ нет открытой смены"_s);
}

} // namespace

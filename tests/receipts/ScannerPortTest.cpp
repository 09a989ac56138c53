// The scanner on a real serial device: a pseudo-terminal pair stands in for
// the scanner's port.
#include "support/MainFormFixture.h"

#include "receipts/ui/CheckMarkCodeForm.h"
#include "receipts/ui/MarkingOperations.h"
#include "receipts/ui/ReceiptPage.h"
#include "receipts/ui/ScannerPort.h"
#include "settings/SettingKeys.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <random>

#include <pty.h>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int QuietMs = 30;
constexpr int ExtraMs = 200;

// A pseudo-terminal pair: the test writes as the scanner into the master,
// the program opens the slave.
class TPty
{
public:
    // openpty returns 0 on success and writes the slave's path into the zeroed buffer. On failure
    // both descriptors stay -1 and the name stays empty, which SetUp asserts against.
    TPty()
    {
        char name[256] = {};
        if (::openpty(&FMaster, &FSlave, name, nullptr, nullptr) == 0)
            FSlaveName = QString::fromLocal8Bit(name);
    }
    ~TPty()
    {
        if (FMaster >= 0)
            ::close(FMaster);
        if (FSlave >= 0)
            ::close(FSlave);
    }
    const QString &SlaveName() const { return FSlaveName; }
    // The whole array must go out in one write. ASSERT_EQ inside a void member returns from Send
    // alone on failure, and the test carries on after the failure is recorded.
    void Send(const QByteArray &bytes) const { ASSERT_EQ(::write(FMaster, bytes.constData(), bytes.size()), bytes.size()); }

private:
    int FMaster = -1;
    int FSlave = -1;
    QString FSlaveName;
};

class ScannerPortTest : public TMainFormTest
{
protected:
    // The pty is checked before NewForm, so a failed openpty stops the test instead of opening a
    // port with an empty name.
    void SetUp() override
    {
        TMainFormTest::SetUp();
        ASSERT_FALSE(Pty.SlaveName().isEmpty());
        NewForm();
    }

    // A port of its own with short burst times, codes collected.
    std::unique_ptr<TScannerPort> OpenTestPort()
    {
        auto port = std::make_unique<TScannerPort>(*Form, [this](const QString &code) { Codes.append(code); },
                                                   QuietMs, ExtraMs);
        QString error;
        // EXPECT rather than ASSERT: the port is returned even if opening fails, and the error
        // text from Open is printed with the failure.
        EXPECT_TRUE(port->Open({true, 1, Pty.SlaveName()}, error)) << error.toStdString();
        return port;
    }

    void EnableScanner(const QString &device)
    {
        Settings.Write(SettingKeys::ScannerEnabled, true);
        Settings.Write(SettingKeys::ScannerDevice, device);
    }

    TPty Pty;
    QStringList Codes;
};

TEST_F(ScannerPortTest, CodeWithCrLfArrivesOnceWithoutTheLineFeed)
{
    auto port = OpenTestPort();
    EXPECT_EQ(Panel(4), u"Сканер ШК:  "_s + Pty.SlaveName() + u" открыт"_s);
    Pty.Send("4600000000001\r\n");
    // The test waits for the burst to go idle as well as for a first code. That lets any second
    // code from the trailing line feed arrive before the list is compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Codes.isEmpty() && !port->Burst().Busy(); }, 2000));
    EXPECT_EQ(Codes, QStringList{u"4600000000001"_s});
}

TEST_F(ScannerPortTest, CodeWithoutTerminatorArrivesAfterTheExtraWaitWhileTheWindowRuns)
{
    auto port = OpenTestPort();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // The 5 ms ticker fires only while the event loop runs. At least 10 ticks over the 230 ms or
    // more of the burst show that the wait does not block it.
    ticker.start(5);
    QElapsedTimer elapsed;
    elapsed.start();
    Pty.Send("0104600000000000");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Codes.isEmpty(); }, 3000));
    EXPECT_GE(elapsed.elapsed(), QuietMs + ExtraMs);
    EXPECT_EQ(Codes, QStringList{u"0104600000000000"_s});
    // The event loop kept running throughout the burst.
    EXPECT_GE(ticks, 10);
}

TEST_F(ScannerPortTest, BytesArrivingDuringTheExtraWaitJoinTheCode)
{
    auto port = OpenTestPort();
    Pty.Send("0104");
    // Busy turns true once the first bytes are read, so the pause below starts inside the burst.
    EXPECT_TRUE(QTest::qWaitFor([&] { return port->Burst().Busy(); }, 1000));
    // 3 * 30 = 90 ms is past the quiet time but short of the 230 ms quiet-plus-extra wait. The
    // second write therefore lands in the extra wait and joins the first.
    QTest::qWait(QuietMs * 3);
    Pty.Send("6000\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Codes.isEmpty(); }, 3000));
    EXPECT_EQ(Codes, QStringList{u"01046000"_s});
}

TEST_F(ScannerPortTest, NulAnd0x80AreDroppedOtherBytesKeepTheirValues)
{
    auto port = OpenTestPort();
    // The explicit length keeps the embedded NUL, where the plain char-pointer constructor would
    // stop.
    Pty.Send(QByteArray("01\x00" "04\x80" "6\x1D" "93\xE9\r", 11));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Codes.isEmpty(); }, 2000));
    // Each kept byte becomes the character of the same value: 0x1D stays a group separator and
    // 0xE9 becomes U+00E9.
    EXPECT_EQ(Codes, QStringList{u"01046\x1D" "93"_s + QChar(0xE9)});
}

TEST_F(ScannerPortTest, TwoCodesInOneBurstReachTheMarkingDialogWhichKeepsTheSecond)
{
    EnableScanner(Pty.SlaveName());
    auto *page = PageOf<TReceiptPage>(ptReceipt);
    // SettingsChanged makes the receipt page open its own port on the pty slave named in the
    // settings.
    page->SettingsChanged();
    ASSERT_TRUE(page->ScannerPort().IsOpen());
    TCheckMarkCodeForm &form = page->Marking().CheckMarkCodeForm();
    form.Prepare();
    form.show();
    // Two codes, each ended by CR LF, arrive in one write and so form one burst. The dialog is
    // expected to end up holding the second alone.
    Pty.Send("0104600000000000215ABC\x1D" "91EE10\x1D" "92xyz\r\n0104600000000001\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.MarkCodeMemo()->toPlainText().isEmpty() &&
                                             !page->ScannerPort().Burst().Busy(); }, 2000));
    EXPECT_EQ(form.MarkCodeMemo()->toPlainText(), u"0104600000000001"_s);

    // One code with two group separators, shown with two markers.
    Pty.Send("0104600000000000215ABC\x1D" "91EE10\x1D" "92xyz\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.MarkCodeMemo()->toPlainText().contains(u"92xyz"_s); }, 2000));
    EXPECT_EQ(form.MarkCodeMemo()->toPlainText(), u"0104600000000000215ABC<0x1D>91EE10<0x1D>92xyz"_s);
    form.hide();

    // No dialog on the screen: the code is lost.
    Pty.Send("4600000000001\r");
    // Waiting for busy and then idle makes sure the burst was handled while the dialog was hidden,
    // before it is shown again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->ScannerPort().Burst().Busy(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->ScannerPort().Burst().Busy(); }, 2000));
    form.show();
    EXPECT_EQ(form.MarkCodeMemo()->toPlainText(), u"0104600000000000215ABC<0x1D>91EE10<0x1D>92xyz"_s);
    form.hide();
}

// A flooded port: ten megabytes in one read make one code at most (the last,
// which is what would remain), never one per line, and nothing but a
// bounded tail is kept.
TEST_F(ScannerPortTest, AFloodedPortDeliversOnlyTheLastCodeOfItsBurst)
{
    TScannerBurst burst([this](const QString &code) { Codes.append(code); }, QuietMs, ExtraMs);
    // The fixed seed 7 makes the flood identical on each run. Random bytes include carriage
    // returns, so the flood holds many would-be lines.
    QByteArray flood(10 * 1024 * 1024, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char &byte : flood)
        byte = char(random() % 256);
    // Feed takes the bytes directly with no port, so the whole flood and the trailing code come in
    // as a single read.
    burst.Feed(flood + "\r0104600000000001\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !burst.Busy(); }, 5000));
    EXPECT_EQ(Codes, QStringList{u"0104600000000001"_s});

    burst.Feed(QByteArray(10 * 1024 * 1024, '\r'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !burst.Busy(); }, 5000));
    EXPECT_EQ(Codes.size(), 1) << "carriage returns alone make no code";
}

TEST_F(ScannerPortTest, SwitchedOffScannerLeavesThePortClosedSilently)
{
    auto *page = PageOf<TReceiptPage>(ptReceipt);
    page->SettingsChanged();
    // There is no EnableScanner call here, so the port stays closed, panel 4 shows the off text
    // and no message box is raised.
    EXPECT_FALSE(page->ScannerPort().IsOpen());
    EXPECT_EQ(Panel(4), u"СШК: откл"_s);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(ScannerPortTest, MissingDeviceShowsTheErrorWithTheSystemCode)
{
    // The path lies in the fixture's directory and is never created, so opening fails with ENOENT,
    // whose number the message is expected to carry.
    const QString device = Dir.filePath(u"no-such-tty"_s);
    EnableScanner(device);
    auto *page = PageOf<TReceiptPage>(ptReceipt);
    page->SettingsChanged();
    EXPECT_FALSE(page->ScannerPort().IsOpen());
    EXPECT_EQ(Panel(4), u"Сканер ШК:  "_s + device + u" ошибка"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Информация"_s);
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Не удается открыть порт "_s + device +
                                                    u" сканера ШК\r\n\r\nError accessing specified device (Error: "_s +
                                                    QString::number(ENOENT) + u") "_s))
        << Dialogs.Messages[0].Text.toStdString();

    // A plain file is no serial device.
    Settings.Write(SettingKeys::ScannerDevice, Settings.FileName());
    // The settings file exists but is a regular file. Reopening on it fails differently, and the
    // newest message is expected to end with the -1 handle error.
    page->SettingsChanged();
    EXPECT_TRUE(Dialogs.Messages.last().Text.endsWith(u"Invalid device handle, access denied (Error: -1) "_s))
        << Dialogs.Messages.last().Text.toStdString();
}

} // namespace

/*
 * Checks how service operations on the register (closing the fiscal drive, setting the clock,
 * writing a firmware image, updating firmware) are judged as done, not done or unknown, and what
 * line the user is shown. The first test hands before and after values straight to the verdict
 * builders. The probe tests build a TOutcomeProbe from the state before the command and replay
 * canned JSON answers through ProbeReading, in the order the probe reads them. The last test calls
 * TFirmwareUpdate::Verdict on pairs of versions.
 */
#include "service/ServiceOutcome.h"
#include "service/FirmwareUpdate.h"
#include "session/ClockOutcome.h"

#include "support/OutcomeCases.h"
#include "support/OutcomeReadings.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ServiceOutcomeTest, DriveClockAndFirmwareImage)
{
    // The drive as it was before the close command: fiscal mode, last document 1287.
    TFNInfo fiscal;
    fiscal.Status = fsFiscalMode;
    fiscal.LastDoc_Num = 1287;
    // The drive after a close that took effect: post-fiscal mode and one document more (1288), the
    // number the success line quotes.
    TFNInfo postFiscal;
    postFiscal.Status = fsPostFiscalMode;
    postFiscal.LastDoc_Num = 1288;
    const QDateTime sent(QDate(2030, 5, 6), QTime(7, 8, 9));
    const QDateTime kept(QDate(2027, 8, 10), QTime(7, 8, 9));

    // ClockSet takes the time sent, the register's own time before sending, the seconds elapsed
    // and the time read back. A reading one second off sent+20 s still counts as set. A reading at
    // kept+20 s counts as not set. Three days off both counts as unknown, and then no line is
    // expected.
    const TOutcomeCase cases[] = {
        {"drive closed", TServiceOutcome::FnClosed(fiscal, postFiscal), okDone, u"ФН закрыт: ФД № 1288"_s},
        {"drive still fiscal", TServiceOutcome::FnClosed(fiscal, fiscal), okNotDone,
         u"ФН не закрыт: он остаётся в фискальном режиме"_s},
        {"drive state unknown", TServiceOutcome::FnClosed(fiscal, {}), okUnknown, {}},
        // Sent at 07:08:09, read 20 s later: the clock went on from the time sent.
        {"clock set", TClockOutcome::ClockSet(sent, kept, 20, sent.addSecs(21)), okDone,
         u"Дата/время установлены: в ККТ 06.05.2030 07:08:30"_s},
        {"clock kept", TClockOutcome::ClockSet(sent, kept, 20, kept.addSecs(20)), okNotDone,
         u"Дата/время не установлены: в ККТ 10.08.2027 07:08:29"_s},
        {"clock neither", TClockOutcome::ClockSet(sent, kept, 20, kept.addDays(3)), okUnknown, {}},
        {"image whole", TServiceOutcome::FirmwareWritten(true, true), okDone,
         u"Файл прошивки записан в ККТ полностью, но обновление ПО не запускалось"_s},
        {"another image", TServiceOutcome::FirmwareWritten(true, false), okNotDone,
         u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s},
        {"no image", TServiceOutcome::FirmwareWritten(false, false), okNotDone,
         u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s},
    };
    ExpectOutcomes(cases);
}

// The state before the command, as a probe is built from it; SameKkt is the number a reading must
// repeat, so a reading with OtherKkt is another register.
TStatusInfo FiscalBefore()
{
    TStatusInfo status;
    status.KktNum = SameKkt;
    status.DateTime = TDateTime::FromQDateTime(QDateTime(QDate(2027, 8, 10), QTime(7, 8, 9)));
    status.FNInfo.Status = fsFiscalMode;
    status.FNInfo.LastDoc_Num = 1287;
    return status;
}

// The drive's state as the register numbers it (its firmware is new).
QByteArray DriveStatus(int state, int lastDoc, const char *kkt = nullptr)
{
    // StatusAnswer builds a status reply and lets the lambda alter it. kktNum is replaced only
    // when kkt is given, so by default the reply comes from the same register.
    return StatusAnswer([=](TJsonValue &s) {
        Member(s, "fnInfo.status") = state;
        Member(s, "fnInfo.lastDoc.num") = lastDoc;
        if (kkt)
            s["kktNum"] = kkt;
    });
}

// A minimal clock reply carrying only a result and the register's time as text.
QByteArray ClockAnswer(const char *time)
{
    return R"({"result":0,"dateTime":")" + QByteArray(time) + R"("})";
}

// Four kinds of reading after a lost answer: another register at the
// address, the same one moved as the command moves it, the same one moved
// otherwise, an answer without a member the judge relies on.
TEST(ServiceOutcomeTest, DriveAndClockProbesBelieveOnlyTheSameRegisterMovedByTheCommand)
{
    // The numeric code the register puts in fnInfo.status for the post-fiscal state.
    constexpr int PostFiscal = 2;
    const TOutcomeProbe closeFn = TServiceOutcome::CloseFnProbe(FiscalBefore());
    const QDateTime sent(QDate(2030, 5, 6), QTime(7, 8, 9));
    // The time source returns sent itself, so no time passes between sending and reading. 07:08:10
    // is one second past sent and counts as set; 2027-08-10 07:08:15 is six seconds past the
    // register's old time and counts as not set.
    const TOutcomeProbe clock = TClockOutcome::ClockProbe(FiscalBefore(), sent, [sent] { return sent; });
    // A post-fiscal drive whose last document is still 1287 moved in a way the close command does
    // not move it, so it is judged neither way.
    const TReadingCase cases[] = {
        {"drive: another register", ProbeReading(closeFn, {DriveStatus(PostFiscal, 1288, OtherKkt)}), okUnknown,
         OtherRegister},
        {"drive: done", ProbeReading(closeFn, {DriveStatus(PostFiscal, 1288)}), okDone, u"ФН закрыт: ФД № 1288"_s},
        {"drive: closed without its report", ProbeReading(closeFn, {DriveStatus(PostFiscal, 1287)}), okUnknown,
         NeitherWay},
        {"drive: null state",
         ProbeReading(closeFn, {StatusAnswer([](TJsonValue &s) { Member(s, "fnInfo.status") = nullptr; })}),
         okUnknown, Lacks("fnInfo.status")},
        {"drive: no firmware date, so no way to read the state",
         ProbeReading(closeFn, {StatusAnswer([](TJsonValue &s) { s.erase("programDate"); })}), okUnknown,
         Lacks("programDate")},
        {"clock: another register",
         ProbeReading(clock, {StatusAnswer([](TJsonValue &s) { s["kktNum"] = OtherKkt; }),
                              ClockAnswer("2030-05-06T07:08:10")}),
         okUnknown, OtherRegister},
        {"clock: done", ProbeReading(clock, {StatusAnswer(), ClockAnswer("2030-05-06T07:08:10")}), okDone,
         u"Дата/время установлены: в ККТ 06.05.2030 07:08:10"_s},
        {"clock: its own time", ProbeReading(clock, {StatusAnswer(), ClockAnswer("2027-08-10T07:08:15")}), okNotDone,
         u"Дата/время не установлены"_s},
        {"clock: some other time", ProbeReading(clock, {StatusAnswer(), ClockAnswer("2029-01-01T00:00:00")}),
         okUnknown, NeitherWay},
        {"clock: no time", ProbeReading(clock, {StatusAnswer(), R"({"result":0})"}), okUnknown, Lacks("dateTime")},
    };
    ExpectReadings(cases);
}

// A folder listing with one file entry of the given size under the image's name; the probe
// compares this size before reading the contents.
QByteArray FolderAnswer(qint64 size)
{
    return R"({"result":0,"Data":[{"Type":"file","Size":)" + QByteArray::number(size)
           + R"(,"Name":"740RU300.bin"}]})";
}

// File contents travel base64-encoded in Data, as the register's file read returns them.
QByteArray FileAnswer(const QByteArray &bytes)
{
    return R"({"result":0,"Data":")" + bytes.toBase64() + R"("})";
}

// An image is written when its bytes read back are the image's; an earlier
// image of the same name and size is not it.
TEST(ServiceOutcomeTest, FirmwareProbeComparesTheBytesReadBack)
{
    // Same size as the image, different bytes: a listing alone could not tell the two apart.
    const QByteArray image(1000, '\x5A');
    const QByteArray earlier(1000, '\x4B');
    const TOutcomeProbe probe = TServiceOutcome::FirmwareProbe(SameKkt, u"/ext/bin/740RU300.bin"_s, image);
    const QString written = u"Файл прошивки записан в ККТ полностью"_s;
    const QString notWritten = u"Файл прошивки не записан в ККТ: ПО не обновлялось"_s;
    // Answers are given in the order the probe asks: status, folder listing, file contents. When
    // the listing has no such file, no contents answer is needed.
    const TReadingCase cases[] = {
        {"another register",
         ProbeReading(probe, {StatusAnswer([](TJsonValue &s) { s["kktNum"] = OtherKkt; }), FolderAnswer(1000),
                              FileAnswer(image)}),
         okUnknown, OtherRegister},
        {"done", ProbeReading(probe, {StatusAnswer(), FolderAnswer(1000), FileAnswer(image)}), okDone, written},
        {"an earlier image of the same size",
         ProbeReading(probe, {StatusAnswer(), FolderAnswer(1000), FileAnswer(earlier)}), okNotDone, notWritten},
        {"the image cut short",
         ProbeReading(probe, {StatusAnswer(), FolderAnswer(500), FileAnswer(image.left(500))}), okNotDone,
         notWritten},
        {"no image", ProbeReading(probe, {StatusAnswer(), R"({"result":0,"Data":[]})"}), okNotDone, notWritten},
        {"a list without entries", ProbeReading(probe, {StatusAnswer(), R"({"result":0})"}), okUnknown, Lacks("Data")},
        {"a file without contents", ProbeReading(probe, {StatusAnswer(), FolderAnswer(1000), R"({"result":0})"}),
         okUnknown, Lacks("Data")},
    };
    ExpectReadings(cases);
}

TFirmwareUpdate::TVersion Version(const QString &kktNum, const QString &version)
{
    // ProgramDate is left empty because Verdict here is judged only by factory number and version.
    return {.KktNum = kktNum, .ProgramVer = version, .ProgramDate = {}};
}

// The update took only when the same register now reports another version.
TEST(ServiceOutcomeTest, AnUpdateIsDoneOnlyWhenTheVersionChanged)
{
    const TFirmwareUpdate::TVersion before = Version(SameKkt, u"4.3.126"_s);
    const struct
    {
        const char *Case;
        TFirmwareUpdate::TVersion After;
        TOutcomeKind Kind;
        QString Says;
    } cases[] = {
        {"another version", Version(SameKkt, u"4.3.127"_s), okDone, {}},
        {"the same version", Version(SameKkt, u"4.3.126"_s), okNotDone,
         u"ПО ККТ не обновлено: ККТ по-прежнему работает с прежней версией ПО 4.3.126"_s},
        {"another register", Version(QString::fromLatin1(OtherKkt), u"4.3.127"_s), okUnknown,
         u"по адресу ККТ отвечает другая ККТ"_s},
        {"no version", Version(SameKkt, {}), okUnknown, u"ККТ не сообщила версию ПО"_s},
        {"no factory number", Version({}, u"4.3.127"_s), okUnknown, u"ККТ не сообщила свой заводской номер"_s},
    };
    // For the done case Says is empty, and QString::contains on an empty string is true, so any
    // line is accepted.
    for (const auto &c : cases) {
        const TOutcome verdict = TFirmwareUpdate::Verdict(before, c.After);
        EXPECT_EQ(verdict.Kind, c.Kind) << c.Case;
        EXPECT_TRUE(verdict.Line.contains(c.Says)) << c.Case << ": " << verdict.Line.toStdString();
    }
}

} // namespace

/*
 * Checks ApplyFactoryIdentity on a fresh TRegisterState. A valid register number and an optional
 * MAC must appear in the state's identity and in the system configuration file, read back with
 * TRegisterFiles::ReadSysCfg. Malformed input must return false with an error text and leave the
 * number as it was.
 */
#include "emulator/FactoryIdentity.h"
#include "emulator/RegisterFiles.h"
#include "emulator/RegisterState.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(FactoryIdentityTest, TheChosenNumberAndMacAreReportedAndWrittenToTheSystemFile)
{
    const struct
    {
        QString KktNum;
        QString Mac;
        QString ReportedMac;
    } cases[] = {
        {u"07400000000042"_s, QString(), u"70:B3:D5:5F:10:2A"_s}, // derived from the number (its low 24 bits)
        {u"07400000000043"_s, u"70:b3:d5:aa:bb:cc"_s, u"70:B3:D5:AA:BB:CC"_s},
    };
    for (const auto &c : cases) {
        TRegisterState state;
        QString error;
        ASSERT_TRUE(ApplyFactoryIdentity(state, c.KktNum, c.Mac, error)) << error.toStdString();
        EXPECT_EQ(state.Identity.KktNum, c.KktNum);
        EXPECT_EQ(state.Identity.Mac, c.ReportedMac);
        QString mac;
        QString kktNum;
        ASSERT_TRUE(TRegisterFiles::ReadSysCfg(*state.Files.Read(TRegisterFiles::SysCfgPath()), mac, kktNum));
        EXPECT_EQ(kktNum, c.KktNum);
        // The file is compared upper-cased, so the case it stores the MAC in does not matter,
        // while the identity must hold the upper-case form.
        EXPECT_EQ(mac.toUpper(), c.ReportedMac);
    }
}

TEST(FactoryIdentityTest, BadNumbersAndMacsAreRefusedAndChangeNothing)
{
    // Rows: an empty number, one with a letter, one of 17 digits, a MAC of five octets, and a MAC
    // separated by dashes.
    const QString bad[][2] = {{u""_s, u""_s}, {u"07400A"_s, u""_s}, {u"12345678901234567"_s, u""_s},
                              {u"0740"_s, u"70:B3:D5:00:00"_s}, {u"0740"_s, u"70-B3-D5-00-00-01"_s}};
    for (const auto &args : bad) {
        TRegisterState state;
        const QString before = state.Identity.KktNum;
        QString error;
        EXPECT_FALSE(ApplyFactoryIdentity(state, args[0], args[1], error)) << args[0].toStdString();
        EXPECT_FALSE(error.isEmpty());
        // The unchanged state is checked through KktNum only.
        EXPECT_EQ(state.Identity.KktNum, before);
    }
}

} // namespace

#include "service/SysCfgCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(SysCfgCheckTest, CheckValueIsTheDigestInTheRegistersWordOrder)
{
    // MD5("70B3D51B714E07400012345678") = ac50e345 d3cbd86f 08d81fd0 a40a28ad;
    // each 4-byte group is written from its last byte.
    EXPECT_EQ(TSysCfgCheck::CalcSysCfgMd5(QStringLiteral("70:B3:D5:1B:71:4E"), QStringLiteral("07400012345678")),
              QStringLiteral("45e350ac6fd8cbd3d01fd808ad280aa4"));
    // The colons do not count, the case of the MAC does.
    EXPECT_EQ(TSysCfgCheck::CalcSysCfgMd5(QStringLiteral("70B3D51B714E"), QStringLiteral("07400012345678")),
              QStringLiteral("45e350ac6fd8cbd3d01fd808ad280aa4"));
    EXPECT_NE(TSysCfgCheck::CalcSysCfgMd5(QStringLiteral("70:b3:d5:1b:71:4e"), QStringLiteral("07400012345678")),
              QStringLiteral("45e350ac6fd8cbd3d01fd808ad280aa4"));
}

TEST(SysCfgCheckTest, FileHasFiveLinesEndedByCrLf)
{
    EXPECT_EQ(TSysCfgCheck::SysCfgText(QStringLiteral("70:B3:D5:1B:71:4E"), QStringLiteral("07400012345678")),
              QByteArray("{\r\n\"mac\":\"70:B3:D5:1B:71:4E\",\r\n\"num\":\"07400012345678\",\r\n"
                         "\"md5\":\"45e350ac6fd8cbd3d01fd808ad280aa4\"\r\n}\r\n"));
}

} // namespace

#include "settings/ServiceFiles.h"

#include "settings/Settings.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Section = u"Files"_s;

} // namespace

TServiceFiles TServiceFiles::Read(const TSettings &settings, const QString &programDir, bool factoryMode)
{
    const auto shipped = [&](const QString &name) { return factoryMode ? programDir + name : QString(); };
    return {settings.ReadString(Section, u"FwUpdateFilename"_s, QString()),
            settings.ReadString(Section, u"FwWiFiUpdateFilename1"_s, shipped(u"8266WFB1.bin"_s)),
            settings.ReadString(Section, u"FwWiFiUpdateFilename2"_s, shipped(u"8266WFB2.bin"_s)),
            settings.ReadString(Section, u"LogoFilename"_s, shipped(u"ilogo.bmp"_s))};
}

void TServiceFiles::Write(TSettingsBatch &batch) const
{
    batch.WriteString(Section, u"FwUpdateFilename"_s, FwUpdateFilename);
    batch.WriteString(Section, u"FwWiFiUpdateFilename1"_s, FwWiFiUpdateFilename1);
    batch.WriteString(Section, u"FwWiFiUpdateFilename2"_s, FwWiFiUpdateFilename2);
    batch.WriteString(Section, u"LogoFilename"_s, LogoFilename);
}

/*
 * Reads and writes the four service-page paths of the "Files" section, reading through the
 * settings and writing through a batch.
 */
#include "settings/ServiceFiles.h"

#include "settings/Settings.h"

using namespace Qt::Literals::StringLiterals;

TServiceFiles TServiceFiles::Read(const TSettings &settings, const QString &programDir, bool factoryMode)
{
    // Outside factory mode the defaults are empty; in it, programDir "/opt/app/" gives
    // "/opt/app/ilogo.bmp".
    const auto shipped = [&](const QString &name) { return factoryMode ? programDir + name : QString(); };
    // The main firmware path has no shipped default: it is the stored value or empty.
    return {settings.ReadString(Section, FwUpdateKey, QString()),
            settings.ReadString(Section, FwWiFiUpdate1Key, shipped(u"8266WFB1.bin"_s)),
            settings.ReadString(Section, FwWiFiUpdate2Key, shipped(u"8266WFB2.bin"_s)),
            settings.ReadString(Section, LogoKey, shipped(u"ilogo.bmp"_s))};
}

void TServiceFiles::Write(TSettingsBatch &batch) const
{
    // Values are stored as they are, empty ones included, in the order they are read.
    batch.WriteString(Section, FwUpdateKey, FwUpdateFilename);
    batch.WriteString(Section, FwWiFiUpdate1Key, FwWiFiUpdateFilename1);
    batch.WriteString(Section, FwWiFiUpdate2Key, FwWiFiUpdateFilename2);
    batch.WriteString(Section, LogoKey, LogoFilename);
}

#pragma once

#include <QString>

class TSettings;
class TSettingsBatch;

// The four file paths of the service page, kept in the section "Files":
// read when another register becomes current, written at window close.
struct TServiceFiles
{
    QString FwUpdateFilename;
    QString FwWiFiUpdateFilename1;
    QString FwWiFiUpdateFilename2;
    QString LogoFilename;

    // In factory mode the Wi-Fi firmware and the logo default to the files
    // shipped in the program directory (given with a trailing separator).
    static TServiceFiles Read(const TSettings &settings, const QString &programDir, bool factoryMode);
    void Write(TSettingsBatch &batch) const;
};

#pragma once

#include <QString>

class TSettings;
class TSettingsBatch;

// The four file paths of the service page, kept in the section "Files":
// read when another register becomes current, written at window close.
struct TServiceFiles
{
    static inline const QString Section = QStringLiteral("Files");
    static inline const QString FwUpdateKey = QStringLiteral("FwUpdateFilename");
    static inline const QString FwWiFiUpdate1Key = QStringLiteral("FwWiFiUpdateFilename1");
    static inline const QString FwWiFiUpdate2Key = QStringLiteral("FwWiFiUpdateFilename2");
    static inline const QString LogoKey = QStringLiteral("LogoFilename");

    QString FwUpdateFilename;
    QString FwWiFiUpdateFilename1;
    QString FwWiFiUpdateFilename2;
    QString LogoFilename;

    // In factory mode the Wi-Fi firmware and the logo default to the files
    // shipped in the program directory (given with a trailing separator).
    static TServiceFiles Read(const TSettings &settings, const QString &programDir, bool factoryMode);
    void Write(TSettingsBatch &batch) const;
};

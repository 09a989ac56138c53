#pragma once

#include "common/IniFile.h"
#include "settings/SettingKeys.h"

#include <QString>

#include <memory>

class QLockFile;
class TSecretProtector;

// The program's settings file. Nothing is cached: every read loads the file,
// every write loads it, changes it and replaces it atomically (a crash never
// leaves a truncated file). Reads never fail: an unreadable file, a missing
// key or a malformed number gives the default. Writes return false with
// ErrorText. A file whose owner has made it read-only is never replaced.
//
// Passwords go through ReadSecret/WriteSecret: stored protected, handed out
// plain. A password an older file holds in clear is accepted and stored
// protected right away; one that does not open (altered, another user's)
// reads as empty.
class TSettings
{
public:
    TSettings(QString fileName, std::shared_ptr<TSecretProtector> protector);

    const QString &FileName() const { return FFileName; }
    // Why the last write failed.
    const QString &ErrorText() const { return FErrorText; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    QString ReadSecret(const QString &section, const QString &key, const QString &defaultValue);
    // The same from the file as loaded once for many reads (Load).
    QString ReadSecret(const TIniFile &loaded, const QString &section, const QString &key,
                       const QString &defaultValue);
    // The file as it is now; an unreadable file reads as empty.
    TIniFile Load() const;

    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);
    bool WriteSecret(const QString &section, const QString &key, const QString &value);
    bool EraseSection(const QString &section);

    QString Read(const TTextKey &key) const { return ReadString(key.Section, key.Key, key.Default); }
    int Read(const TIntKey &key) const { return ReadInteger(key.Section, key.Key, key.Default); }
    bool Read(const TBoolKey &key) const { return ReadBool(key.Section, key.Key, key.Default); }
    QString ReadSecret(const TTextKey &key) { return ReadSecret(key.Section, key.Key, key.Default); }
    bool Write(const TTextKey &key, const QString &value) { return WriteString(key.Section, key.Key, value); }
    bool Write(const TIntKey &key, int value) { return WriteInteger(key.Section, key.Key, value); }
    bool Write(const TBoolKey &key, bool value) { return WriteBool(key.Section, key.Key, value); }

private:
    friend class TSettingsBatch;

    QString FFileName;
    std::shared_ptr<TSecretProtector> FProtector;
    QString FErrorText;
};

// Several writes saved as one atomic replace of the file: either all of them
// reach the file or none does. From its start to its end a batch holds a
// lock file beside the settings file, so two copies of the program sharing
// one folder never load, change and replace the file at once: each change
// is made on the file as the other left it.
class TSettingsBatch
{
public:
    // How long a batch waits for another copy's batch to end.
    static constexpr int LockWaitMs = 5000;

    explicit TSettingsBatch(TSettings &settings);
    ~TSettingsBatch();
    TSettingsBatch(const TSettingsBatch &) = delete;
    TSettingsBatch &operator=(const TSettingsBatch &) = delete;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteSecret(const QString &section, const QString &key, const QString &value);
    void EraseSection(const QString &section);

    // False with the settings' ErrorText when nothing was saved.
    bool Commit();

private:
    void Fail(const QString &text);

    TSettings &FSettings;
    std::unique_ptr<QLockFile> FLock;
    TIniFile FIni;
    QString FErrorText;
};

#include "settings/Settings.h"

#include "settings/SecretProtector.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

// A write killed between creating its temporary file ("NAME.XXXXXX", as
// QSaveFile names it) and renaming it leaves that file behind. One older than
// a minute belongs to no write in progress.
void RemoveStrayTemporaryFiles(const QString &fileName)
{
    const QFileInfo settings(fileName);
    const QString pattern = settings.fileName() + QStringLiteral(".??????");
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList strays = settings.dir().entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &stray : strays)
        if (stray.lastModified().toUTC() < before)
            QFile::remove(stray.filePath());
}

} // namespace

TSettings::TSettings(QString fileName, std::shared_ptr<TSecretProtector> protector)
    : FFileName(std::move(fileName)), FProtector(std::move(protector))
{
    if (!FFileName.isEmpty())
        RemoveStrayTemporaryFiles(FFileName);
}

TIniFile TSettings::Load() const
{
    TIniFile ini(FFileName);
    ini.Load(); // an unreadable file reads as empty: every key gives its default
    return ini;
}

QString TSettings::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return Load().ReadString(section, key, defaultValue);
}

int TSettings::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return Load().ReadInteger(section, key, defaultValue);
}

bool TSettings::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return Load().ReadBool(section, key, defaultValue);
}

QString TSettings::ReadSecret(const QString &section, const QString &key, const QString &defaultValue)
{
    return ReadSecret(Load(), section, key, defaultValue);
}

QString TSettings::ReadSecret(const TIniFile &ini, const QString &section, const QString &key,
                              const QString &defaultValue)
{
    if (!ini.ValueExists(section, key))
        return defaultValue;
    const QString stored = ini.ReadString(section, key, QString());
    if (TSecretProtector::IsProtectedText(stored))
        return FProtector->Unprotect(stored, key).value_or(QString());
    // Kept in clear by an older file or typed in by hand: protect it now.
    // Reading reports nothing, so a failure here only leaves it for next time.
    const QString errorText = FErrorText;
    WriteSecret(section, key, stored);
    FErrorText = errorText;
    return stored;
}

bool TSettings::WriteString(const QString &section, const QString &key, const QString &value)
{
    TSettingsBatch batch(*this);
    batch.WriteString(section, key, value);
    return batch.Commit();
}

bool TSettings::WriteInteger(const QString &section, const QString &key, int value)
{
    TSettingsBatch batch(*this);
    batch.WriteInteger(section, key, value);
    return batch.Commit();
}

bool TSettings::WriteBool(const QString &section, const QString &key, bool value)
{
    TSettingsBatch batch(*this);
    batch.WriteBool(section, key, value);
    return batch.Commit();
}

bool TSettings::WriteSecret(const QString &section, const QString &key, const QString &value)
{
    TSettingsBatch batch(*this);
    batch.WriteSecret(section, key, value);
    return batch.Commit();
}

bool TSettings::EraseSection(const QString &section)
{
    TSettingsBatch batch(*this);
    batch.EraseSection(section);
    return batch.Commit();
}

TSettingsBatch::TSettingsBatch(TSettings &settings)
    : FSettings(settings), FLock(std::make_unique<QLockFile>(settings.FileName() + QStringLiteral(".lock"))),
      FIni(settings.FileName())
{
    // Only another copy's batch blocks; a folder where no lock can be made
    // cannot take the file either, and saving says why.
    if (!FLock->tryLock(LockWaitMs) && FLock->error() == QLockFile::LockFailedError)
        Fail(QStringLiteral("Файл настроек занят другой копией программы: ") + settings.FileName());
    // A file that cannot be read must not be replaced by what little we know.
    else if (!FIni.Load())
        Fail(FIni.ErrorText());
}

TSettingsBatch::~TSettingsBatch() = default;

void TSettingsBatch::Fail(const QString &text)
{
    if (FErrorText.isEmpty())
        FErrorText = text;
}

void TSettingsBatch::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (!FIni.WriteString(section, key, value))
        Fail(QStringLiteral("Недопустимое имя параметра: [%1] %2").arg(section, key));
}

void TSettingsBatch::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TSettingsBatch::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsBatch::WriteSecret(const QString &section, const QString &key, const QString &value)
{
    const std::optional<QString> stored = FSettings.FProtector->Protect(value, key);
    if (stored)
        WriteString(section, key, *stored);
    else
        Fail(FSettings.FProtector->ErrorText());
}

void TSettingsBatch::EraseSection(const QString &section)
{
    FIni.EraseSection(section);
}

bool TSettingsBatch::Commit()
{
    if (FErrorText.isEmpty()) {
        // The owner's read-only mark holds for every user: the rename that
        // replaces the file would otherwise ignore it.
        const QFileInfo info(FIni.FileName());
        const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (info.exists() && !(info.permissions() & writeBits))
            Fail(QStringLiteral("Файл доступен только для чтения: ") + FIni.FileName());
        else if (!FIni.Save())
            Fail(FIni.ErrorText());
    }
    FSettings.FErrorText = FErrorText;
    return FErrorText.isEmpty();
}

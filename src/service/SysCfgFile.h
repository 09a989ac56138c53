#pragma once

#include <QByteArray>
#include <QString>

// The local "sys.cfg" of one factory-number or MAC write: built on the
// computer, read back for the upload, and deleted when the write ends,
// whatever its outcome.
class TSysCfgFile
{
public:
    explicit TSysCfgFile(QString path);
    ~TSysCfgFile();
    TSysCfgFile(const TSysCfgFile &) = delete;
    TSysCfgFile &operator=(const TSysCfgFile &) = delete;

    // Writes the file (an old one is deleted first) and reads it back.
    // Empty on success; otherwise the reason to show.
    QString Build(const QString &mac, const QString &kktNum);
    const QByteArray &Data() const { return FData; }

    // Where the register keeps it.
    static QString TargetPath();

private:
    QString FPath;
    QByteArray FData;
};

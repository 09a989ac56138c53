#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct TRegisterFile
{
    QString Path;       // as it was written
    QByteArray Data;
};

struct TFolderEntry
{
    QString Type;       // "file" or "dir"
    qint64 Size = 0;
    QString Name;
};

// The register's two volumes: "/ext" with what lies under it, and the base
// volume (flash) with everything else.
enum class TVolume { Base, Ext };

// The register's own file system: a fixed tree of folders ("/ext/doc",
// "/ext/bin", "/base/cfg", "/base/pic", "/base/sys" and their parents) that
// holds files. Names are compared without regard to case, as on the
// register's FAT volumes, and keep the case they were written with. A path
// may end with "/" when it names a folder.
class TRegisterFileSystem
{
public:
    static const QList<QString> &Folders();
    // "/ext/doc/os.pr" -> "/ext/doc"; "/ext/doc/" -> "/ext/doc".
    static QString FolderOf(const QString &path);
    static QString NameOf(const QString &path);
    static TVolume VolumeOf(const QString &path);
    // Space a file takes: whole KiB, as the register reports its volumes.
    static qint64 KiB(qint64 bytes) { return (bytes + 1023) / 1024; }

    bool FolderExists(const QString &folder) const;
    // Sub-folders first, then the files, by name.
    QList<TFolderEntry> List(const QString &folder) const;
    const QByteArray *Read(const QString &path) const;
    // The folder must exist (FolderExists); an existing file is replaced
    // and keeps its name as written now.
    void Write(const QString &path, const QByteArray &data);
    bool Remove(const QString &path);
    // The KiB the files of the volume take.
    qint64 UsedKiB(TVolume volume) const;

    const QMap<QString, TRegisterFile> &Files() const { return FFiles; }
    void Clear() { FFiles.clear(); }

private:
    static QString Key(const QString &path);
    static TVolume VolumeOfKey(const QString &key);

    QMap<QString, TRegisterFile> FFiles; // by lower-case path
};

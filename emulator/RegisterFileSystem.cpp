/*
 * Keeps register files in a map keyed by normalised path and answers folder questions from a fixed
 * folder list. Key trims trailing slashes and lower-cases the path, so lookups ignore case and a
 * trailing slash, while each entry keeps the path as last written for listing. Files under "/ext"
 * count toward the Ext volume and everything else toward Base.
 */
#include "emulator/RegisterFileSystem.h"

namespace {

// Strips trailing slashes but keeps a lone "/": "/base/cfg//" becomes "/base/cfg", and "/" stays
// as it is.
QString Trimmed(const QString &path)
{
    QString result = path;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

} // namespace

const QList<QString> &TRegisterFileSystem::Folders()
{
    // Written in lower case so Key output compares with them directly.
    static const QList<QString> folders = {
        QStringLiteral("/"),         QStringLiteral("/base"),     QStringLiteral("/ext"),
        QStringLiteral("/base/cfg"), QStringLiteral("/base/pic"), QStringLiteral("/base/sys"),
        QStringLiteral("/ext/bin"),  QStringLiteral("/ext/doc"),
    };
    return folders;
}

QString TRegisterFileSystem::FolderOf(const QString &path)
{
    const QString trimmed = Trimmed(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // "/base/cfg" gives "/base", "/base" gives "/" because the slash is at index 0, and a path
    // without a slash gives an empty string.
    return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

QString TRegisterFileSystem::NameOf(const QString &path)
{
    const QString trimmed = Trimmed(path);
    // Without a slash, lastIndexOf returns -1, so the whole text is the name.
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

TVolume TRegisterFileSystem::VolumeOf(const QString &path)
{
    return VolumeOfKey(Key(path));
}

TVolume TRegisterFileSystem::VolumeOfKey(const QString &key)
{
    // "/extra" counts as Base, because the prefix test needs the slash after "ext".
    return key == QLatin1String("/ext") || key.startsWith(QLatin1String("/ext/")) ? TVolume::Ext : TVolume::Base;
}

qint64 TRegisterFileSystem::UsedKiB(TVolume volume) const
{
    // Asked on every status poll: the keys are already in the compared form.
    qint64 used = 0;
    for (auto it = FFiles.cbegin(); it != FFiles.cend(); ++it)
        if (VolumeOfKey(it.key()) == volume)
            used += KiB(it->Data.size());
    return used;
}

QString TRegisterFileSystem::Key(const QString &path)
{
    return Trimmed(path).toLower();
}

bool TRegisterFileSystem::FolderExists(const QString &folder) const
{
    return Folders().contains(Key(folder));
}

QList<TFolderEntry> TRegisterFileSystem::List(const QString &folder) const
{
    const QString key = Key(folder);
    QList<TFolderEntry> entries;
    for (const QString &sub : Folders())
        if (sub != key && FolderOf(sub) == key)
            entries.append({QStringLiteral("dir"), 0, NameOf(sub)});
    for (const TRegisterFile &file : FFiles)
        if (Key(FolderOf(file.Path)) == key)
            entries.append({QStringLiteral("file"), file.Data.size(), NameOf(file.Path)});
    return entries;
}

const QByteArray *TRegisterFileSystem::Read(const QString &path) const
{
    const auto it = FFiles.constFind(Key(path));
    // The pointer points into the map and stays valid only until FFiles changes.
    return it == FFiles.constEnd() ? nullptr : &it->Data;
}

void TRegisterFileSystem::Write(const QString &path, const QByteArray &data)
{
    // Writing "/ext/A.txt" after "/ext/a.txt" replaces the same entry, and the listed name takes
    // the new spelling.
    FFiles.insert(Key(path), {Trimmed(path), data});
}

bool TRegisterFileSystem::Remove(const QString &path)
{
    // True only when a file was removed; the fixed folders cannot be removed.
    return FFiles.remove(Key(path)) > 0;
}

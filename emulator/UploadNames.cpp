/*
 * Checks an upload path against the naming rules of the two restricted folders. Folder and name
 * are compared case-insensitively, and a path in any other folder is never refused for its name.
 */
#include "emulator/UploadNames.h"

#include "emulator/RegisterFileSystem.h"

namespace {

const QStringList BinNames = {QStringLiteral("740RU300.bin"), QStringLiteral("8266WFB1.bin"),
                              QStringLiteral("8266WFB2.bin")};

bool IsPictureName(const QString &name)
{
    // "LOGO.BMP" has its dot at 4 and three letters after it, so it passes; ".bmp" (dot at 0) and
    // "LONGNAME1.bmp" (dot at 9) fail.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 1 && dot <= 8 && name.size() - dot - 1 == 3 &&
           name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
}

} // namespace

std::optional<TRefusal> UploadNameRefusal(const QString &path)
{
    const QString folder = TRegisterFileSystem::FolderOf(path);
    const QString name = TRegisterFileSystem::NameOf(path);
    if (folder.compare(QLatin1String("/ext/bin"), Qt::CaseInsensitive) == 0 &&
        !BinNames.contains(name, Qt::CaseInsensitive))
        return TRefusals::BadFileName(path);
    if (folder.compare(QLatin1String("/base/pic"), Qt::CaseInsensitive) == 0 && !IsPictureName(name))
        return TRefusals::BadFileName(path);
    return std::nullopt;
}

/*
 * Path helpers and a whole-file reader for uploads. Names come from the local path and map onto
 * register folders. Logo names are checked, and files are read fully and refused when missing, too
 * large or empty before anything is sent.
 */
#include "service/UploadFiles.h"

#include "common/WholeFile.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// A logo name of 13 characters or more cannot be an 8.3 name.
constexpr int MaxLogoNameLength = 12;

} // namespace

QString TUploadFiles::CleanPath(const QString &text)
{
    // A pasted path such as ' "C:\fw\740RU300.bin" ' becomes 'C:\fw\740RU300.bin'. Quotes are
    // removed anywhere in the text, not only at its ends.
    return QString(text.trimmed()).remove(u'"');
}

QString TUploadFiles::FileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

bool TUploadFiles::HasName(const QString &path, const QString &fixedName)
{
    return FileName(path).compare(fixedName, Qt::CaseInsensitive) == 0;
}

QString TUploadFiles::BinTarget(const QString &path)
{
    return u"/ext/bin/"_s + FileName(path);
}

QString TUploadFiles::LogoTarget(const QString &path)
{
    // Only the name is lower-cased: "C:\Pics\LOGO.BMP" goes to "/base/pic/logo.bmp".
    return u"/base/pic/"_s + FileName(path).toLower();
}

QString TUploadFiles::LogoNameError(const QString &path)
{
    const QString name = FileName(path);
    // Checks only the total length and the extension: "abcdefgh.bmp" (12 characters) passes, while
    // "abcdefghi.bmp" (13 characters) is refused.
    if (name.size() > MaxLogoNameLength)
        return u"Имя файла логотипа должно быть в формате 8.3"_s;
    if (!name.endsWith(u".bmp"_s, Qt::CaseInsensitive))
        return u"Имя файла логотипа должно быть с расширением bmp"_s;
    return {};
}

QString TUploadFiles::MissingFileError(const QString &path)
{
    const QFileInfo info(path);
    // A directory of that path counts as missing.
    return info.exists() && !info.isDir() ? QString() : u"Не найден файл\r\n\r\n"_s + path;
}

QString TUploadFiles::ReadWhole(const QString &path, const QString &openError, QByteArray &data)
{
    // Cleared first, so a missing file returns with data empty.
    data.clear();
    if (const QString missing = MissingFileError(path); !missing.isEmpty())
        return missing;
    QString reason;
    switch (TWholeFile::Read(path, MaxFileSize, data, reason)) {
    case TWholeFile::TStatus::Refused:
        return reason + u"\r\n\r\n"_s + path;
    case TWholeFile::TStatus::Failed:
        return openError + u"\r\n\r\n"_s + reason;
    case TWholeFile::TStatus::Read:
        break;
    }
    // A file read without error but with no bytes is refused too.
    if (data.isEmpty())
        return u"Файл пуст, загружать нечего\r\n\r\n"_s + path;
    return {};
}

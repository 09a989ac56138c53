/*
 * Holds the offline marking report's refusal texts and naming rules, and the folder that receives
 * the report. The downloaded file's first bytes go through LeadingName. SafeFileName cuts the
 * result down to one plain file name, and TCrptReportFolder::FinalPath chooses between that name,
 * the download name and a free numbered name beside it. Rename then moves the download there.
 * PrepareDownload moves any leftover download aside under a free name, so an earlier report is
 * never overwritten. FreePathBeside serves both the move aside and the final name.
 */
#include "fiscal/CrptReport.h"

#include "common/CommonHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

const QString TCrptReport::OnlineRefusal =
    u"Не удается выполнить операцию.\r\n\r\nОтчет для ЦРПТ можно сформировать только если ККТ работает "
    u"в автономном (offline) режиме."_s;
const QString TCrptReport::NothingToReport =
    u"Нет запрошенных данных.\n\nВ ФН нет непогашенных уведомлений о реализации маркированных товаров."_s;

// Fiscal mode is the only status that gives an empty text. Every other status, including values
// not listed below, gives a refusal.
QString TCrptReport::FnStateRefusal(TFNStatus status)
{
    if (status == fsFiscalMode)
        return QString();
    QString reason;
    switch (status) {
    case fsReadyForFiscalization:
        reason = u"ФН в режиме ожидания фискализации."_s;
        break;
    case fsPostFiscalMode:
        reason = u"Постфискальный режим (идет передача ФД в ОФД)."_s;
        break;
    case fsClosed:
        reason = u"ФН закрыт. Только чтение данных из архива."_s;
        break;
    default:
        reason = u"Неизвестный статус ФН"_s;
        break;
    }
    return u"Текущее состояние ФН не позволяет выполнить операцию.\r\n\r\n"_s + reason;
}

QString TCrptReport::LeadingName(const QByteArray &head)
{
    // The field is always exactly NameFieldSize bytes: a longer head is cut and a shorter one
    // padded. For example, a 10-byte head with no zero byte becomes those 10 bytes plus 56 spaces.
    QByteArray field = head.left(NameFieldSize);
    field.append(NameFieldSize - field.size(), ' ');
    // When there is no zero byte, all 66 bytes are taken as the name.
    const qsizetype zero = field.indexOf('\0');
    // The register writes single-byte text; a Russian name is in Windows-1251.
    return TCommonHelper::Win1251ToText(zero < 0 ? field : field.left(zero));
}

QString TCrptReport::SafeFileName(const QString &name)
{
    // Both slash kinds count as separators. With neither present, lastIndexOf gives -1, so mid(0)
    // keeps the whole name. For example, "a\\b/c.cr" gives "c.cr".
    const qsizetype slash = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    // Trimming removes the spaces that LeadingName padded in.
    const QString last = name.mid(slash + 1).trimmed();
    if (last.isEmpty() || last == u"."_s || last == u".."_s)
        return QString();
    for (const QChar c : last) {
        // A colon is refused together with control characters.
        if (c.category() == QChar::Other_Control || c == u':')
            return QString();
    }
    // Nothing that path cleaning would move out of the folder.
    const QString inFolder = QDir::cleanPath(u"/folder/"_s + last);
    return inFolder == u"/folder/"_s + last ? last : QString();
}

// The path is cleaned once, so DownloadPath and every name built from FPath share one form.
TCrptReportFolder::TCrptReportFolder(const QString &path) : FPath(QDir::cleanPath(path)) {}

QString TCrptReportFolder::DownloadPath() const
{
    return QDir(FPath).filePath(TCrptReport::DownloadName);
}

bool TCrptReportFolder::PrepareDownload(QString &error) const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(FPath)) {
        error = u"Не удается создать папку "_s + QDir::toNativeSeparators(FPath);
        return false;
    }
    const QString download = DownloadPath();
    if (!QFileInfo::exists(download))
        return true;
    // A leftover download is renamed, never deleted. If that rename fails, the download is refused
    // rather than overwriting the file.
    const QString aside = FreePathBeside(download);
    if (QFile::rename(download, aside))
        return true;
    error = u"Не удается переименовать файл "_s + QDir::toNativeSeparators(download);
    return false;
}

QString TCrptReportFolder::FinalPath(const QByteArray &head) const
{
    // For example, a head of zeros gives an empty name, and the report keeps the download name.
    const QString name = TCrptReport::SafeFileName(TCrptReport::LeadingName(head));
    // The download name in other letters is the same file where case does not count.
    if (name.isEmpty() || name.compare(TCrptReport::DownloadName, Qt::CaseInsensitive) == 0)
        return DownloadPath();
    const QString path = QDir(FPath).filePath(name);
    const QFileInfo taken(path);
    // A folder of that name makes the rename fail: the report keeps the download name.
    if ((!taken.exists() || taken.isDir()) && !taken.isSymLink())
        return path;
    // Only an earlier copy of this very report is replaced; any other file
    // of that name (or a link, whatever it points to) stays as it is.
    QFile earlier(path);
    // The earlier copy counts as the same report only when it is a regular file, not a link, is
    // readable, and begins with the same raw leading name.
    const bool sameReport = taken.isFile() && !taken.isSymLink() && earlier.open(QIODevice::ReadOnly)
                            && TCrptReport::LeadingName(earlier.read(TCrptReport::NameFieldSize))
                                   == TCrptReport::LeadingName(head);
    return sameReport ? path : FreePathBeside(path);
}

bool TCrptReportFolder::Rename(const QString &finalPath) const
{
    const QString download = DownloadPath();
    // A final path equal to the download path needs no move and counts as success.
    if (finalPath == download)
        return true;
    // A folder at the final path makes the rename fail, so the report stays under the download
    // name.
    if (QFileInfo(finalPath).isDir())
        return false;
    // QFile::rename does not overwrite an existing target, so the earlier copy chosen by FinalPath
    // is removed first. When the path is free there is nothing to remove.
    QFile::remove(finalPath);
    return QFile::rename(download, finalPath);
}

QString TCrptReportFolder::FreePathBeside(const QString &path) const
{
    const QFileInfo info(path);
    // Numbering starts at 2 and has no upper bound. For example, "/f/crpt_rep.cr" gives
    // "/f/crpt_rep (2).cr", then "(3)" when that one is taken. A file with no suffix gets no dot.
    for (int n = 2;; ++n) {
        const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        const QString candidate = info.dir().filePath(u"%1 (%2)%3"_s.arg(info.completeBaseName()).arg(n).arg(suffix));
        // A dangling link does not "exist" for QFileInfo, so links are checked separately and
        // never chosen.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

#pragma once

#include "protocol/InfoRecords.h"

#include <QByteArray>
#include <QString>

// The offline marking report (ЦРПТ): the register forms it into a file of
// its own, the program downloads it into the report folder and names it
// after the name the report begins with.
namespace TCrptReport {

inline const QString RegisterFile = QStringLiteral("/ext/crpt_rep.cr");
inline const QString DownloadName = QStringLiteral("crpt_rep.cr");
// The report begins with its own name, ended by a zero byte within these.
constexpr int NameFieldSize = 66;

// The refusals when the register works online, and when the drive holds
// no notification to report.
extern const QString OnlineRefusal;
extern const QString NothingToReport;

// Why the fiscal drive cannot form a report; empty in fiscal mode.
QString FnStateRefusal(TFNStatus status);

// The name the report gives itself: the text before the first zero byte
// of its first 66 bytes (missing bytes count as spaces).
QString LeadingName(const QByteArray &head);
// The file name to keep the report under: only the name's last path
// component, and only when it names a plain file inside the folder (no
// "." or "..", no control or drive characters); empty otherwise.
QString SafeFileName(const QString &name);

} // namespace TCrptReport

// The report folder. A report that could not be renamed is never deleted:
// before a new download a file left under the download name is moved
// aside under a free name.
class TCrptReportFolder
{
public:
    explicit TCrptReportFolder(const QString &path);

    QString Path() const { return FPath; }
    QString DownloadPath() const;
    // Makes the folder and frees the download name; false with the reason.
    bool PrepareDownload(QString &error) const;
    // Where the downloaded report belongs: its own name when that is safe,
    // else the download name. A name taken by a link or by a file other
    // than an earlier copy of the same report gives a free name beside it.
    QString FinalPath(const QByteArray &head) const;
    // Renames the download to the final path, replacing an earlier copy of
    // the report (FinalPath). False when the report stays under the download name.
    bool Rename(const QString &finalPath) const;

private:
    // A free name beside the file: "crpt_rep (2).cr", "crpt_rep (3).cr", ...
    QString FreePathBeside(const QString &path) const;

    QString FPath;
};

#pragma once

#include "fleet/FleetRunner.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The commands that move files or whole sections: the configuration out
// and in, a firmware image, the offline marking report.
namespace TFleetTransfers {

// "-": the configuration goes to standard output.
inline const QString StandardOutput = QStringLiteral("-");

// Why the configuration cannot be exported into the file: a symbolic link,
// or something other than a regular file (a pipe, a device, a folder) that
// saving would replace. Empty for a regular file, a new one or "-".
QString ExportTargetRefusal(const QString &fileName);
// Writes the six sections into the file, readable by its owner only (it
// holds the register's passwords), or onto standard output for "-".
TFleetTask ConfigExport(const QString &fileName);
// Writes the sections the file holds, each laid over the register's own
// (TFleetConfigFile::Merged) and checked before anything is written;
// with restart the register is restarted afterwards.
TFleetTask ConfigImport(const QByteArray &fileText, bool restart);
// The image (its fixed name checked by the caller) is written, the
// register restarts into it and its version is read once it is back;
// pause waits between the attempts to reach it. The image is read once
// and shared read-only by every job: no register's transfer copies it.
TFleetTask Firmware(const QString &target, const QByteArray &image, const std::function<void(int ms)> &pause);
// The offline marking report into the folder (a folder per factory number
// with perRegister); accept extinguishes the notifications in the drive.
TFleetTask Crpt(const QString &folder, bool perRegister, bool accept);

} // namespace TFleetTransfers

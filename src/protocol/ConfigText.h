#pragma once

#include "protocol/ConfigRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The file on the register that keeps a section (csHeaders to csUsers).
QString ConfigFilePath(int section);
// The sections a ReadConfig/WriteConfig mode stands for: csAll every section
// in order, a section number itself, anything else none.
QList<int> ConfigSections(int mode);

// Reads whatever sections the text of a configuration file holds into the
// record. Text that is not a JSON object changes nothing; a value that cannot
// be read ends the reading, keeping what was read before.
void ParseConfigText(const QString &text, TConfigParams &params);

// Why the file at `path` must not be rewritten from its current text: it is
// not a JSON object, or it holds a value the reading cannot take (the record
// then lacks that value and whatever the reading skipped after it, so a write
// would put zeros over the register's values). Empty when it may be written.
QString ConfigWriteRefusal(const QString &path, const QString &currentText);

// The section's values merged into the file's current text, as compact UTF-8
// JSON; members the section does not name stay as they were. Nothing when
// ConfigWriteRefusal refuses the current text.
std::optional<QByteArray> BuildConfigText(int section, const TConfigParams &params, const QString &currentText);

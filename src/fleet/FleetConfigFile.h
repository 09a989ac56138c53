#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

// The exported configuration of a register: one JSON object whose members
// are the six sections by the names of their files ("headers", "net",
// "ofd", "options", "servers", "users"), each the file's whole JSON object,
// members this program does not know included.
namespace TFleetConfigFile {

using TJson = nlohmann::ordered_json;

// An exported configuration is a few kilobytes.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The section's member name ("ofd") and the section of a member name
// (0 for an unknown one).
QString SectionName(int section);
int SectionOf(const QString &name);

// The file's text as an object; false with the reason when it is none.
bool ParseObject(const QByteArray &text, TJson &object, QString &error);

// An imported file's text: exactly one JSON object, nothing after it
// (two objects back to back are no configuration); false with the reason.
bool ParseFile(const QByteArray &text, TJson &file, QString &error);

// Why the imported section cannot be laid over the register's: the first
// member whose kind (object, array, number, text, boolean) differs from
// the register's member of that name, null included; array elements take
// the kind of the register's first element. Members the register lacks
// are not judged. Empty when every kind agrees.
QString KindRefusal(const TJson &current, const TJson &imported);

// The imported section laid over the register's current one: members of
// the import win, members only the register has stay; objects are merged
// member by member, anything else is replaced whole.
TJson Merged(const TJson &current, const TJson &imported);

// The sections an imported file holds, in file order; false with the
// reason for a file that is no object, an unknown member, or a section
// that is no object.
bool Sections(const TJson &file, QList<int> &sections, QString &error);

} // namespace TFleetConfigFile

#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

// The exported configuration of a register: one JSON object whose members
// are the six sections by the names of their files ("headers", "net",
// "ofd", "options", "servers", "users"), each the file's whole JSON object,
// members this program does not know included.
namespace TFleetConfigFile {

using TJson = nlohmann::ordered_json;

// The section's member name ("ofd") and the section of a member name
// (0 for an unknown one).
QString SectionName(int section);
int SectionOf(const QString &name);

// The file's text as an object; false with the reason when it is none.
bool ParseObject(const QByteArray &text, TJson &object, QString &error);

// The imported section laid over the register's current one: members of
// the import win, members only the register has stay; objects are merged
// member by member, anything else is replaced whole.
TJson Merged(const TJson &current, const TJson &imported);

// The sections an imported file holds, in file order; false with the
// reason for a file that is no object, an unknown member, or a section
// that is no object.
bool Sections(const TJson &file, QList<int> &sections, QString &error);

} // namespace TFleetConfigFile

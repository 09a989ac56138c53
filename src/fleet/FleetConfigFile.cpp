#include "fleet/FleetConfigFile.h"

#include "protocol/ConfigText.h"
#include "protocol/Json.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace TFleetConfigFile {

QString SectionName(int section)
{
    return QFileInfo(ConfigFilePath(section)).completeBaseName();
}

int SectionOf(const QString &name)
{
    for (const int section : ConfigSections(csAll))
        if (SectionName(section) == name)
            return section;
    return 0;
}

bool ParseObject(const QByteArray &text, TJson &object, QString &error)
{
    // The protocol's parser: its nesting cap keeps a hostile file from
    // exhausting the stack.
    std::optional<TJson> parsed = ::TJson::Parse(text);
    if (parsed && parsed->is_object()) {
        object = std::move(*parsed);
        return true;
    }
    error = parsed ? u"не является объектом JSON"_s : u"не является текстом JSON"_s;
    return false;
}

TJson Merged(const TJson &current, const TJson &imported)
{
    if (!current.is_object() || !imported.is_object())
        return imported;
    TJson merged = current;
    for (const auto &[key, value] : imported.items())
        merged[key] = merged.contains(key) ? Merged(merged[key], value) : value;
    return merged;
}

bool Sections(const TJson &file, QList<int> &sections, QString &error)
{
    sections.clear();
    if (!file.is_object()) {
        error = u"файл не является объектом JSON"_s;
        return false;
    }
    for (const auto &[key, value] : file.items()) {
        const QString name = QString::fromStdString(key);
        const int section = SectionOf(name);
        if (section == 0) {
            QStringList known;
            for (const int each : ConfigSections(csAll))
                known.append(SectionName(each));
            error = u"неизвестный раздел \""_s + name + u"\" (разделы: "_s + known.join(u", "_s) + u")"_s;
            return false;
        }
        if (!value.is_object()) {
            error = u"раздел \""_s + name + u"\" не является объектом JSON"_s;
            return false;
        }
        sections.append(section);
    }
    if (sections.isEmpty()) {
        error = u"в файле нет ни одного раздела"_s;
        return false;
    }
    return true;
}

} // namespace TFleetConfigFile

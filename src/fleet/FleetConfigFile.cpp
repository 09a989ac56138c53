/*
 * Reads and checks an imported register configuration and lays its sections over the register's
 * own. ParseFile accepts exactly one JSON object with only whitespace after it. Sections maps the
 * object's members to section numbers through the section file names. KindRefusal compares member
 * kinds against the register's current section, and Merged builds the section to send. Merged
 * itself never compares kinds: a member of another kind in the import simply replaces the
 * register's.
 */
#include "fleet/FleetConfigFile.h"

#include "protocol/ConfigText.h"
#include "protocol/Json.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace TFleetConfigFile {

namespace {

// One past the last byte of the text's first value, an object or array
// already known to be well formed.
qsizetype ValueEnd(const QByteArray &text)
{
    // Only quotes, backslashes and brackets matter, and a bracket inside a string is skipped. For
    // {"a":"}"} x the scan returns the index just after the last brace, leaving " x". One depth
    // counter serves both kinds of bracket, which is enough for well-formed text.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (escaped) {
            escaped = false;
        } else if (inString) {
            // The character after a backslash cannot close the string, so \" inside a string stays
            // part of the text.
            escaped = c == '\\';
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    // This is reached only when no closing bracket brings the depth back to zero.
    return text.size();
}

QString KindName(const TJson &value)
{
    // Integers, unsigned values and floating numbers share one name, so 1 against 1.5 is not a
    // refusal.
    switch (value.type()) {
    case TJson::value_t::object:
        return u"объект"_s;
    case TJson::value_t::array:
        return u"массив"_s;
    case TJson::value_t::string:
        return u"текст"_s;
    case TJson::value_t::boolean:
        return u"логическое значение"_s;
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned:
    case TJson::value_t::number_float:
        return u"число"_s;
    case TJson::value_t::null:
        return u"null"_s;
    default:
        return u"двоичные данные"_s;
    }
}

QString KindRefusalAt(const QString &path, const TJson &current, const TJson &imported)
{
    // A null in the register says nothing about the kind it takes.
    if (current.is_null())
        return {};
    // Kinds are compared by their names, so all three number types count as one kind.
    if (KindName(current) != KindName(imported))
        return u"член \"%1\": в ККТ это %2, а в файле — %3"_s.arg(path, KindName(current), KindName(imported));
    if (imported.is_object()) {
        for (const auto &[key, value] : imported.items()) {
            const auto member = current.find(key);
            const QString name = QString::fromStdString(key);
            // A member the register lacks cannot be judged, so it is passed over.
            if (member == current.end())
                continue;
            // The path grows with dots and indices, such as "servers.list[2]", and names the
            // offending member in the message.
            if (QString refusal = KindRefusalAt(path.isEmpty() ? name : path + u'.' + name, *member, value);
                !refusal.isEmpty())
                return refusal;
        }
    }
    // Every imported element is compared with the register's first element. If the register's
    // array is empty, no element is judged.
    if (imported.is_array() && !current.empty()) {
        for (std::size_t i = 0; i < imported.size(); ++i)
            if (QString refusal = KindRefusalAt(path + u'[' + QString::number(i) + u']', current.front(), imported[i]);
                !refusal.isEmpty())
                return refusal;
    }
    return {};
}

} // namespace

QString SectionName(int section)
{
    // The section name is its config file's name without the extension, such as "ofd".
    return QFileInfo(ConfigFilePath(section)).completeBaseName();
}

int SectionOf(const QString &name)
{
    // A linear search over all sections; 0 is returned when no name matches.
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
    // The reason tells text that is not JSON at all apart from JSON that is not an object.
    error = parsed ? u"не является объектом JSON"_s : u"не является текстом JSON"_s;
    return false;
}

bool ParseFile(const QByteArray &text, TJson &file, QString &error)
{
    if (!ParseObject(text, file, error))
        return false;
    // ParseObject has already shown the text is well formed, which ValueEnd relies on. Only
    // whitespace may follow the object, so "{} {}" is refused.
    if (text.mid(ValueEnd(text)).trimmed().isEmpty())
        return true;
    error = u"после объекта JSON в файле есть еще данные; в файле должен быть один объект"_s;
    return false;
}

QString KindRefusal(const TJson &current, const TJson &imported)
{
    return KindRefusalAt(QString(), current, imported);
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
        // One unknown member fails the whole file, and the message lists every known section name.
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
    // An empty object {} holds no sections, so it is refused.
    if (sections.isEmpty()) {
        error = u"в файле нет ни одного раздела"_s;
        return false;
    }
    return true;
}

} // namespace TFleetConfigFile

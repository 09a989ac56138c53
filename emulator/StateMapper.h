/*
 * A mapper wraps one JSON value and a direction. The caller's mapping code calls Field, Object and
 * Objects with references to its own state fields. When writing, each call stores the field under
 * its key; when reading, a present key overwrites the field and an absent key leaves it as it is.
 * Nested objects and list elements get a mapper of their own over a child value, and their errors
 * come up prefixed with the key and a dot. A nested failure on "num" inside Object("shift", ...)
 * reads "shift.num: number out of range". After reading, the caller checks Error().
 */
#pragma once

#include "emulator/FiscalDriveState.h"
#include "emulator/RegisterDateTexts.h"
#include "protocol/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Walks a part of the register state once for both directions (writing the
// state file and reading it), so the file layout is written down in one
// place only. Reading keeps the value of a missing key and records the
// first malformed one.
// Walks the state once for both directions, so the file layout is written
// down in one place only.
class TStateMapper
{
public:
    // The JSON value is held by reference; in writing mode it is filled in place.
    TStateMapper(TJsonValue &json, bool writing) : FJson(json), FWriting(writing) {}

    bool Writing() const { return FWriting; }
    const QString &Error() const { return FError; }
    // Records the first malformed value while reading.
    void Fail(const char *key, const QString &what)
    {
        // With two bad fields only the first is named; later calls to Fail change nothing.
        if (FError.isEmpty())
            FError = QString::fromUtf8(key) + QStringLiteral(": ") + what;
    }

    void Field(const char *key, QString &value)
    {
        if (FWriting)
            FJson[key] = value.toStdString();
        else if (const TJsonValue *member = Member(key))
            value = TJson::AsText(*member);
    }

    void Field(const char *key, qint64 &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = Convert(key, [&] { return TJson::AsInt64(*member); }, value);
    }

    void Field(const char *key, int &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = Convert(key, [&] { return TJson::AsInt(*member); }, value);
    }

    void Field(const char *key, bool &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = TJson::AsFlag(*member);
    }

    void Field(const char *key, TDateTime &value)
    {
        if (FWriting) {
            FJson[key] = TRegisterDateTexts::DateTimeText(value).toStdString();
        } else if (const TJsonValue *member = Member(key)) {
            // An unparseable text keeps the previous date-time and records the failure.
            if (const auto parsed = TRegisterDateTexts::ParseDateTime(TJson::AsText(*member)))
                value = *parsed;
            else
                Fail(key, QStringLiteral("not a date-time"));
        }
    }

    void Field(const char *key, QByteArray &value)
    {
        // Bytes travel as base64 text; reading decodes without recording any error.
        if (FWriting)
            FJson[key] = QString::fromLatin1(value.toBase64()).toStdString();
        else if (const TJsonValue *member = Member(key))
            value = QByteArray::fromBase64(TJson::AsText(*member).toLatin1());
    }

    // A JSON value kept as it is.
    void Field(const char *key, TJsonValue &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = *member;
    }

    // Each element of a list of plain values goes through a one-key object "v", so the
    // single-value overloads do the work for every item type.
    template <typename TItem>
    void Field(const char *key, QList<TItem> &values)
    {
        if (FWriting) {
            TJsonValue array = TJsonValue::array();
            for (TItem &value : values) {
                TJsonValue holder = TJsonValue::object();
                TStateMapper item(holder, true);
                item.Field("v", value);
                array.push_back(std::move(holder["v"]));
            }
            FJson[key] = std::move(array);
        } else if (const TJsonValue *member = Member(key)) {
            if (!member->is_array())
                return Fail(key, QStringLiteral("not an array"));
            // Cleared only after the array check, so a non-array keeps the old list; a bad element
            // stops the walk with the elements before it already appended.
            values.clear();
            for (const TJsonValue &element : *member) {
                TJsonValue holder = {{"v", element}};
                TStateMapper item(holder, false);
                // Value-initialised, so an element the mapping leaves untouched becomes zero,
                // false or empty.
                TItem value{};
                item.Field("v", value);
                if (!item.FError.isEmpty())
                    return Fail(key, item.FError);
                values.append(value);
            }
        }
    }

    void Field(const char *key, TFnState &value)
    {
        // The state goes through an int, so reading a code outside fnsReady to fnsClosed records
        // the failure and keeps the old state.
        int code = value;
        Field(key, code);
        if (code < fnsReady || code > fnsClosed)
            return Fail(key, QStringLiteral("unknown fiscal drive state"));
        value = static_cast<TFnState>(code);
    }

    template <typename TMapFn>
    void Object(const char *key, TMapFn map)
    {
        if (FWriting) {
            TJsonValue child = TJsonValue::object();
            TStateMapper nested(child, true);
            map(nested);
            FJson[key] = std::move(child);
            return;
        }
        // A missing key leaves the whole sub-state as it was.
        const TJsonValue *member = Member(key);
        if (!member)
            return;
        if (!member->is_object())
            return Fail(key, QStringLiteral("not an object"));
        // The nested mapper needs a non-const value, so reading works on a copy of the member.
        TJsonValue child = *member;
        TStateMapper nested(child, false);
        map(nested);
        // The nested error is stored with the key and a dot in front of it.
        if (!nested.FError.isEmpty())
            FError = QString::fromUtf8(key) + QLatin1Char('.') + nested.FError;
    }

    // An array of objects; reading replaces the whole list.
    template <typename TItem, typename TMapFn>
    void Objects(const char *key, QList<TItem> &items, TMapFn map)
    {
        if (FWriting) {
            TJsonValue array = TJsonValue::array();
            for (TItem &item : items) {
                TJsonValue child = TJsonValue::object();
                TStateMapper nested(child, true);
                map(nested, item);
                array.push_back(std::move(child));
            }
            FJson[key] = std::move(array);
            return;
        }
        const TJsonValue *member = Member(key);
        if (!member)
            return;
        if (!member->is_array())
            return Fail(key, QStringLiteral("not an array"));
        // Cleared only once the member is known to be an array; a non-object element then stops
        // the walk with the items before it kept.
        items.clear();
        for (const TJsonValue &element : *member) {
            if (!element.is_object())
                return Fail(key, QStringLiteral("not an array of objects"));
            TJsonValue child = element;
            TStateMapper nested(child, false);
            // Fields the element lacks keep whatever the default constructor of the item sets.
            TItem item;
            map(nested, item);
            // An element with a bad field still records the error, is appended, and the walk goes
            // on to the next one.
            if (!nested.FError.isEmpty())
                FError = QString::fromUtf8(key) + QLatin1Char('.') + nested.FError;
            items.append(item);
        }
    }

private:
    // Null for an absent key, which every reading overload treats as "keep the value".
    const TJsonValue *Member(const char *key) const
    {
        const auto it = FJson.find(key);
        return it == FJson.end() ? nullptr : &*it;
    }

    template <typename TValue, typename TConvertFn>
    TValue Convert(const char *key, TConvertFn convert, TValue fallback)
    {
        try {
            return static_cast<TValue>(convert());
        } catch (const EConvertError &) {
            Fail(key, QStringLiteral("number out of range"));
            return fallback;
        }
    }

    TJsonValue &FJson;
    bool FWriting;
    QString FError;
};

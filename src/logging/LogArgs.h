#pragma once

#include "common/Currency.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QVariant>

#include <concepts>
#include <type_traits>
#include <variant>
#include <vector>

// One argument of a log message. It keeps its kind so that its text is made
// the way the log shows it: integers in decimal, Booleans "False"/"True",
// characters and texts as themselves, floating-point and money values in the
// local number format, an object or a class as its class name, a QVariant as
// its text. Any other pointer has no text.
class TLogArg
{
public:
    template <class T>
    static constexpr bool IsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t>
                                        || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

    template <std::signed_integral T>
        requires(!IsCharacter<T>)
    TLogArg(T value) : FValue(static_cast<qint64>(value)) {}
    template <std::unsigned_integral T>
        requires(!IsCharacter<T> && !std::is_same_v<T, bool>)
    TLogArg(T value) : FValue(static_cast<quint64>(value)) {}
    TLogArg(bool value) : FValue(value) {}
    TLogArg(char value) : FValue(QChar::fromLatin1(value)) {}
    TLogArg(QChar value) : FValue(value) {}
    TLogArg(double value) : FValue(value) {}
    TLogArg(TCurrency value) : FValue(value) {}
    TLogArg(const QString &value) : FValue(value) {}
    TLogArg(const char *value) : FValue(QString::fromUtf8(value)) {}
    TLogArg(const QVariant &value) : FValue(value) {}
    TLogArg(const QMetaObject *metaObject) : FValue(ClassName(metaObject)) {}
    template <class T>
    TLogArg(const T *pointer)
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            FValue = pointer ? ClassName(pointer->metaObject()) : QString();
    }

    QString ToText() const;

private:
    static QString ClassName(const QMetaObject *metaObject);

    std::variant<std::monostate, qint64, quint64, bool, QChar, double, TCurrency, QString, QVariant> FValue;
};

using TLogArgs = std::vector<TLogArg>;

// Inserts argument i wherever "{i}" stands in the message. The message is
// scanned once from left to right, so an argument's own text is never
// searched again (an argument "{0}" or "{1}" stays as it is). Placeholders
// without an argument are left in place.
QString FormatMessageArgs(const QString &message, const TLogArgs &args);

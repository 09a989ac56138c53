#include "protocol/WireValues.h"

namespace {

// The number at 1-based position `from`, `length` characters long, or -1.
int NumberAt(const QString &text, int from, int length)
{
    const QStringView part = QStringView(text).mid(from - 1, length);
    if (part.size() != length)
        return -1;
    for (const QChar ch : part) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
    }
    return part.toInt();
}

} // namespace

TDateTime ParseDeviceDateTime(const QString &rawText)
{
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return {};

    TDateTime date;
    const QStringView year = QStringView(text).mid(0, 4);
    const QStringView month = QStringView(text).mid(5, 2);
    const QStringView day = QStringView(text).mid(8, 2);
    const bool emptyDate = day == u"00" && month == u"00" && (year == u"2000" || year == u"0000");
    if (!emptyDate) {
        if (const auto encoded = TDateTime::EncodeDate(NumberAt(text, 1, 4), NumberAt(text, 6, 2), NumberAt(text, 9, 2)))
            date = *encoded;
    }

    // "00:00:00" encodes to nothing, an impossible time is left out.
    if (const auto time = TDateTime::EncodeTime(NumberAt(text, 12, 2), NumberAt(text, 15, 2), NumberAt(text, 18, 2)))
        return date + *time;
    return date;
}

TDateTime ReadDeviceDateTime(const TJsonValue &root, QStringView key)
{
    const TJsonValue *member = TJson::Find(root, key);
    return member ? ParseDeviceDateTime(TJson::AsText(*member)) : TDateTime();
}

TCurrency ReadMoney(const TJsonValue &root, QStringView key)
{
    return TCurrency::FromHundredths(TJson::ReadInt64(root, key));
}

#include "emulator/RegisterDateTexts.h"

#include <QDateTime>

namespace {

const QString ZeroDateTime = QStringLiteral("0000-00-00T00:00:00");

} // namespace

QString TRegisterDateTexts::DateTimeText(TDateTime value)
{
    return value.IsZero() ? ZeroDateTime : value.ToWireText();
}

std::optional<TDateTime> TRegisterDateTexts::ParseDateTime(const QString &text)
{
    if (text == ZeroDateTime)
        return TDateTime();
    const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    return TDateTime::FromQDateTime(parsed);
}

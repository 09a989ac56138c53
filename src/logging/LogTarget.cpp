/*
 * Lays out a record as text by the target's pattern. FormatLogRecord counts the record and fills
 * each placeholder with the time from TimeText, the level from LevelText, a field of the record,
 * or the owner's thread name.
 */
#include "logging/LogTarget.h"

#include "logging/LogManager.h"
#include "logging/LogTimeFormat.h"

#include <array>

namespace {

enum TPlaceholder { phTime, phCounter, phLevel, phLoggerName, phThreadName, phMessage, phCount };

const std::array<QLatin1StringView, phCount> &PlaceholderNames()
{
    // Same order as TPlaceholder, which indexes it.
    static const std::array<QLatin1StringView, phCount> names = {
        QLatin1StringView("{time}"),       QLatin1StringView("{counter}"),    QLatin1StringView("{level}"),
        QLatin1StringView("{loggername}"), QLatin1StringView("{threadname}"), QLatin1StringView("{message}"),
    };
    return names;
}

} // namespace

TLogTarget::TLogTarget(bool asyncMode) : FAsyncMode(asyncMode) {}

QString TLogTarget::FormatLogRecord(const TLogRec &record)
{
    if (!FOwner)
        return {};
    // Counted before the layout, so {counter} shows 1 for the first record.
    ++FRecordCounter;

    const QString &format = FLogRecordFormat;
    QString result;
    result.reserve(format.size() + record.Message.size() + 32);
    std::array<bool, phCount> used{};
    qsizetype pos = 0;
    qsizetype copied = 0;
    while ((pos = format.indexOf(QLatin1Char('{'), pos)) >= 0) {
        const QStringView rest = QStringView(format).mid(pos);
        int found = phCount;
        for (int i = 0; i < phCount && found == phCount; ++i) {
            // A placeholder already filled is not matched again: "{message} {message}" gives the
            // message followed by the literal {message}.
            if (!used[i] && rest.startsWith(PlaceholderNames()[i]))
                found = i;
        }
        if (found == phCount) {
            // An unknown brace stays in the text; copied still marks where the literal run began.
            ++pos;
            continue;
        }
        result += QStringView(format).mid(copied, pos - copied);
        switch (found) {
        case phTime: result += TimeText(record.Time); break;
        case phCounter: result += QString::number(FRecordCounter); break;
        case phLevel: result += LevelText(record.Level); break;
        case phLoggerName: result += record.LoggerName; break;
        case phThreadName: result += FOwner->GetThreadName(record.ThreadID); break;
        case phMessage: result += record.Message; break;
        }
        used[found] = true;
        pos += PlaceholderNames()[found].size();
        copied = pos;
    }
    result += QStringView(format).mid(copied);
    return result;
}

QString TLogTarget::TimeText(TDateTime time)
{
    if (std::optional<QString> text = FormatLogTime(FTimeFormat, time))
        return *text;
    // If the fallback fails as well, the time is empty.
    FTimeFormat = FallbackTimeFormat;
    return FormatLogTime(FTimeFormat, time).value_or(QString());
}

QString TLogTarget::LevelText(TLogLevel level) const
{
    QString text = LogLevelName(level);
    if (FLogLevelInUppercase)
        text = text.toUpper();
    // 7 is the length of Warning, the longest name.
    if (FLogLevelAllign)
        text = text.leftJustified(7, QLatin1Char(' '));
    return text;
}

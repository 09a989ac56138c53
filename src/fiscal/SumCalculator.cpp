/*
 * A calculator built on an accumulator and a text entry: keys build the entry, and an operator or
 * "=" folds the entry into the accumulator by the pending operation. Example: "1", "2", "+", "3",
 * "=" puts 12 in the accumulator at "+" and 15 at "=", and Display shows "15".
 */
#include "fiscal/SumCalculator.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int MaxEntryLength = 12;

QString NumberText(double value)
{
    // Four decimals, then trailing zeros and a bare point are dropped: 2.5 becomes "2.5000", then
    // "2.5".
    return QString::number(value, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

TSumCalculator::TSumCalculator(double start) : FAccumulator(start) {}

void TSumCalculator::Press(QChar key)
{
    // After a failure, any key but C starts again from zero with no pending operation, and is then
    // handled as usual.
    if (FFailed && key != u'C') {
        FFailed = false;
        FAccumulator = 0;
        FOperation = QChar();
    }
    // Only ASCII digits are taken. The length limit counts the decimal point too, and a lone "0"
    // is replaced by the next digit.
    if (key.isDigit() && key.unicode() < 128) {
        if (FEntry == u"0")
            FEntry.clear();
        if (FEntry.size() < MaxEntryLength)
            FEntry += key;
    } else if (key == u'.' || key == u',') {
        if (FEntry.isEmpty())
            FEntry = QStringLiteral("0");
        if (!FEntry.contains(u'.'))
            FEntry += u'.';
    } else if (key == u'<') {
        FEntry.chop(1);
    } else if (key == u'C') {
        *this = TSumCalculator();
    } else if (key == u'+' || key == u'-' || key == u'*' || key == u'/' || key == u'=') {
        // With an empty entry Apply returns at once, so a second operator only replaces the
        // pending one.
        Apply();
        FOperation = key == u'=' ? QChar() : key;
    }
}

// Combines the accumulator with the typed entry by the pending operation.
void TSumCalculator::Apply()
{
    if (FEntry.isEmpty())
        return;
    const double entry = FEntry.toDouble();
    FEntry.clear();
    if (FOperation == u'+')
        FAccumulator += entry;
    else if (FOperation == u'-')
        FAccumulator -= entry;
    else if (FOperation == u'*')
        FAccumulator *= entry;
    else if (FOperation == u'/')
        FFailed = entry == 0;
    if (FOperation == u'/' && !FFailed)
        FAccumulator /= entry;
    else if (FOperation.isNull())
        FAccumulator = entry;
    if (!std::isfinite(FAccumulator))
        FFailed = true;
}

QString TSumCalculator::Display() const
{
    if (FFailed)
        return QStringLiteral("Ошибка");
    return FEntry.isEmpty() ? NumberText(FAccumulator) : FEntry;
}

double TSumCalculator::Value() const
{
    return FFailed ? 0 : (FEntry.isEmpty() ? FAccumulator : FEntry.toDouble());
}

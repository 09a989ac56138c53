#pragma once

#include <QChar>
#include <QString>

// The small calculator of the sum field: digits and a decimal point build
// the entry, "+ - * /" chain operations left to right, "=" ends the chain,
// "C" clears, "<" takes back the last character typed. Division by zero
// shows an error until the next key.
class TSumCalculator
{
public:
    explicit TSumCalculator(double start = 0);

    // A key the calculator does not know is ignored.
    void Press(QChar key);
    // What the calculator shows: the entry being typed or the last result.
    QString Display() const;
    double Value() const;
    bool Failed() const { return FFailed; }

private:
    void Apply();

    QString FEntry;      // typed digits; empty while a result is shown
    double FAccumulator = 0;
    QChar FOperation;    // pending operation; null when none
    bool FFailed = false;
};

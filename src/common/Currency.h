#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// A money amount with four decimals, held exactly as a count of
// ten-thousandths. The register speaks hundredths (kopecks); requests are
// truncated toward zero, answers are exact.
class TCurrency
{
public:
    static constexpr qint64 Scale = 10000;
    // The largest magnitude an amount field takes: 14 whole digits and 4
    // decimals.
    static constexpr qint64 MaxUnits = 999'999'999'999'999'999;

    constexpr TCurrency() = default;

    static constexpr TCurrency FromUnits(qint64 tenThousandths) { return TCurrency(tenThousandths); }
    static constexpr TCurrency FromHundredths(qint64 hundredths) { return TCurrency(hundredths * 100); }
    // Rounded to the nearest ten-thousandth, halves to even; none for NaN,
    // an infinity or a magnitude above MaxUnits.
    static std::optional<TCurrency> FromDoubleChecked(double value);
    // As FromDoubleChecked, but a magnitude above MaxUnits gives that limit
    // with the value's sign, and NaN gives 0.
    static TCurrency FromDouble(double value);
    // Parses "123", "123.45", "-0,5" (either decimal separator, at most four
    // decimals, optional sign, surrounding spaces allowed).
    static std::optional<TCurrency> FromText(const QString &text);

    constexpr qint64 Units() const { return FUnits; }
    constexpr qint64 ToHundredths() const { return FUnits / 100; }
    constexpr qint64 ToTenThousandths() const { return FUnits; }
    double ToDouble() const { return static_cast<double>(FUnits) / Scale; }

    // Fixed decimals with "." as separator: ToText(2) of 123.4 is "123.40".
    // Extra decimals are cut off, never rounded.
    QString ToText(int decimals = 2) const;

    friend constexpr TCurrency operator+(TCurrency a, TCurrency b) { return TCurrency(a.FUnits + b.FUnits); }
    friend constexpr TCurrency operator-(TCurrency a, TCurrency b) { return TCurrency(a.FUnits - b.FUnits); }
    friend constexpr TCurrency operator-(TCurrency a) { return TCurrency(-a.FUnits); }
    constexpr TCurrency &operator+=(TCurrency other) { FUnits += other.FUnits; return *this; }
    constexpr TCurrency &operator-=(TCurrency other) { FUnits -= other.FUnits; return *this; }
    friend constexpr auto operator<=>(TCurrency a, TCurrency b) = default;

private:
    constexpr explicit TCurrency(qint64 units) : FUnits(units) {}
    qint64 FUnits = 0;
};

// A quantity on the wire: ten-thousandths, truncated toward zero.
qint64 QuantityToWire(double quantity);

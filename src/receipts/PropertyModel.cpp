/*
 * Holds a property dialog's values without any widget, as canonical strings in a map keyed by
 * field name. TPropTable describes the rows. A TPropertyRules object, passed in and kept by
 * reference, decides each row's state and reacts to user edits. Program writes go straight through
 * SetValue. User writes go through SetByUser, which checks the lock, turns the input into
 * canonical form, stores it and then calls the rules. The grid reads State and DisplayText, which
 * formats values through FormatMoney, FormatQuantity and date patterns.
 */
#include "receipts/PropertyModel.h"

#include "common/AmountText.h"

#include <QLocale>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DateFormat = u"yyyy-MM-dd"_s;
const QString DateTimeFormat = u"yyyy-MM-ddTHH:mm:ss"_s;

// Money is kept to the kopeck the register takes; a quantity to the
// ten-thousandth it takes.
int DecimalsOf(TPropKind kind)
{
    return kind == pkCurrency ? 2 : 4;
}

// What the user typed, in the model's canonical form; none when it is no
// value of the row's kind.
std::optional<QString> Canonical(const TPropField &field, const QString &text)
{
    // Empty input is accepted for every kind and clears the cell. Text rows keep the untrimmed
    // input, and pick rows keep the trimmed key.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || field.Kind == pkText || field.Kind == pkPick)
        return field.Kind == pkText ? text : trimmed;
    bool ok = false;
    switch (field.Kind) {
    case pkInteger:
    case pkCount:
        trimmed.toInt(&ok);
        // Integers are stored as trimmed, once toInt accepts them. " 42 " is stored as "42".
        return ok ? std::optional<QString>(trimmed) : std::nullopt;
    case pkQuantity:
    case pkCurrency: {
        // Money is parsed to 2 decimals and quantities to 4, then both are written with 4. A
        // currency input of "12.5" is stored as "12.5000".
        const std::optional<TCurrency> value = TAmountText::Parse(trimmed, DecimalsOf(field.Kind));
        return value ? std::optional<QString>(value->ToText(4)) : std::nullopt;
    }
    case pkDate:
        // Dates must match the ISO pattern exactly. The dotted display form typed back in is
        // refused.
        return QDate::fromString(trimmed, DateFormat).isValid() ? std::optional<QString>(trimmed) : std::nullopt;
    case pkDateTime:
        return QDateTime::fromString(trimmed, DateTimeFormat).isValid() ? std::optional<QString>(trimmed)
                                                                         : std::nullopt;
    default:
        return trimmed;
    }
}

} // namespace

// Linear search in which the first row with the name wins. The pointer points into Fields, and
// nullptr means an unknown name.
const TPropField *TPropTable::Field(const QString &name) const
{
    for (const TPropField &field : Fields)
        if (field.Name == name)
            return &field;
    return nullptr;
}

const TPropCategory *TPropTable::Category(const QString &name) const
{
    for (const TPropCategory &category : Categories)
        if (category.Name == name)
            return &category;
    return nullptr;
}

TRowState TPropertyRules::State(const TPropertyModel &model, const QString &field) const
{
    TRowState state;
    const TPropField *definition = model.Table().Field(field);
    // pkCount rows are always locked, because their value is a count kept by the program. An
    // unknown field gets the default state (visible, unlocked).
    state.Locked = definition && (definition->ReadOnly || definition->Kind == pkCount);
    return state;
}

void TPropertyRules::AfterUserSet(TPropertyModel &, const QString &) {}

TPropertyModel::TPropertyModel(const TPropTable &table, TPropertyRules &rules) : FTable(table), FRules(rules)
{
    // Values start empty. Only the expansion comes from the table's defaults.
    for (const TPropCategory &category : FTable.Categories)
        SetExpanded(category.Name, category.ExpandedByDefault);
}

int TPropertyModel::Int(const QString &field, int defaultValue) const
{
    bool ok = false;
    const int value = Value(field).toInt(&ok);
    // Empty or non-numeric text gives the caller's default. This is why callers pass -1 or 1 where
    // an empty row must not read as 0.
    return ok ? value : defaultValue;
}

TCurrency TPropertyModel::Money(const QString &field) const
{
    // Text that does not parse gives a default TCurrency and no error.
    return TCurrency::FromText(Value(field)).value_or(TCurrency());
}

TDateTime TPropertyModel::Date(const QString &field) const
{
    const QString text = Value(field);
    if (text.isEmpty())
        return TDateTime();
    const TPropField *definition = FTable.Field(field);
    // The row's kind decides the pattern. An unknown field is read as a plain date.
    if (definition && definition->Kind == pkDateTime)
        return TDateTime::FromQDateTime(QDateTime::fromString(text, DateTimeFormat));
    return TDateTime::FromDate(QDate::fromString(text, DateFormat));
}

void TPropertyModel::SetValue(const QString &field, const QString &value)
{
    const TPropField *definition = FTable.Field(field);
    // The limit applies to the stored string of any kind, not only text rows. No rules run here.
    if (definition && definition->MaxLength > 0 && value.size() > definition->MaxLength)
        FValues[field] = value.left(definition->MaxLength);
    else
        FValues[field] = value;
}

void TPropertyModel::SetDate(const QString &field, TDateTime value)
{
    // A zero value stores an empty string, so Date on that field gives zero again.
    if (value.IsZero()) {
        SetValue(field, QString());
        return;
    }
    const TPropField *definition = FTable.Field(field);
    SetValue(field, definition && definition->Kind == pkDateTime ? value.ToQDateTime().toString(DateTimeFormat)
                                                                  : value.ToDate().toString(DateFormat));
}

bool TPropertyModel::SetByUser(const QString &field, const QString &value)
{
    const TPropField *definition = FTable.Field(field);
    // Refuses unknown rows, locked rows and input that is not valid for the row's kind. In each
    // case the old value stays and false is returned.
    if (!definition || State(field).Locked)
        return false;
    const std::optional<QString> canonical = Canonical(*definition, value);
    if (!canonical)
        return false;
    SetValue(field, *canonical);
    // Rules run after the store, so they see the new value.
    FRules.AfterUserSet(*this, field);
    return true;
}

void TPropertyModel::StepPick(const QString &field)
{
    const TPropField *definition = FTable.Field(field);
    if (!definition || definition->Kind != pkPick || definition->Pick.Keys.isEmpty())
        return;
    const qsizetype index = definition->Pick.Keys.indexOf(Value(field));
    // A value not in the list gives index -1 and so the first key. With 3 keys, index 2 wraps to
    // 0. Going through SetByUser means locked rows do not step and the rules still run.
    SetByUser(field, definition->Pick.Keys.at((index + 1) % definition->Pick.Keys.size()));
}

TRowState TPropertyModel::State(const QString &field) const
{
    return FRules.State(*this, field);
}

QString TPropertyModel::DisplayText(const QString &field) const
{
    const TPropField *definition = FTable.Field(field);
    if (!definition || State(field).HideText)
        return QString();
    const QString value = Value(field);
    switch (definition->Kind) {
    case pkPick: {
        const qsizetype index = definition->Pick.Keys.indexOf(value);
        // A stored key not in the list shows as empty. Texts.value also gives empty if Texts is
        // shorter than Keys.
        return index < 0 ? QString() : definition->Pick.Texts.value(index);
    }
    case pkCurrency:
        // The cell keeps "1234.5000" while the grid shows the formatted local form.
        return value.isEmpty() ? QString() : FormatMoney(Money(field));
    case pkQuantity:
        return value.isEmpty() ? QString() : FormatQuantity(Money(field));
    case pkDate:
        return value.isEmpty() ? QString() : Date(field).ToDate().toString(u"dd.MM.yyyy"_s);
    case pkDateTime:
        return value.isEmpty() ? QString() : Date(field).ToQDateTime().toString(u"dd.MM.yyyy HH:mm"_s);
    default:
        return value;
    }
}

void TPropertyModel::SetExpanded(const QString &category, bool expanded)
{
    if (expanded)
        FExpanded.insert(category);
    else
        FExpanded.remove(category);
}

QString FormatMoney(TCurrency value)
{
    // Always two decimals, with the system locale's decimal separator.
    return TAmountText::Format(value, 2, TAmountText::DecimalPoint(QLocale::system()));
}

namespace {

// Meant for text with a decimal point. Example: "10.500" becomes "10.5", and "3.000" becomes "3"
// once the bare point is cut too.
QString WithoutTrailingZeros(QString text)
{
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QString FormatQuantity(TCurrency value)
{
    // Example: 10.5000 becomes "10.500", then "10.5", then "10,5" in a locale with a comma. At
    // most three decimals are ever shown.
    return WithoutTrailingZeros(value.ToText(3)).replace(u'.', QLocale::system().decimalPoint());
}

QString PlainNumber(TCurrency value)
{
    // Keeps "." whatever the locale, and up to four decimals. 2.0000 gives "2".
    return WithoutTrailingZeros(value.ToText(4));
}

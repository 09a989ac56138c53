#pragma once

#include "common/Currency.h"
#include "common/DateTime.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The edit kinds of a property row.
enum TPropKind {
    pkText,     // text with a length limit
    pkInteger,
    pkQuantity, // a quantity with up to three decimals shown
    pkCurrency, // money shown with two decimals
    pkDate,
    pkDateTime,
    pkPick,     // a list showing texts and storing keys
    pkCount     // a read-only count with a button that opens a list of its own
};

// A pick list: what is stored and what is shown, in parallel.
struct TPickList
{
    QStringList Keys;
    QStringList Texts;
};

// One row of a property dialog, declared in the dialog's field table.
struct TPropField
{
    QString Name;     // the column of the edit table
    QString Caption;
    QString Category;
    TPropKind Kind = pkText;
    int MaxLength = 0; // texts; 0: no limit
    bool Required = false; // red caption
    QString Hint;
    TPickList Pick;
    bool StepOnDoubleClick = false;
    bool ReadOnly = false;
    int DropDownRows = 0; // pick lists: visible lines of the drop-down, 0 for the default
};

struct TPropCategory
{
    QString Name;
    QString Caption;
    bool ExpandedByDefault = true;
    QString SettingsKey; // the key that keeps its expansion
};

// The declarative description of one property dialog.
struct TPropTable
{
    QList<TPropCategory> Categories;
    QList<TPropField> Fields;

    const TPropField *Field(const QString &name) const;
    const TPropCategory *Category(const QString &name) const;
};

// How a row is drawn at the moment, from the dialog's rules.
struct TRowState
{
    bool Visible = true;
    bool Locked = false;   // read-only, greyed
    bool HideText = false; // a locked row that shows no value
    bool Red = false;      // caption in red (besides the required rows)
};

// A failed check on OK: the row to show and the message.
struct TPropError
{
    QString Category;
    QString Field;
    QString Message;
};

class TPropertyModel;

// What makes one dialog differ from another: rows that depend on other
// values, and what follows when the user sets a value.
class TPropertyRules
{
public:
    virtual ~TPropertyRules() = default;
    virtual TRowState State(const TPropertyModel &model, const QString &field) const;
    virtual void AfterUserSet(TPropertyModel &model, const QString &field);
};

// The one row of a property dialog without any widget: the values of every
// field in canonical text (integers and pick keys in decimal, money and
// quantities as "123.4500", dates as "yyyy-MM-dd", date-times as
// "yyyy-MM-ddTHH:mm:ss", empty for none), which categories are expanded and
// which row is selected. The grid widget only shows and edits this.
class TPropertyModel
{
public:
    TPropertyModel(const TPropTable &table, TPropertyRules &rules);

    const TPropTable &Table() const { return FTable; }

    QString Value(const QString &field) const { return FValues.value(field); }
    bool IsEmpty(const QString &field) const { return Value(field).isEmpty(); }
    int Int(const QString &field, int defaultValue = 0) const;
    TCurrency Money(const QString &field) const;
    TDateTime Date(const QString &field) const; // 0 when empty

    // Set by the program: no rules run. Texts are cut to the field's limit.
    void SetValue(const QString &field, const QString &value);
    void SetInt(const QString &field, int value) { SetValue(field, QString::number(value)); }
    void SetMoney(const QString &field, TCurrency value) { SetValue(field, value.ToText(4)); }
    void SetDate(const QString &field, TDateTime value); // 0 empties the cell
    void Clear() { FValues.clear(); }

    // Set by the user: refused for locked rows, then the dialog's rules run.
    bool SetByUser(const QString &field, const QString &value);
    // The next entry of a pick list (after the last: the first).
    void StepPick(const QString &field);

    TRowState State(const QString &field) const;
    // The value as the grid shows it: pick texts, ",0.00" money, "0.###"
    // quantities, "dd.MM.yyyy" dates; empty for rows that hide their text.
    QString DisplayText(const QString &field) const;

    bool IsExpanded(const QString &category) const { return FExpanded.contains(category); }
    void SetExpanded(const QString &category, bool expanded);

    const QString &Selected() const { return FSelected; }
    void Select(const QString &field) { FSelected = field; }

private:
    const TPropTable &FTable;
    TPropertyRules &FRules;
    QMap<QString, QString> FValues;
    QSet<QString> FExpanded;
    QString FSelected;
};

// Money with thousands grouping and two decimals in the local format
// (",0.00").
QString FormatMoney(TCurrency value);
// A quantity with at most three decimals ("0.###").
QString FormatQuantity(TCurrency value);
// All decimals that matter, "." as separator: 10.5 for 10.5000.
QString PlainNumber(TCurrency value);

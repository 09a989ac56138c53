#pragma once

#include "common/ByName.h"
#include "protocol/ConfigRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// What a configuration page shows of its section record, as a table of
// fields: one row per control, with the control's object name, its kind and
// how its value is read from and put into the record. The page widgets are
// bound by these names, so the mapping itself is plain, testable logic.

enum TParamKind {
    pkText,   // a line of text (QString)
    pkNumber, // a whole number in [Min, Max] (int)
    pkList,   // an item index of Items, -1 for no selection (int)
    pkFlag,   // a check box (bool)
};

struct TParamFieldSpec
{
    TByName ByName = TByName();
    QString Name = {};
    TParamKind Kind = pkText;
    int Min = 0;
    int Max = 0;
    bool StepButtons = true;   // number fields: with step buttons
    QStringList Items = {};    // list fields
    int MaxLength = 0;         // text fields: 0 for no limit
    std::function<QVariant(const TConfigParams &)> Read = {};
    std::function<void(TConfigParams &, const QVariant &)> Write = {};
};

using TParamFields = QList<TParamFieldSpec>;
// The values on a page, by field name.
using TParamValues = QMap<QString, QVariant>;

TParamValues ValuesOf(const TParamFields &fields, const TConfigParams &record);
// Puts every field of the page into the record; the rest stays as it is.
void ApplyValues(const TParamFields &fields, const TParamValues &values, TConfigParams &record);

// Copies one section of a record into another.
void CopySection(int section, const TConfigParams &from, TConfigParams &into);

// A page's objection to a write, or the warning that chooses its
// confirmation: the text and the field that receives the focus (may be
// empty).
struct TParamIssue
{
    QString Text;
    QString Field;

    bool operator==(const TParamIssue &) const = default;
};

// The field rows of a record member, so that page tables stay one line a field.
template <class T>
TParamFieldSpec TextField(const QString &name, T TConfigParams::*section, QString T::*member, int maxLength = 0)
{
    return {.Name = name,
            .Kind = pkText,
            .MaxLength = maxLength,
            .Read = [section, member](const TConfigParams &r) { return QVariant((r.*section).*member); },
            .Write = [section, member](TConfigParams &r, const QVariant &v) { (r.*section).*member = v.toString(); }};
}

template <class T>
TParamFieldSpec NumberField(const QString &name, T TConfigParams::*section, int T::*member, int min, int max,
                            bool stepButtons = true)
{
    return {.Name = name,
            .Kind = pkNumber,
            .Min = min,
            .Max = max,
            .StepButtons = stepButtons,
            .Read = [section, member](const TConfigParams &r) { return QVariant((r.*section).*member); },
            .Write = [section, member](TConfigParams &r, const QVariant &v) { (r.*section).*member = v.toInt(); }};
}

// A list whose item index is the stored value (offset: stored = index + offset);
// a stored value outside the list shows no selection.
template <class T>
TParamFieldSpec ListField(const QString &name, T TConfigParams::*section, int T::*member, const QStringList &items,
                          int offset = 0)
{
    const int count = int(items.size());
    return {.Name = name,
            .Kind = pkList,
            .Min = -1,
            .Max = count - 1,
            .Items = items,
            .Read = [section, member, offset, count](const TConfigParams &r) {
                const int index = (r.*section).*member - offset;
                return QVariant(index >= 0 && index < count ? index : -1);
            },
            .Write = [section, member, offset](TConfigParams &r, const QVariant &v) {
                const int index = v.toInt();
                (r.*section).*member = index < 0 ? -1 : index + offset;
            }};
}

template <class T>
TParamFieldSpec FlagField(const QString &name, T TConfigParams::*section, bool T::*member)
{
    return {.Name = name,
            .Kind = pkFlag,
            .Read = [section, member](const TConfigParams &r) { return QVariant((r.*section).*member); },
            .Write = [section, member](TConfigParams &r, const QVariant &v) { (r.*section).*member = v.toBool(); }};
}

#pragma once

#include "common/ByName.h"
#include "receipts/PropertyModel.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TPropertyGrid;
class TShell;

// What the receipt's property dialogs share: the grid over the dialog's
// model, the hint line, "OK" / "Отмена" / "По умолчанию", the first failed
// check shown at its row, Enter and Escape, and the window's size, place
// and expanded categories kept in the dialog's settings section.
class TPropertyDialog : public QDialog
{
public:
    struct TSpec
    {
        TByName ByName = TByName();
        QString ObjectName = {};
        QString Caption = {};
        QString Section = {}; // settings section of the window
        QSize DefaultSize = {};
        QSize MinimumSize = {};
    };

    TPropertyDialog(TShell &shell, const TSpec &spec, const TPropTable &table, TPropertyRules &rules);

    TPropertyModel &Model() { return FModel; }
    const TPropertyModel &Model() const { return FModel; }
    TPropertyGrid &Grid() { return *FGrid; }
    QString Hint() const;
    // The grid row of the field, as the user sees it.
    QTreeWidgetItem *RowByFieldName(const QString &field) const;

    // Places the window and expands the categories as last time, fills the
    // grid through Load and empties the hint. Called before each showing.
    void Prepare();

    // "OK": the pending edit committed, then the checks; the first failure
    // expands its category, selects its row and is shown; the dialog stays.
    void OkButtonClick();
    void DefaultButtonClick();

    void done(int result) override;

protected:
    virtual void Load() = 0;
    virtual std::optional<TPropError> Validate() const = 0;
    // After OK passed the checks: the record from the model.
    virtual void Store() = 0;
    virtual void LoadDefaults() = 0;
    virtual void EllipsisClicked(const QString &field) { Q_UNUSED(field); }

    TShell &Shell() { return FShell; }

private:
    void ShowError(const TPropError &error);

    TShell &FShell;
    TSpec FSpec;
    TPropertyModel FModel;
    TPropertyGrid *FGrid;
    QLabel *FHint;
};

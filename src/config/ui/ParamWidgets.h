#pragma once

#include "common/widgets/PasswordWidgets.h"
#include "config/ParamFields.h"

#include <functional>

class QDialog;
class QLayout;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QWidget;
class TDialogService;

// The controls of the configuration pages and their dialogs.

// The control of a field row: a line edit, spin box, list or check box
// carrying the field's name.
QWidget *NewParamField(const TParamFieldSpec &spec);
QVariant ParamFieldValue(const QWidget *field);
void SetParamFieldValue(QWidget *field, const QVariant &value);

// A read-only grid selecting whole rows, with its column titles.
QTableWidget *NewParamGrid(const QString &name, const QStringList &titles);
// Replaces the grid's rows by the cell texts; the check column shows
// its row's flag as a check mark instead of text.
void FillParamGrid(QTableWidget *grid, const QList<QStringList> &rows, int checkColumn = -1,
                   const QList<bool> &flags = {});

// The dialog's body above a right-aligned "OK" (default) / "Отмена" row;
// Отмена rejects, OK runs the dialog's own check.
void LayOutOkCancel(QDialog *dialog, QLayout *body, const std::function<void()> &okClick);

// A refusal in a message box ("Информация", error icon), then the focus on
// its field among the owner's children; true when there was one.
bool ShowRefusal(TDialogService &dialogs, QWidget *owner, const std::optional<TParamIssue> &issue);

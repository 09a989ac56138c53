#pragma once

#include "common/ByName.h"
#include "config/ParamFields.h"
#include "shell/ui/PageFrame.h"

#include <QMap>

class QPushButton;
class TShell;

// One write of a section: with MergeCurrent the register's current section
// is read first, so that what the page does not show keeps its values.
struct TConfigWriteStep
{
    int Section = {};
    bool MergeCurrent = false;
};

struct TConfigPageSpec
{
    TByName ByName = TByName();
    int Tag = {};
    QString Name = {};            // object name, "Page_Params_…"
    QString Header = {};
    QString ButtonPrefix = {};    // "ParamOfd" -> ParamOfdReadButton, …WriteButton, …DefaultButton
    QList<int> ReadSections = {};
    QList<TConfigWriteStep> WriteSteps = {};
    TParamFields Fields = {};
    QString DefaultQuestion = {}; // empty: the page has no defaults button
    QString SuccessText = {};     // the restart offer is appended
};

// The pattern every configuration page follows: locked until read from the
// current register; read (the factory number, then the page's sections),
// defaults after a question, checks and a confirmation before a write,
// the write itself, then the offer to restart the register. The page's
// fields are made from its field table; a page lays them out, adds what it
// has beyond them (tables, check buttons) through the hooks and supplies its
// checks.
class TConfigPage : public TPageFrame
{
public:
    TConfigPage(TShell &shell, TConfigPageSpec spec);

    void ResetPage() override;

protected:
    // The handlers behind the page's three buttons.
    void ReadPage();
    void WritePage();
    void DefaultPage();

    // The page's checks before a write: the confirmation text, or nothing
    // when the write is refused (the page has said why).
    virtual std::optional<QString> PrepareWrite() = 0;
    virtual void ShowDefaults() = 0;
    // Beyond the field table: after a read, into a record to write, and
    // the lock state of the page's other controls.
    virtual void ShowRecord(const TConfigParams &record) { Q_UNUSED(record); }
    virtual void CollectRecord(TConfigParams &record) { Q_UNUSED(record); }
    virtual void SetLocked(bool locked) { Q_UNUSED(locked); }

    TShell &Shell() { return FShell; }
    QWidget *Field(const QString &name) const { return FFields.value(name); }
    TParamValues Values() const;
    void ShowValues(const TParamValues &values);
    // A refusal in a message box, the focus on its field; true when there
    // was one.
    bool Refuse(const std::optional<TParamIssue> &issue);
    void FocusField(const QString &name);

    QPushButton *ReadButton() const { return FReadButton; }
    QPushButton *WriteButton() const { return FWriteButton; }
    QPushButton *DefaultButton() const { return FDefaultButton; }
    // The row of the three buttons (and the page's extra ones) at the bottom.
    void AddPageButtons();

private:
    void Lock(bool locked);

    TShell &FShell;
    TConfigPageSpec FSpec;
    QMap<QString, QWidget *> FFields;
    QPushButton *FReadButton;
    QPushButton *FWriteButton;
    QPushButton *FDefaultButton = nullptr;
};

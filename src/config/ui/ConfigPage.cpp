/*
 * Implements the behaviour shared by the configuration pages. A field widget is built for each
 * entry of the page's field table and kept by name. Lock clears and disables the fields until a
 * successful read. Reading fetches the register's common info, then reads each listed section into
 * one record, which is shown through the field table and the ShowRecord hook. Writing runs the
 * page's PrepareWrite check and a confirmation, then the factory number; for each step it reads
 * the section, applies the field values and the CollectRecord hook, and writes it. Success ends
 * with a restart offer.
 */
#include "config/ui/ConfigPage.h"

#include "config/ConfigOutcome.h"
#include "config/ui/ParamWidgets.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/DialogService.h"
#include "shell/ui/KktRestart.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/ParamField.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString RestartOffer = u"\r\n\r\nДля вступления изменений в силу необходимо перестартовать ККТ.\r\n\r\nСделать это сейчас?"_s;

} // namespace

TConfigPage::TConfigPage(TShell &shell, TConfigPageSpec spec)
    : TPageFrame(spec.Tag, spec.Header), FShell(shell), FSpec(std::move(spec)),
      FReadButton(NewPageButton(FSpec.ButtonPrefix + u"ReadButton"_s, u"Прочитать из ККТ"_s)),
      FWriteButton(NewPageButton(FSpec.ButtonPrefix + u"WriteButton"_s, u"Записать в ККТ"_s))
{
    setObjectName(FSpec.Name);
    // Widgets are keyed by field name, and Values and ShowValues walk this map. A name that
    // appears twice keeps only its last widget in the map.
    for (const TParamFieldSpec &field : std::as_const(FSpec.Fields)) {
        QWidget *widget = NewParamField(field);
        widget->setParent(this);
        FFields.insert(field.Name, widget);
    }
    // Without a question no defaults button is made: FDefaultButton stays null, and every use of
    // it checks for that.
    if (!FSpec.DefaultQuestion.isEmpty())
        FDefaultButton = NewPageButton(FSpec.ButtonPrefix + u"DefaultButton"_s, u"По умолчанию"_s);
}

void TConfigPage::AddPageButtons()
{
    QList<QPushButton *> buttons{FReadButton, FWriteButton};
    if (FDefaultButton)
        buttons.append(FDefaultButton);
    AddButtonRow(this, buttons);
    // A new page starts locked, just as after ResetPage, until it is read from a register.
    Lock(true);
}

void TConfigPage::ResetPage()
{
    Lock(true);
}

void TConfigPage::Lock(bool locked)
{
    for (auto it = FFields.cbegin(); it != FFields.cend(); ++it) {
        QWidget *field = it.value();
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            // Only combos are blanked when locking, by selecting index -1; check boxes are only
            // disabled.
            if (locked)
                combo->setCurrentIndex(-1);
            combo->setEnabled(!locked);
        } else if (qobject_cast<QCheckBox *>(field)) {
            field->setEnabled(!locked);
        } else {
            SetParamFieldEditable(field, !locked, false);
        }
    }
    // The read button is never disabled here, because reading is how the page unlocks.
    FWriteButton->setEnabled(!locked);
    if (FDefaultButton)
        FDefaultButton->setEnabled(!locked);
    SetLocked(locked);
}

TParamValues TConfigPage::Values() const
{
    TParamValues values;
    for (auto it = FFields.cbegin(); it != FFields.cend(); ++it)
        values.insert(it.key(), ParamFieldValue(it.value()));
    return values;
}

void TConfigPage::ShowValues(const TParamValues &values)
{
    // Keys with no matching field are skipped, so a value set may hold more than the page shows.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (QWidget *field = FFields.value(it.key()))
            SetParamFieldValue(field, it.value());
}

bool TConfigPage::Refuse(const std::optional<TParamIssue> &issue)
{
    return ShowRefusal(*FShell.Services().Dialogs, this, issue);
}

void TConfigPage::FocusField(const QString &name)
{
    if (QWidget *field = findChild<QWidget *>(name))
        field->setFocus();
}

void TConfigPage::ReadPage()
{
    TOperation op(FShell, {.LockSet = {FShell.NavTree(), FReadButton}, .Activity = u"Чтение данных"_s});
    // Any failed step returns early, before anything is shown or unlocked, so the page keeps its
    // previous lock state.
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
        return;
    TConfigParams record;
    // Each section is read into its own record and merged into the combined one by CopySection. On
    // the headers page, for example, the csHeaders and csOptions parts end up in one record.
    for (int section : std::as_const(FSpec.ReadSections)) {
        TConfigParams part;
        if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.ReadConfig(section, part); }))
            return;
        CopySection(section, part, record);
    }
    op.Close();
    ShowValues(ValuesOf(FSpec.Fields, record));
    Lock(false);
    ShowRecord(record);
    // The factory number shown is the one from the common info fetched at the start of the read.
    FShell.ShowKktNum(op.Client().CommonInfo().KktNum);
}

void TConfigPage::DefaultPage()
{
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, FSpec.DefaultQuestion, miQuestion, dbYesNo) == daYes)
        ShowDefaults();
}

void TConfigPage::WritePage()
{
    // A missing value means PrepareWrite refused the write and has already said why; otherwise its
    // text becomes the confirmation question.
    const std::optional<QString> confirmation = PrepareWrite();
    if (!confirmation
        || FShell.Services().Dialogs->Ask(u"Подтверждение"_s, *confirmation, miQuestion, dbOkCancel) != daOk)
        return;
    {
        TOperation op(FShell, {.LockSet = {FShell.NavTree(), FWriteButton}, .Activity = u"Запись данных"_s});
        QString kktNum;
        // The factory number is read before any section, and the write probe of each step is given
        // it.
        if (!op.Open() || !op.Run([&](TQZFRZorv740Protocol &client) { return ReadKktNum(client, kktNum); }))
            return;
        // The field values are collected once and applied to the record of every step.
        const TParamValues values = Values();
        for (const TConfigWriteStep &step : std::as_const(FSpec.WriteSteps)) {
            // What the section held judges a lost answer; some steps keep it.
            TConfigParams before;
            if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.ReadConfig(step.Section, before); }))
                return;
            // Without MergeCurrent the record starts empty, so anything not covered by the fields
            // or the CollectRecord hook goes out with default values. With it, as in the headers
            // page's csOptions step, settings the page does not show keep what the register held.
            TConfigParams record = step.MergeCurrent ? before : TConfigParams();
            ApplyValues(FSpec.Fields, values, record);
            CollectRecord(record);
            // A failed write stops the remaining steps; sections written by earlier steps stay
            // written.
            if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.WriteConfig(step.Section, record); },
                        TFailureHeadline::Link, TConfigOutcome::WriteProbe(kktNum, step.Section, before, record)))
                return;
        }
        op.Close();
    }
    // The restart question is asked only after the operation's scope has ended and op has been
    // destroyed.
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, FSpec.SuccessText + RestartOffer, miInformation, dbYesNo)
        == daYes)
        RestartKkt(FShell);
}

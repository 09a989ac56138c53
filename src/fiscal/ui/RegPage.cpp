/*
 * Edits the registration record FKKtRegInfo of the register and runs registration or
 * reregistration with it. The widgets map to a TRegPageData through tables of member pointers, and
 * TRegPageMapping converts between that page data and the record. The record is filled from the
 * register, from a cfg file, or reset from the cashier settings. Running trims the text fields,
 * reads the KKT number, validates the page, checks the drive and any stored registration, asks for
 * confirmation without holding a session, and then registers. A timer shows the current time while
 * the page is visible.
 */
#include "fiscal/ui/RegPage.h"

#include "common/widgets/Cursors.h"
#include "fiscal/FiscalOutcome.h"
#include "fiscal/RegFile.h"
#include "fiscal/RegRunChecks.h"
#include "fiscal/ui/RegReasonCombo.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/ParamField.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString FileFilter = u"*.cfg (*.cfg);;*.* (*)"_s;
const QString FileSuffix = u"cfg"_s;

} // namespace

TRegPage::TRegPage(TShell &shell) : TPageFrame(ptReg, u"Регистрация ККТ"_s), FShell(shell)
{
    setObjectName(u"Page_Reg"_s);
    BuildControls();
    connect(FRegOperTypeCombo, &QComboBox::currentIndexChanged, this, [this] { RegOperTypeComboChange(); });
    connect(FRegAutomatModeCB, &QCheckBox::clicked, this, [this] { RegAutomatModeCBClick(); });
    connect(FRegDateTimeTimer, &QTimer::timeout, this, [this] { RegDateTimeTimerTimer(); });
    connect(FRegReadFromKktButton, &QPushButton::clicked, this, [this] { RegReadFromKktButtonClick(); });
    connect(FRegSaveToFileButton, &QPushButton::clicked, this, [this] { RegSaveToFileButtonClick(); });
    connect(FRegLoadFromFileButton, &QPushButton::clicked, this, [this] { RegLoadFromFileButtonClick(); });
    connect(FRegExecButton, &QPushButton::clicked, this, [this] { RegExecButtonClick(); });
    RegOperTypeComboChange();
    // The factory number label keeps its "?" until a register is selected.
    ShowPageData(TRegPageMapping::FromRecord(FKKtRegInfo));
}

// Reasons are cleared and the type is set back to registration. The record is rebuilt empty apart
// from the cashier name and INN taken from the shell, and the label shows an empty KKT number.
void TRegPage::ResetPage()
{
    FRegReasonCombo->DeselectAll();
    SetOperType(rotRegistration);
    FKKtRegInfo = TKKTRegistrationInfo();
    FKKtRegInfo.CashierName = FShell.CashierName();
    FKKtRegInfo.CashierInn = FShell.CashierInn();
    FillRegPage(FKKtRegInfo);
}

void TRegPage::KktNumChanged(const QString &kktNum)
{
    FKKtRegInfo.KktNum = kktNum;
    FRegFactNumLabel->setText(u"ЗН ККТ:  "_s + kktNum);
}

void TRegPage::showEvent(QShowEvent *event)
{
    TPageFrame::showEvent(event);
    // The time is shown at once, rather than only at the timer's first timeout.
    RegDateTimeTimerTimer();
    FRegDateTimeTimer->start();
}

void TRegPage::hideEvent(QHideEvent *event)
{
    // The clock is stopped while the page is hidden and started again by showEvent.
    FRegDateTimeTimer->stop();
    TPageFrame::hideEvent(event);
}

void TRegPage::RegDateTimeTimerTimer()
{
    FRegDateTimeEdit->setText(FShell.Services().Now().toString(u"dd.MM.yyyy hh:mm:ss"_s));
}

// FTextFields pairs each edit with a QString member of TRegPageData. FModeBoxes and FTaxBoxes pair
// check boxes with flags in KktMode and TaxSystems. ShowPageData walks the same tables in the
// other direction, so a field added to a table is both read and shown.
TRegPageData TRegPage::PageData() const
{
    TRegPageData page;
    page.CheckedReasons = FRegReasonCombo->CheckedBits();
    for (const auto &[edit, member] : FTextFields)
        page.*member = edit->text();
    for (const auto &[box, flag] : FModeBoxes)
        page.KktMode.*flag = box->isChecked();
    for (const auto &[box, flag] : FTaxBoxes)
        page.TaxSystems.*flag = box->isChecked();
    page.OismPort = FRegOismPortSpin->value();
    page.OfdPort = FRegOfdPortSpin->value();
    return page;
}

void TRegPage::ShowPageData(const TRegPageData &page)
{
    FRegReasonCombo->SetCheckedBits(page.CheckedReasons);
    for (const auto &[edit, member] : FTextFields)
        edit->setText(page.*member);
    for (const auto &[box, flag] : FModeBoxes)
        box->setChecked(page.KktMode.*flag);
    for (const auto &[box, flag] : FTaxBoxes)
        box->setChecked(page.TaxSystems.*flag);
    FRegOismPortSpin->setValue(page.OismPort);
    FRegOfdPortSpin->setValue(page.OfdPort);
    // setChecked does not emit clicked, so the editability of the automat number is applied here.
    // A number shown while the automat box is unchecked is cleared.
    RegAutomatModeCBClick();
}

void TRegPage::FillRegPage(const TKKTRegistrationInfo &info)
{
    FRegFactNumLabel->setText(u"ЗН ККТ:  "_s + info.KktNum);
    ShowPageData(TRegPageMapping::FromRecord(info));
}

void TRegPage::CollectRegInfo(TKKTRegistrationInfo &info) const
{
    // The record takes the current time from the services at the moment of collecting.
    TRegPageMapping::ToRecord(PageData(), FShell.Services().Now(), info);
}

bool TRegPage::ValidateRegPage()
{
    // Only the first failure is reported. Its field gets the focus, with its text selected when
    // the failure asks for that.
    const std::optional<TRegFailure> failure = TRegValidation::Validate(PageData(), OperType());
    if (!failure)
        return true;
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, failure->Message, miError);
    FocusField(failure->Field, failure->SelectText);
    return false;
}

void TRegPage::FocusField(TRegField field, bool selectText)
{
    // A field with no widget in FFieldWidgets gives nullptr, and then nothing is focused.
    QWidget *widget = FFieldWidgets.value(field);
    if (!widget)
        return;
    widget->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && selectText)
        edit->selectAll();
}

TRegOperType TRegPage::OperType() const
{
    // Any index other than reregistration, including -1, counts as registration.
    return FRegOperTypeCombo->currentIndex() == rotReregistration ? rotReregistration : rotRegistration;
}

void TRegPage::SetOperType(TRegOperType operType)
{
    // The signal is blocked while the index is set, and the handler is called once directly, so it
    // runs even when the index does not change.
    const QSignalBlocker quiet(FRegOperTypeCombo);
    FRegOperTypeCombo->setCurrentIndex(operType);
    RegOperTypeComboChange();
}

void TRegPage::RegOperTypeComboChange()
{
    const bool reregistration = OperType() == rotReregistration;
    for (QWidget *widget : std::as_const(FReasonsRow))
        widget->setVisible(reregistration);
}

void TRegPage::RegAutomatModeCBClick()
{
    const bool automat = FRegAutomatModeCB->isChecked();
    if (!automat)
        FRegAutomatNumEdit->clear();
    SetParamFieldEditable(FRegAutomatNumEdit, automat, true);
}

QList<QWidget *> TRegPage::LockSet() const
{
    return {FShell.NavTree(), FRegLoadFromFileButton, FRegSaveToFileButton, FRegExecButton, FRegReadFromKktButton};
}

// The drive is refused when its state is unknown or when it has never been registered. Otherwise
// the registration record is read with 0, copied into FKKtRegInfo, shown on the page and its KKT
// number passed to the shell.
bool TRegPage::ReadRegFromKkt()
{
    TOperation op(FShell, {.LockSet = LockSet(), .Activity = u"Чтение данных"_s});
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
        return false;
    const TFNInfo fn = op.Client().StatusInfo().FNInfo;
    if (fn.Status == fsUnknown) {
        op.Refuse(u"ФН не обнаружен или неизвестное состояние ФН"_s);
        return false;
    }
    if (fn.RegistrationCount == 0) {
        op.Refuse(u"Данный ФН еще не зарегистрирован"_s);
        return false;
    }
    if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetRegistrationInfo(0, TSessionEnd::Keep); },
                TFailureHeadline::None))
        return false;
    FKKtRegInfo.CopyFrom(op.Client().RegistrationInfo());
    op.Close();
    FillRegPage(FKKtRegInfo);
    FShell.ShowKktNum(FKKtRegInfo.KktNum);
    return true;
}

void TRegPage::RegReadFromKktButtonClick()
{
    // A registration read from a drive can only be changed by reregistration, so the type switches
    // to it.
    if (ReadRegFromKkt())
        SetOperType(rotReregistration);
}

// The record's number is used when it has one. Otherwise the number is read quietly from the
// register, and a failed read gives an empty string.
QString TRegPage::KktNumForFile()
{
    if (!FKKtRegInfo.KktNum.isEmpty())
        return FKKtRegInfo.KktNum;
    TOperationSpec spec{.LockSet = LockSet(), .Activity = u"Чтение из ККТ зав. номера"_s};
    spec.Quiet = true;
    TOperation op(FShell, spec);
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
        return QString();
    op.Close();
    const QString kktNum = op.Client().CommonInfo().KktNum;
    FShell.ShowKktNum(kktNum);
    return kktNum;
}

void TRegPage::RegSaveToFileButtonClick()
{
    const QString kktNum = KktNumForFile();
    const QString fileName = FShell.Services().Dialogs->SaveFileName(
        {.Title = u"Сохранить как ..."_s,
         .Directory = FShell.Paths().ProgramDir,
         .FileName = TRegFile::ProposedName(kktNum),
         .Filter = FileFilter,
         .DefaultSuffix = FileSuffix});
    if (fileName.isEmpty())
        return;
    // The page is collected into the record, whose number is then set to the one used for the
    // proposed file name.
    CollectRegInfo(FKKtRegInfo);
    FKKtRegInfo.KktNum = kktNum;
    QString error;
    if (!TRegFile::Save(fileName, FKKtRegInfo, OperType(), error))
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, error, miError);
}

void TRegPage::RegLoadFromFileButtonClick()
{
    const QString fileName = FShell.Services().Dialogs->OpenFileName(
        {.Title = u"Выбор файла"_s, .Directory = FShell.Paths().ProgramDir, .Filter = FileFilter, .DefaultSuffix = FileSuffix});
    if (fileName.isEmpty())
        return;
    // Load overwrites operType with the type stored in the file; this value is there only in case
    // it does not.
    TRegOperType operType = rotRegistration;
    QString error;
    if (!TRegFile::Load(fileName, FKKtRegInfo, operType, error)) {
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, error, miError);
        return;
    }
    FillRegPage(FKKtRegInfo);
    // The page is filled before the type is set, so the reasons row shows or hides to match the
    // loaded type.
    SetOperType(operType);
}

void TRegPage::RegExecButtonClick()
{
    TRegPageData page = PageData();
    // The trimmed text is written back to the edits, so that validation and every later PageData
    // call see the same values.
    TRegPageMapping::Trim(page);
    for (const auto &[edit, member] : FTextFields)
        edit->setText(page.*member);
    QString kktNum;
    // The KKT number is read before validating, so a register that cannot be reached stops the run
    // before any validation message.
    if (!ReadRunKktNum(kktNum) || !ValidateRegPage())
        return;
    RunRegistration(kktNum);
}

bool TRegPage::ReadRunKktNum(QString &kktNum)
{
    TOperationSpec spec;
    spec.LockSet = LockSet();
    spec.PauseFirst = false;
    TOperation op(FShell, spec);
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
        return false;
    kktNum = op.Client().CommonInfo().KktNum;
    // The status bar and the other pages learn the number; the page keeps
    // the one it was filled with, which the run compares with the drive's.
    const QString pageKktNum = FKKtRegInfo.KktNum;
    FShell.ShowKktNum(kktNum);
    KktNumChanged(pageKktNum);
    op.Close();
    return true;
}

// The refusal may switch the page to reregistration and focus the field it names, after its
// message is given.
void TRegPage::Refuse(TOperation &op, const TRegRefusal &refusal)
{
    op.Refuse(refusal.Message);
    if (refusal.SwitchToReregistration)
        SetOperType(rotReregistration);
    if (refusal.Focus)
        FocusField(*refusal.Focus, refusal.SelectText);
}

// Status is read first, and CheckDrive may refuse for the chosen type. When the drive has been
// registered at least once, its stored registration is compared with the page and the record's KKT
// number. The session is closed while the user confirms, and the same operation later opens a new
// session with the shell's connection parameters to register.
void TRegPage::RunRegistration(const QString &kktNum)
{
    TOperationSpec spec;
    spec.LockSet = LockSet();
    spec.Headlines = false;
    TOperation op(FShell, spec);
    if (!op.Open()
        || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); },
                   TFailureHeadline::None))
        return;
    const TStatusInfo status = op.Client().StatusInfo();
    const TRegOperType operType = OperType();
    const TRegPageData page = PageData();
    if (const auto refusal = TRegRunChecks::CheckDrive(status, operType))
        return Refuse(op, *refusal);
    std::optional<TKKTRegistrationInfo> stored;
    if (status.FNInfo.RegistrationCount >= 1) {
        if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetRegistrationInfo(0, TSessionEnd::Keep); },
                    TFailureHeadline::None))
            return;
        stored = op.Client().RegistrationInfo();
        if (const auto refusal = TRegRunChecks::CheckStored(status, *stored, page, FKKtRegInfo.KktNum))
            return Refuse(op, *refusal);
    }
    // No session is held while the user decides.
    op.Close();
    const bool registration = operType == rotRegistration;
    {
        // The normal cursor is shown only while the question is open and is replaced at the end of
        // this block.
        const TNormalCursor normal;
        if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s,
                                           registration ? u"Выполнить регистрацию ККТ ?"_s
                                                        : u"Выполнить перерегистрацию ККТ ?"_s,
                                           miQuestion, dbOkCancel) != daOk)
            return;
    }
    FShell.SetActivity(registration ? u"  Выполняется регистрация ..."_s : u"  Выполняется перерегистрация ..."_s);
    FShell.Services().Waiter->ProcessPendingEvents();
    // The page is collected only after confirmation, so the record carries the time of the run.
    CollectRegInfo(FKKtRegInfo);
    const TConnectionParams params = FShell.ConnectionParams();
    if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.OpenSession(params); }, TFailureHeadline::None))
        return;
    // The reason code is adjusted from the type, the stored registration, if any, and the page's
    // offline mode flag.
    FKKtRegInfo.ReasonCode =
        TRegRunChecks::AdjustReasonCode(operType, stored, page.KktMode.Offline, FKKtRegInfo.ReasonCode);
    FKKtRegInfo.KktNum = kktNum;
    // The lambda gets a fixed copy whose KKT number is the one just read from the register, not
    // the page's number. The same record is given to RegistrationProbe.
    const TKKTRegistrationInfo record = FKKtRegInfo;
    if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.RegisterKKT(record, TSessionEnd::Keep); },
                TFailureHeadline::None, TFiscalOutcome::RegistrationProbe(registration, status, record)))
        return;
    op.Close();
}

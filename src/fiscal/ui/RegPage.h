#pragma once

#include "fiscal/RegPageData.h"
#include "fiscal/RegValidation.h"
#include "protocol/RegistrationInfo.h"
#include "shell/ui/PageFrame.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TOperation;
class TRegReasonCombo;
struct TRegRefusal;
class TShell;

// "Регистрация ККТ": the registration data of the register, filled by hand,
// from a registration file or from the register's current registration,
// and sent for a registration or re-registration.
class TRegPage final : public TPageFrame
{
public:
    explicit TRegPage(TShell &shell);
    void ResetPage() override;
    void KktNumChanged(const QString &kktNum) override;

    const TKKTRegistrationInfo &KKtRegInfo() const { return FKKtRegInfo; }

    void FillRegPage(const TKKTRegistrationInfo &info);
    void CollectRegInfo(TKKTRegistrationInfo &info) const;
    // False, with a message and the field focused, at the first failure.
    bool ValidateRegPage();
    bool ReadRegFromKkt();

    // The clock of the date/time field; runs while the page is shown.
    void RegDateTimeTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildRegGroup();
    QLineEdit *NewBoundField(const QString &name, QString TRegPageData::*field);
    QCheckBox *NewModeBox(const QString &name, const QString &caption, bool TKKTRegistrationMode::*flag);
    QCheckBox *NewTaxBox(const QString &name, const QString &caption, bool TKKTRegistrationTaxSystems::*flag);

    TRegPageData PageData() const;
    void ShowPageData(const TRegPageData &page);
    TRegOperType OperType() const;
    void SetOperType(TRegOperType operType);
    QList<QWidget *> LockSet() const;
    void FocusField(TRegField field, bool selectText);

    void RegOperTypeComboChange();
    void RegAutomatModeCBClick();
    void RegReadFromKktButtonClick();
    void RegSaveToFileButtonClick();
    void RegLoadFromFileButtonClick();
    void RegExecButtonClick();

    // The steps of the run: the factory number over a short connection,
    // then the checks, the confirmation and the command over a second one.
    bool ReadRunKktNum(QString &kktNum);
    void RunRegistration(const QString &kktNum);
    void Refuse(TOperation &op, const TRegRefusal &refusal);
    QString KktNumForFile();

    TShell &FShell;
    TKKTRegistrationInfo FKKtRegInfo;

    QComboBox *FRegOperTypeCombo = nullptr;
    QList<QWidget *> FReasonsRow;
    TRegReasonCombo *FRegReasonCombo = nullptr;
    QLineEdit *FRegDateTimeEdit = nullptr;
    QLabel *FRegFactNumLabel = nullptr;
    QCheckBox *FRegAutomatModeCB = nullptr;
    QLineEdit *FRegAutomatNumEdit = nullptr;
    QSpinBox *FRegOismPortSpin = nullptr;
    QSpinBox *FRegOfdPortSpin = nullptr;
    QList<std::pair<QLineEdit *, QString TRegPageData::*>> FTextFields;
    QList<std::pair<QCheckBox *, bool TKKTRegistrationMode::*>> FModeBoxes;
    QList<std::pair<QCheckBox *, bool TKKTRegistrationTaxSystems::*>> FTaxBoxes;
    QHash<int, QWidget *> FFieldWidgets; // TRegField -> control

    QPushButton *FRegLoadFromFileButton = nullptr;
    QPushButton *FRegSaveToFileButton = nullptr;
    QPushButton *FRegExecButton = nullptr;
    QPushButton *FRegReadFromKktButton = nullptr;
    QTimer *FRegDateTimeTimer = nullptr;
};

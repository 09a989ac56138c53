#pragma once

#include "shell/AppServices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class TKktEditForm;
class TKktListModel;
class TSettings;

// "Настройка": the register list, the response timeout and the trace
// switch, the cashier, the barcode scanner and the thresholds of the
// register check. Every showing reloads them
// from the settings; the list is edited as a working copy, and only OK
// writes anything.
class TSetupForm final : public QDialog
{
public:
    TSetupForm(TSettings &settings, QString logDirectory, TAppServices services, QWidget *parent = nullptr);

    // Centred over the parent. True after OK: the settings are stored (or
    // the failure was reported); the caller re-reads them.
    bool Execute();

    TKktEditForm *EditForm() const { return FEditForm; }
    const TKktListModel &KktList() const { return *FKktList; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildKktPage();
    QWidget *BuildCashierPage();
    QWidget *BuildScannerPage();
    QWidget *BuildHealthPage();
    // The machine's serial ports with their descriptions, the stored device
    // shown; empty: the port number decides.
    void FillScannerDevices(const QString &device);
    QString ScannerDevice() const;
    int CurrentRow() const;
    void SetCurrentRow(int row);

    void FormActivate();
    void TreeViewChange();
    void AddButtonClick();
    void EditButtonClick();
    void DeleteButtonClick();
    void OpenLogDirButtonClick();
    void OkButtonClick();

    TSettings &FSettings;
    QString FLogDirectory;
    TAppServices FServices;
    TKktListModel *FKktList = nullptr;
    TKktEditForm *FEditForm = nullptr;

    QTreeWidget *FTreeView = nullptr;
    QStackedWidget *FPageList = nullptr;
    QTableView *FKktListDBGrid = nullptr;
    QSpinBox *FTimeoutSpin = nullptr;
    QCheckBox *FLogEnabledCB = nullptr;
    QLineEdit *FCashierNameEdit = nullptr;
    QLineEdit *FCashierInnEdit = nullptr;
    QCheckBox *FScannerEnabledCB = nullptr;
    QSpinBox *FScannerComSpin = nullptr;
    QComboBox *FScannerDeviceCombo = nullptr;
    QList<QSpinBox *> FHealthLimitSpins; // in the order of HealthLimitKeys()
};

#pragma once

#include <QGroupBox>

class QPushButton;
class TFileNameEdit;
class TShell;

// The upload panels of "Сервис ККТ". Each button is its own lock set: it
// stays disabled while its upload runs. File names are checked and the
// files read whole before the register is contacted.

// The register's own firmware: upload, restart with the update, wait for
// the register and show the new version.
class TFirmwarePanel final : public QGroupBox
{
public:
    explicit TFirmwarePanel(TShell &shell, QWidget *parent = nullptr);
    TFileNameEdit *FileEdit() const { return FFwUpdateFilenameEdit; }

    void FwUpdateButtonClick();

private:
    // oUpdated: text is the new version; oNotUpdated: it says why not.
    enum TOutcome { oFailed, oUpdated, oNotUpdated, oNoAnswer };
    TOutcome RunUpdate(const QString &target, const QByteArray &data, QString &text);

    TShell &FShell;
    TFileNameEdit *FFwUpdateFilenameEdit;
    QPushButton *FFwUpdateButton;
};

// The two firmware images of the Wi-Fi module.
class TWiFiPanel final : public QGroupBox
{
public:
    explicit TWiFiPanel(TShell &shell, QWidget *parent = nullptr);
    TFileNameEdit *FileEdit1() const { return FFwWiFiUpdateFilename1Edit; }
    TFileNameEdit *FileEdit2() const { return FFwWiFiUpdateFilename2Edit; }

    void FwWifiUpdateButtonClick();

private:
    enum TOutcome { oFailed, oUpdated, oNoAnswer };
    TOutcome RunUpdate(const QString &path1, const QByteArray &data1, const QString &path2, const QByteArray &data2);

    TShell &FShell;
    TFileNameEdit *FFwWiFiUpdateFilename1Edit;
    TFileNameEdit *FFwWiFiUpdateFilename2Edit;
    QPushButton *FFwWifiUpdateButton;
};

// The logo picture printed on receipts.
class TLogoPanel final : public QGroupBox
{
public:
    explicit TLogoPanel(TShell &shell, QWidget *parent = nullptr);
    TFileNameEdit *FileEdit() const { return FLogoFilenameEdit; }

    void LoadLogoButtonClick();

private:
    bool Upload(const QString &path, const QByteArray &data);

    TShell &FShell;
    TFileNameEdit *FLogoFilenameEdit;
    QPushButton *FLoadLogoButton;
};

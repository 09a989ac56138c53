#pragma once

#include <QGroupBox>

class QLineEdit;
class TShell;

// The factory number and the Ethernet MAC live together in the register's
// "/base/sys/sys.cfg"; every write builds that file anew, uploads it and
// checks one second later that the register reports the new values.

// " Заводской номер ККТ ": read, or write a new number keeping the MAC.
class TKktNumBox final : public QGroupBox
{
public:
    explicit TKktNumBox(TShell &shell, QWidget *parent = nullptr);
    void Reset();

    void ServKktNumReadButtonClick();
    void ServKktNumWriteButtonClick();

private:
    TShell &FShell;
    QLineEdit *FServKktNumEdit;
};

// " MAC адрес модуля Ethernet ": read, or write a new MAC keeping the number.
class TKktMacBox final : public QGroupBox
{
public:
    explicit TKktMacBox(TShell &shell, QWidget *parent = nullptr);
    void Reset();

    void ServKktMacReadButtonClick();
    void ServKktMacWriteButtonClick();

private:
    TShell &FShell;
    QLineEdit *FServKktMacEdit;
};

// Factory mode: number and MAC written together, the MAC derived from the
// number as it is typed; the register is restarted afterwards.
class TFactoryNumMacPanel final : public QGroupBox
{
public:
    explicit TFactoryNumMacPanel(TShell &shell, QWidget *parent = nullptr);

    void FactKktNumEditChange();
    void FactKktNumMacWriteButtonClick();

private:
    TShell &FShell;
    QLineEdit *FFactKktNumEdit;
    QLineEdit *FFactKktMacEdit;
};

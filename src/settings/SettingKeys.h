#pragma once

#include <QString>

// Every settings key the program reads, with the one default every reader
// passes, so a missing key behaves the same everywhere.
struct TBoolKey
{
    QString Section;
    QString Key;
    bool Default;
};

struct TIntKey
{
    QString Section;
    QString Key;
    int Default;
};

struct TTextKey
{
    QString Section;
    QString Key;
    QString Default;
};

namespace SettingKeys {

using namespace Qt::Literals::StringLiterals;

inline const TBoolKey FactoryMode{u"Common"_s, u"FactoryMode"_s, false};
inline const TIntKey KktSelectedIndex{u"Common"_s, u"KktSelectedIndex"_s, 1};

inline const TTextKey CashierName{u"Cashier"_s, u"Name"_s, QString()};
inline const TTextKey CashierInn{u"Cashier"_s, u"INN"_s, QString()};

inline const TBoolKey ScannerEnabled{u"COMScaner"_s, u"Enabled"_s, false};
inline const TIntKey ScannerPort{u"COMScaner"_s, u"Port"_s, 1};
// A device path such as /dev/ttyACM0; when set it wins over the port number.
inline const TTextKey ScannerDevice{u"COMScaner"_s, u"Device"_s, QString()};

inline const TIntKey ConnectionTimeout{u"Connection"_s, u"Timeout"_s, 5};   // seconds
inline const TBoolKey ConnectionLog{u"Connection"_s, u"Log"_s, false};

// The passwords a new register entry starts with: the register's factory
// ones. Kept in the file so that a site with other factory passwords can
// change them; stored protected like every password.
inline const TTextKey DefaultConnPass{u"Defaults"_s, u"ConnPass"_s, u"Talvoni"_s};
inline const TTextKey DefaultUserPass{u"Defaults"_s, u"Pass"_s, u"30"_s};
// The factory password of the register's first cashier ("cashier1"), which
// the users page proposes with the administrator's (DefaultUserPass).
inline const TTextKey DefaultCashierPass{u"Defaults"_s, u"CashierPass"_s, u"1"_s};

// Thresholds of "Проверка ККТ" (HealthLimitKeys lists them for the settings
// dialog). Days, hours and seconds as the names say.
inline const TIntKey HealthFnExpiryWarnDays{u"Health"_s, u"FnExpiryWarnDays"_s, 30};
inline const TIntKey HealthFnExpiryErrorDays{u"Health"_s, u"FnExpiryErrorDays"_s, 3};
inline const TIntKey HealthUnsentWarnDays{u"Health"_s, u"UnsentWarnDays"_s, 3};
inline const TIntKey HealthUnsentErrorDays{u"Health"_s, u"UnsentErrorDays"_s, 25};
inline const TIntKey HealthShiftWarnHours{u"Health"_s, u"ShiftWarnHours"_s, 20};
inline const TIntKey HealthShiftErrorHours{u"Health"_s, u"ShiftErrorHours"_s, 24};
inline const TIntKey HealthClockWarnSecs{u"Health"_s, u"ClockWarnSecs"_s, 60};
inline const TIntKey HealthClockErrorSecs{u"Health"_s, u"ClockErrorSecs"_s, 300};

// The history database of the command-line tool: a file path or
// "postgresql://user@host/dbname"; empty: a file in the data folder.
inline const TTextKey FleetDatabase{u"Fleet"_s, u"Database"_s, QString()};

// "Обзор касс": its columns' widths ("120,90,…"; empty: the page's own
// shares) and whether each read goes into the history.
inline const TTextKey OverviewColumnWidths{u"Overview"_s, u"ColumnWidths"_s, QString()};
inline const TBoolKey OverviewWriteHistory{u"Overview"_s, u"WriteHistory"_s, false};

// The window's size when nothing is saved; a maximised window keeps its
// normal size and place here.
inline const TIntKey MainFormWidth{u"MainForm"_s, u"Width"_s, 880};
inline const TIntKey MainFormHeight{u"MainForm"_s, u"Height"_s, 700};
inline const TBoolKey MainFormMaximized{u"MainForm"_s, u"Maximized"_s, false};
// The position's default (centred on the screen) depends on the screen: the
// reader passes it.
inline const QString MainFormSection = u"MainForm"_s;
inline const QString MainFormLeft = u"Left"_s;
inline const QString MainFormTop = u"Top"_s;

} // namespace SettingKeys

#pragma once

#include "common/ByName.h"
#include "common/Currency.h"
#include "protocol/CashierRecords.h"
#include "protocol/InfoRecords.h"

#include <QString>

class TRegisterSession;

// The shift's operations, one for the window and the command-line tool.
// Each runs on an opened session and gives what there is to show; a
// failure stays in the session (the register's error, a refusal in the
// operation's words, the outcome of a lost answer), where each front end
// presents it.
namespace TShiftOperations {

struct TShiftChange
{
    TByName ByName = TByName();
    bool Open = true; // false: close the shift
    TCashierInfo Cashier = {};
    bool Print = false; // the register prints the report; otherwise it comes back as text
};

struct TCashMove
{
    TByName ByName = TByName();
    bool Bring = true; // false: take the sum out
    TCashierInfo Cashier = {};
    TCurrency Sum = {};
    bool Print = false;
};

struct TShiftResult
{
    bool Done = false;
    // The status read before the command; empty when it could not be read.
    TStatusInfo Before = {};
    bool StatusRead = false;
    // Refused: the shift was already open (opening) or not open (closing).
    // The session holds the refusal.
    bool Refused = false;
    int ShiftNum = 0; // the shift opened or closed
    QString Document; // the document's text when the register did not print it
};

// Reads the status, refuses a shift already in the state asked, runs the
// command with its outcome probe and fetches the report.
TShiftResult ChangeShift(TRegisterSession &session, const TShiftChange &change);
// Reads the status, runs the command with its outcome probe (the shift's
// totals before judge a lost answer) and fetches the document.
TShiftResult MoveCash(TRegisterSession &session, const TCashMove &move);

} // namespace TShiftOperations

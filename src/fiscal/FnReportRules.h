#pragma once

#include <QString>
#include <QStringList>

// The report list of the fiscal-drive reports page and the rules of its
// dialogs and memo lines.

enum TFnReportEntry { freRegistration, freSettlements, freFiscalDocument, freXReport, freCrpt };

QStringList FnReportEntries();

// The buttons an entry shows, from the top; an empty caption hides the
// button.
struct TFnReportButtons
{
    QString Request = {};
    QString Print = {};
    bool Copy = false;
    bool Crpt = false;   // the three buttons of the report folder
};
TFnReportButtons FnReportButtons(int entry);

// The readings statement's types; the report code is the index plus 1.
QStringList XReportTypes();

// The fields of the document dialog for a drive whose last document has
// the number fdCount (0: no documents).
struct TFdDialogFields
{
    QString Title = {}; // of the one-document mode
    int Maximum = 0;    // of the number; the range pair starts at Minimum
    int RangeMinimum = 0;
    int Value = 0;      // of the number; the range pair gets RangeMinimum
    bool ReadOnly = false;
};
TFdDialogFields FdDialogFields(int fdCount);
QString FdDialogHint(int mode, int fdCount);

// What the memo shows while a report or document is requested or printed;
// lines separated by "\n".
QString RegistrationReportHeading(int regNum, bool print);
QString DocumentHeading(int fdNum, bool copy, bool print);
// The dialog titles with the counts read from the register.
QString RegistrationNumberTitle(int registrationCount);
QString FdNumberTitle(int lastDocNum);

#pragma once

#include <QString>

// Where the program keeps its files. The program directory is the
// executable's. The settings file, the trace directory and the report
// directory live there when the program may write there and is not
// installed under /usr or /opt (a build, an unpacked folder); otherwise in
// the user's application-data directory. The program never asks for elevated rights.
struct TProgramPaths
{
    QString ProgramDir; // with a trailing separator; shipped files (firmware, logo) are looked for here
    QString DataDir;    // with a trailing separator

    QString SettingsFile() const { return DataDir + QStringLiteral("zorv740svc.ini"); }
    QString LogDir() const { return DataDir + QStringLiteral("TraceLog"); }
    QString ReportDir() const { return DataDir + QStringLiteral("CRPT"); }

    // The write test creates and removes a file of its own in the directory.
    static TProgramPaths Resolve(const QString &executableDir, const QString &userDataDir);
};

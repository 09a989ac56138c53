#pragma once

#include "common/ByName.h"

#include <QString>

// Where the history database lives, read from what the user typed: an
// SQLite file, or a PostgreSQL server given as a libpq-style URI.
struct TFleetHistoryLocation
{
    TByName ByName = TByName();
    QString Driver = {};   // "QSQLITE" or "QPSQL"
    QString FilePath = {}; // SQLite
    QString Host = {};     // PostgreSQL: a host name or a socket folder
    int Port = -1;         // -1: libpq's default
    QString User = {};
    QString Database = {};
    QString Options = {};  // connect options built here: "connect_timeout=N[;sslmode=MODE]"

    bool IsPostgres() const { return Driver == QLatin1String("QPSQL"); }

    // "sqlite:PATH" or a plain path; "postgresql://user@host[:port]/dbname"
    // with the host percent-encoded or in "?host=/dir". The query takes
    // host, port, user, dbname, sslmode and connect_timeout only, each value
    // of its kind (names without spaces, quotes, semicolons or backslashes),
    // so nothing typed reaches libpq as a keyword of its own. A password is
    // refused: libpq reads ~/.pgpass and PGPASSWORD itself, so it never
    // shows on a command line or in an error text; no refusal repeats what
    // was typed.
    static bool Parse(const QString &location, TFleetHistoryLocation &parsed, QString &errorText);

    // The location for messages: the file, or the server up to its host.
    QString Shown() const;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL server of a test's own: a fresh cluster in a temporary
// folder that listens on a Unix socket in that folder only (no TCP port),
// trusts its one user, and is stopped and removed with the object. Run as
// root, the server runs as the "postgres" system user, as PostgreSQL
// demands.
class TPgThrowaway
{
public:
    static constexpr int Port = 5432; // only names the socket file

    TPgThrowaway() = default;
    ~TPgThrowaway();
    TPgThrowaway(const TPgThrowaway &) = delete;
    TPgThrowaway &operator=(const TPgThrowaway &) = delete;

    // The newest /usr/lib/postgresql/*/bin with initdb and pg_ctl; empty
    // when PostgreSQL is not installed.
    static QString FindBinDir();

    // Makes the cluster and starts the server; false with ErrorText.
    bool Start();
    bool IsRunning() const { return FRunning; }
    // A fresh empty database; its "postgresql://user@socket-dir:port/name" URI.
    bool CreateDatabase(const QString &name, QString &uri);
    // The URI of a database on this server, whether it exists or not.
    QString Uri(const QString &database) const;
    const QString &ErrorText() const { return FErrorText; }

private:
    bool RunTool(const QString &tool, const QStringList &arguments, bool asServerUser);

    QString FBinDir;
    QTemporaryDir FFolder;
    bool FRunning = false;
    QString FErrorText;
};

#pragma once

#include "emulator/RegisterState.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

// The register state shared by the server thread and the tests, with its
// optional state file. Every change is written to the file at once, through a
// temporary file, so a killed emulator never leaves half a state behind. The
// contents of the register's files lie in a folder beside it ("FILE.files"),
// one file each, and only a file that changed is written again: a large file
// costs its own write once, not one on every later change.
class TRegisterStore
{
public:
    explicit TRegisterStore(QString fileName = {});

    // Reads the state file when it exists; a missing file keeps the default
    // state. An unreadable or malformed file is an error, and the file is
    // never written until a Load has succeeded, so it is not replaced.
    bool Load(QString *error = nullptr);
    // True when the last Load found a state file.
    bool Loaded() const { return FLoaded; }

    // Runs the action under the lock; the state is saved when it returns true.
    void Update(const std::function<bool(TRegisterState &)> &action);
    // Runs the action under the lock and saves afterwards.
    void WithState(const std::function<void(TRegisterState &)> &action);

    QString LastSaveError() const;

private:
    void SaveLocked();
    bool SaveBlobsLocked();
    void RemoveStaleBlobsLocked();
    QString BlobPath(const QString &name) const;

    mutable QMutex FMutex;
    TRegisterState FState;
    QString FFileName;
    QString FBlobFolder;
    // The contents each blob on disk holds, shared with the state's files,
    // so an unchanged file is recognised without comparing its bytes.
    QMap<QString, QByteArray> FSavedBlobs;
    QString FLastSaveError;
    bool FLoaded = false;
    bool FSaveAllowed = false;
};

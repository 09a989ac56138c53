/*
 * Keeps one register state in memory behind a mutex and mirrors it to a JSON state file plus a
 * blob folder named after that file with ".files" appended. Load fills the state and records which
 * blobs already match their files. Update runs an action under the lock and, when the action
 * reports a change, SaveLocked writes changed blobs, then the JSON, then deletes blobs whose
 * register file is gone. Saving stays off until a Load has run without error.
 */
#include "emulator/RegisterStore.h"

#include "emulator/RegisterStateJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QtDebug>

// An empty file name gives an empty blob folder too, and SaveLocked then never writes anything.
TRegisterStore::TRegisterStore(QString fileName)
    : FFileName(std::move(fileName))
    , FBlobFolder(FFileName.isEmpty() ? QString() : FFileName + QStringLiteral(".files"))
{
}

bool TRegisterStore::Load(QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = FFileName + QStringLiteral(": ") + text;
        return false;
    };
    // Having no file to read is not an error: the default state stays and saving is switched on,
    // so the first change creates the file.
    if (FFileName.isEmpty() || !QFile::exists(FFileName)) {
        QMutexLocker lock(&FMutex);
        FLoaded = false;
        FSaveAllowed = true;
        return true;
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const std::optional<TJsonValue> json = TJson::Parse(file.readAll());
    if (!json)
        return fail(QStringLiteral("not JSON"));
    QString why;
    std::optional<TRegisterState> state = TRegisterStateJson::FromJson(*json, &why, FBlobFolder);
    // On every failure FSaveAllowed keeps its value, which starts false, so later changes cannot
    // overwrite the file that failed to load.
    if (!state)
        return fail(why);
    QMutexLocker lock(&FMutex);
    FState = std::move(*state);
    // Blobs already on disk need no second write.
    FSavedBlobs.clear();
    for (const TRegisterFile &file : FState.Files.Files()) {
        const QString name = TRegisterStateJson::BlobName(file.Path);
        const QFileInfo blob(BlobPath(name));
        // Only the size is checked; the recorded entry shares the state's bytes, so
        // SaveBlobsLocked skips this file until its contents are replaced.
        if (blob.exists() && blob.size() == file.Data.size())
            FSavedBlobs.insert(name, file.Data);
    }
    FLoaded = true;
    FSaveAllowed = true;
    return true;
}

// The lock is held across both the action and the save, so concurrent callers change and write
// whole states one at a time.
void TRegisterStore::Update(const std::function<bool(TRegisterState &)> &action)
{
    QMutexLocker lock(&FMutex);
    if (action(FState))
        SaveLocked();
}

void TRegisterStore::WithState(const std::function<void(TRegisterState &)> &action)
{
    Update([&](TRegisterState &state) {
        action(state);
        return true;
    });
}

QString TRegisterStore::LastSaveError() const
{
    QMutexLocker lock(&FMutex);
    return FLastSaveError;
}

QString TRegisterStore::BlobPath(const QString &name) const
{
    return FBlobFolder + QLatin1Char('/') + name;
}

void TRegisterStore::SaveLocked()
{
    if (FFileName.isEmpty() || !FSaveAllowed)
        return;
    // Blobs first: the state never names contents that are not on disk.
    if (SaveBlobsLocked()) {
        QSaveFile file(FFileName);
        const QByteArray text = TJson::Serialize(TRegisterStateJson::ToJson(FState, FBlobFolder)).toUtf8();
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
            FLastSaveError.clear();
            RemoveStaleBlobsLocked();
            return;
        }
        FLastSaveError = file.errorString();
    }
    // The register keeps working from memory; the next change tries again.
    qWarning().noquote() << "state file" << FFileName << "not written:" << FLastSaveError;
}

bool TRegisterStore::SaveBlobsLocked()
{
    if (!QDir().mkpath(FBlobFolder)) {
        FLastSaveError = QStringLiteral("cannot create ") + FBlobFolder;
        return false;
    }
    for (const TRegisterFile &file : FState.Files.Files()) {
        const QString name = TRegisterStateJson::BlobName(file.Path);
        const auto saved = FSavedBlobs.constFind(name);
        // The same data pointer and size mean the state still holds the very buffer last written,
        // so the write is skipped without comparing bytes.
        if (saved != FSavedBlobs.constEnd() && saved->constData() == file.Data.constData()
            && saved->size() == file.Data.size())
            continue;
        QSaveFile blob(BlobPath(name));
        if (!blob.open(QIODevice::WriteOnly) || blob.write(file.Data) != file.Data.size() || !blob.commit()) {
            FLastSaveError = blob.errorString();
            return false;
        }
        // The blob is recorded only after its commit, so a failed write is tried again on the next
        // save.
        FSavedBlobs.insert(name, file.Data);
    }
    return true;
}

// Deletes only blobs that are recorded in FSavedBlobs; any other file in the folder is left alone.
void TRegisterStore::RemoveStaleBlobsLocked()
{
    QSet<QString> present;
    for (const TRegisterFile &file : FState.Files.Files())
        present.insert(TRegisterStateJson::BlobName(file.Path));
    for (auto it = FSavedBlobs.begin(); it != FSavedBlobs.end();) {
        if (present.contains(it.key())) {
            ++it;
        } else {
            QFile::remove(BlobPath(it.key()));
            it = FSavedBlobs.erase(it);
        }
    }
}

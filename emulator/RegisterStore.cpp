#include "emulator/RegisterStore.h"

#include "emulator/RegisterStateJson.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

TRegisterStore::TRegisterStore(QString fileName)
    : FFileName(std::move(fileName))
{
}

bool TRegisterStore::Load(QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = FFileName + QStringLiteral(": ") + text;
        return false;
    };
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
    std::optional<TRegisterState> state = TRegisterStateJson::FromJson(*json, &why);
    if (!state)
        return fail(why);
    QMutexLocker lock(&FMutex);
    FState = std::move(*state);
    FLoaded = true;
    FSaveAllowed = true;
    return true;
}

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

void TRegisterStore::SaveLocked()
{
    if (FFileName.isEmpty() || !FSaveAllowed)
        return;
    QSaveFile file(FFileName);
    const QByteArray text = TJson::Serialize(TRegisterStateJson::ToJson(FState)).toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
        FLastSaveError.clear();
        return;
    }
    // The register keeps working from memory; the next change tries again.
    FLastSaveError = file.errorString();
    qWarning().noquote() << "state file" << FFileName << "not written:" << FLastSaveError;
}

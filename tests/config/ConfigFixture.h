#pragma once

#include "support/MainFormFixture.h"

#include "protocol/ConfigText.h"
#include "protocol/Json.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "settings/SettingKeys.h"
#include "support/StandInLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

// The main window on a configuration page against the stand-in register,
// which restarts at once, and the register's configuration files.
class TConfigPageTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        Host.Settings().SetRestartMs(0);
        NewForm();
    }

    void Click(const QString &name) { Find<QPushButton>(name)->click(); }

    // What the register keeps in the section's file.
    QByteArray RegisterFile(int section)
    {
        QByteArray data;
        Host.WithState([&](TRegisterState &state) {
            if (const QByteArray *file = state.Files.Read(ConfigFilePath(section)))
                data = *file;
        });
        return data;
    }
    TJsonValue RegisterJson(int section) { return TJson::Parse(RegisterFile(section)).value_or(TJsonValue()); }
    TConfigParams RegisterConfig(int section)
    {
        TConfigParams params;
        ParseConfigText(TJson::DecodeText(RegisterFile(section)), params);
        return params;
    }
    void ChangeRegisterFile(int section, const std::function<void(TJsonValue &)> &change)
    {
        TJsonValue json = RegisterJson(section);
        change(json);
        Host.WithState([&](TRegisterState &state) {
            state.Files.Write(ConfigFilePath(section), TJson::Serialize(json).toUtf8());
        });
    }

    // Whether a session with these credentials opens on the register.
    bool CanLogIn(const QString &login, const QString &password, const QString &connectionPassword = QStringLiteral("Talvoni"))
    {
        // Right after a restart the register may not listen yet.
        TQZFRZorv740Protocol client;
        QElapsedTimer waited;
        waited.start();
        while (!client.Connect(StandInAddress(Host.Address(), Host.Port(), {.Connect = 100, .Read = 3000}))) {
            if (waited.hasExpired(10000))
                return false;
            QThread::msleep(20);
        }
        const bool ok
            = client.OpenSession({.ConnectionPassword = connectionPassword, .UserLogin = login, .UserPass = password});
        client.Disconnect();
        return ok;
    }

    int WriteFileRequests()
    {
        QStringList commands = Host.Faults().Commands();
        return int(commands.count(QStringLiteral("WriteFile")));
    }
};

#include "receipts/ui/DialogState.h"

#include "common/IniFile.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

TIniFile ReadSettingsFile(const TSettings &settings)
{
    TIniFile ini(settings.FileName());
    ini.Load(); // unreadable: every key gives its default
    return ini;
}

bool WriteSettings(TSettings &settings, const std::function<void(TIniFile &)> &fill)
{
    TIniFile scratch;
    fill(scratch);
    const TIniFile current = ReadSettingsFile(settings);
    TSettingsBatch batch(settings);
    bool changed = false;
    for (const QString &section : scratch.ReadSections())
        for (const QString &key : scratch.ReadSection(section)) {
            const QString value = scratch.ReadString(section, key, QString());
            if (current.ValueExists(section, key) && current.ReadString(section, key, QString()) == value)
                continue;
            batch.WriteString(section, key, value);
            changed = true;
        }
    return !changed || batch.Commit();
}

void RestorePlacement(QWidget &window, const TIniFile &ini, const QString &section, QSize defaultSize)
{
    const int width = ini.ReadInteger(section, u"Width"_s, defaultSize.width());
    const int height = ini.ReadInteger(section, u"Height"_s, defaultSize.height());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(width, height);
    const int left = ini.ReadInteger(section, u"Left"_s, screenSize.width() / 2 - width / 2);
    const int top = ini.ReadInteger(section, u"Top"_s, screenSize.height() / 2 - height / 2);
    window.setGeometry(left, top, qMax(width, window.minimumWidth()), qMax(height, window.minimumHeight()));
}

void SavePlacement(const QWidget &window, TIniFile &ini, const QString &section)
{
    const QRect geometry = window.geometry();
    ini.WriteInteger(section, u"Left"_s, geometry.left());
    ini.WriteInteger(section, u"Top"_s, geometry.top());
    ini.WriteInteger(section, u"Width"_s, geometry.width());
    ini.WriteInteger(section, u"Height"_s, geometry.height());
}

/*
 * Reads the settings file into one in-memory document and writes changes back through a batch.
 * WriteSettings lets a caller fill a scratch document, compares each of its keys with the current
 * file, and passes only the differing keys to one TSettingsBatch, which is committed once.
 * RestorePlacement and SavePlacement use the same four keys of a section, so a placement saved in
 * a dialog's done() is the one restored before its next showing.
 */
#include "receipts/ui/DialogState.h"

#include "common/IniFile.h"
#include "settings/Settings.h"
#include "shell/ui/ScreenPlacement.h"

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
            // A key missing from the file is always written, even with empty text; a key already
            // present with the same text is skipped.
            if (current.ValueExists(section, key) && current.ReadString(section, key, QString()) == value)
                continue;
            batch.WriteString(section, key, value);
            changed = true;
        }
    // When no key differed, no commit is attempted and the result is true; otherwise the result is
    // whatever Commit returns.
    return !changed || batch.Commit();
}

void RestorePlacement(QWidget &window, const TIniFile &ini, const QString &section, QSize defaultSize)
{
    const QSize size(ini.ReadInteger(section, u"Width"_s, defaultSize.width()),
                     ini.ReadInteger(section, u"Height"_s, defaultSize.height()));
    // The centred point is used only where Left or Top is missing; the saved rectangle is then
    // fitted to the current screens and the window's minimum size.
    const QPoint centred = CentredOnPrimaryScreen(size);
    const QPoint saved(ini.ReadInteger(section, u"Left"_s, centred.x()), ini.ReadInteger(section, u"Top"_s, centred.y()));
    window.setGeometry(PlaceOnCurrentScreens(QRect(saved, size), window.minimumSize()));
    KeepFrameOnScreen(&window);
}

void SavePlacement(const QWidget &window, TIniFile &ini, const QString &section)
{
    const QRect geometry = window.geometry();
    ini.WriteInteger(section, u"Left"_s, geometry.left());
    ini.WriteInteger(section, u"Top"_s, geometry.top());
    ini.WriteInteger(section, u"Width"_s, geometry.width());
    ini.WriteInteger(section, u"Height"_s, geometry.height());
}

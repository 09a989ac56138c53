#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QWidget;
class TIniFile;
class TSettings;

// The settings file as one document for the receipt dialogs: read once,
// written through a scratch document in one atomic replace.
TIniFile ReadSettingsFile(const TSettings &settings);
// Writes what fill puts into a scratch document; only keys whose text
// differs from the file's are written, so nothing changed writes nothing.
bool WriteSettings(TSettings &settings, const std::function<void(TIniFile &)> &fill);

// Size and place of a dialog kept in its settings section ("Left", "Top",
// "Width", "Height"); centred on the screen by default.
void RestorePlacement(QWidget &window, const TIniFile &ini, const QString &section, QSize defaultSize);
void SavePlacement(const QWidget &window, TIniFile &ini, const QString &section);

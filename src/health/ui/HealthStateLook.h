#pragma once

#include "health/HealthFindings.h"

#include <QColor>
#include <QIcon>

class QPalette;
class QStyle;

// How a check's state looks wherever it is shown: the style's icon, and a
// text colour chosen for the palette's base colour, so it reads in a light
// and a dark theme.
QIcon HealthStateIcon(const QStyle &style, THealthState state);
QColor HealthStateColour(THealthState state, const QPalette &palette);

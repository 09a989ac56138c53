#pragma once

#include "common/ByName.h"
#include "health/HealthFindings.h"

#include <QString>

// The colours of a state wherever a check is shown: its text on a light
// base and on a dark one (empty: the base's own text colour), and its
// cell's background on white paper. "#rrggbb".
struct THealthColours
{
    TByName ByName = TByName();
    QString Text = {};
    QString DarkText = {};
    QString Paper = {};
};

THealthColours HealthColours(THealthState state);

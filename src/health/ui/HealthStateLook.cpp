/*
 * Maps a check state to one of the style's standard icons and to a text colour from HealthColours
 * suited to the palette.
 */
#include "health/ui/HealthStateLook.h"

#include "health/HealthColours.h"

#include <QPalette>
#include <QStyle>

QIcon HealthStateIcon(const QStyle &style, THealthState state)
{
    switch (state) {
    case hsNormal:
        return style.standardIcon(QStyle::SP_DialogApplyButton);
    case hsWarning:
        return style.standardIcon(QStyle::SP_MessageBoxWarning);
    case hsError:
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case hsInfo:
        return style.standardIcon(QStyle::SP_MessageBoxInformation);
    // hsNoData, like any value outside the listed cases, gets the question icon.
    case hsNoData:
        break;
    }
    return style.standardIcon(QStyle::SP_MessageBoxQuestion);
}

QColor HealthStateColour(THealthState state, const QPalette &palette)
{
    // Dark base: light tones; light base: deep ones.
    const THealthColours colours = HealthColours(state);
    // A base lightness below 128 (of 255) counts as dark: a base of 40 picks DarkText.
    const QString name = palette.color(QPalette::Base).lightness() < 128 ? colours.DarkText : colours.Text;
    // An empty colour name falls back to the palette's own text colour.
    return name.isEmpty() ? palette.color(QPalette::Text) : QColor(name);
}

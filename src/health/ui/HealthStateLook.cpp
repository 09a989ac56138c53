#include "health/ui/HealthStateLook.h"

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
    case hsNoData:
        break;
    }
    return style.standardIcon(QStyle::SP_MessageBoxQuestion);
}

QColor HealthStateColour(THealthState state, const QPalette &palette)
{
    // Dark base: light tones; light base: deep ones.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    switch (state) {
    case hsNormal:
        return dark ? QColor(0x7d, 0xdc, 0x8f) : QColor(0x1b, 0x7a, 0x32);
    case hsWarning:
        return dark ? QColor(0xff, 0xc8, 0x57) : QColor(0x9a, 0x5b, 0x00);
    case hsError:
        return dark ? QColor(0xff, 0x85, 0x85) : QColor(0xc0, 0x1f, 0x1f);
    case hsInfo:
    case hsNoData:
        break;
    }
    return palette.color(QPalette::Text);
}

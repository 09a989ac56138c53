/*
 * Returns a fixed colour triple per state; hsInfo and hsNoData get only the grey paper, leaving
 * both text colours empty.
 */
#include "health/HealthColours.h"

using namespace Qt::Literals::StringLiterals;

THealthColours HealthColours(THealthState state)
{
    switch (state) {
    case hsNormal:
        return {.Text = u"#1b7a32"_s, .DarkText = u"#7ddc8f"_s, .Paper = u"#d9f2d9"_s};
    case hsWarning:
        return {.Text = u"#9a5b00"_s, .DarkText = u"#ffc857"_s, .Paper = u"#fff0c2"_s};
    case hsError:
        return {.Text = u"#c01f1f"_s, .DarkText = u"#ff8585"_s, .Paper = u"#f8d0d0"_s};
    case hsInfo:
    case hsNoData:
        break;
    }
    return {.Paper = u"#ececec"_s};
}

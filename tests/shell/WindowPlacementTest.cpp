/*
 * Checks, through one table of cases, how a saved window rectangle is fitted onto the screens
 * present now, with a least size of 760 by 440.
 */
#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const QRect Left(0, 0, 1920, 1050);
const QRect Right(1920, 0, 1280, 690);
const QSize Minimum(760, 440);

TEST(WindowPlacementTest, ASavedPlaceComesBackOnTheScreensThereAreNow)
{
    const struct
    {
        const char *Case;
        QRect Saved;
        QList<QRect> Screens;
        QRect Placed;
    } cases[] = {
        {"inside a screen: unchanged", {100, 80, 880, 700}, {Left, Right}, {100, 80, 880, 700}},
        {"on the second screen: stays there", {2000, 10, 880, 600}, {Left, Right}, {2000, 10, 880, 600}},
        {"mostly on the second screen: pulled inside it", {1800, 10, 880, 600}, {Left, Right}, {1920, 10, 880, 600}},
        {"larger than its screen: shrunk to it", {1950, 0, 1500, 900}, {Left, Right}, {1920, 0, 1280, 690}},
        {"a screen that is gone: on the first one", {4000, 2000, 880, 700}, {Left}, {1040, 350, 880, 700}},
        {"off to the upper left: moved in", {-3000, -200, 880, 700}, {Left, Right}, {0, 0, 880, 700}},
        {"smaller than the least size: grown", {10, 10, 300, 200}, {Left}, {10, 10, 760, 440}},
        {"a screen smaller than the least size: the least size wins", {0, 0, 880, 700}, {{0, 0, 640, 400}},
         {0, 0, 760, 440}},
        {"no screen at all: the saved size", {5, 5, 880, 700}, {}, {5, 5, 880, 700}},
    };
    // When the saved screen is gone, the window is clamped into the first screen: x = 1920 - 880 =
    // 1040 and y = 1050 - 700 = 350. The least size wins even over a smaller screen.
    for (const auto &c : cases)
        EXPECT_EQ(PlaceOnScreens(c.Saved, c.Screens, Minimum), c.Placed) << c.Case;
}

} // namespace

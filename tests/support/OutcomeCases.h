#pragma once

#include "session/OutcomeProbe.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstddef>

// One row of a judge's table: what the judge said and what it should say.
struct TOutcomeCase
{
    const char *Case;
    TOutcome Outcome;
    TOutcomeKind Kind;
    QString Line;
};

template <std::size_t N>
void ExpectOutcomes(const TOutcomeCase (&cases)[N])
{
    for (const TOutcomeCase &c : cases) {
        EXPECT_EQ(c.Outcome.Kind, c.Kind) << c.Case;
        EXPECT_EQ(c.Outcome.Line, c.Line) << c.Case;
    }
}

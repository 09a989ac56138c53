/*
 * Totals the receipt's position sums; no positions give a sum of 0.
 */
#include "emulator/SalesState.h"

qint64 TReceiptState::Sum() const
{
    qint64 sum = 0;
    for (const TReceiptPosition &position : Positions)
        sum += position.Sum;
    return sum;
}

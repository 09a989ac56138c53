#pragma once

#include <QByteArray>
#include <QString>

// What the fiscal drive makes of a marking code (GS1 data with group
// separators): its type, the goods identifier and the result of its own
// check of the crypto tail.
struct TMarkingCodeAnalysis
{
    // Types: 0 not identified, 1 short code (no crypto tail), 2 crypto tail
    // of 88 characters, 4 of 44 characters (both checked by the drive,
    // except for GTINs from 099..., for which it has no keys), 3 a tail of
    // 44 characters without the key group 91, 5 of 4 characters (not
    // checked by the drive).
    int McType = 0;
    QString GoodsId;        // "01" + GTIN + "21" + serial
    // 0 checked, 1 type not checked by the drive, 2 no keys, 3 no AI 91/92,
    // 4 other
    int CheckResult = 4;
    bool Valid = false;

    // The value of tag 2004 after the drive's check (bits: checked, valid).
    int FnRaw() const;
    // Tags 2106 after the marking operator confirmed the planned status.
    int OnlineRaw() const;

    // A crypto tail of one repeated character counts as forged, so tests
    // and users can try a negative check.
    static TMarkingCodeAnalysis Analyse(const QByteArray &code);
};

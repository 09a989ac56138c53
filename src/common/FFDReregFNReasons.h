#pragma once

#include <QList>
#include <QString>

// A reason for re-registering the register (fiscal data tag 1205). The reason
// code is a 64-bit integer used as a bit set: bit n set means the reason with
// BitNum n applies.
class TFFDReregFNReason
{
public:
    TFFDReregFNReason(int BitNum, QString Name);

    int BitNum() const { return FBitNum; }
    const QString &Name() const { return FName; }

    // Sets bit (b mod 32) for every bit number b; the upper half stays 0.
    // Negative bit numbers name no reason and are skipped.
    static qint64 GetReasonCode(const QList<int> &BitNums);
    // A full 64-bit test; bit numbers outside 0..63 are never set.
    static bool ReasonIsEnabled(int BitNum, qint64 Code);
    // Switching a reason off also clears bits 32..63.
    static void SetReasonEnabled(int BitNum, bool Enabled, qint64 &Code);

private:
    int FBitNum;
    QString FName;
};

// The reasons in the order the user sees them.
class TFFDReregFNReasonCollection
{
public:
    TFFDReregFNReasonCollection(); // all 23 reasons

    qsizetype Count() const { return FItems.size(); }
    const QList<TFFDReregFNReason> &Items() const { return FItems; }
    qsizetype Add(TFFDReregFNReason Reason);
    // Index must be within 0..Count()-1.
    const TFFDReregFNReason &GetItem(qsizetype Index) const { return FItems[Index]; }
    void SetItem(qsizetype Index, TFFDReregFNReason Reason) { FItems[Index] = std::move(Reason); }

    // The first reason with the bit number; empty when there is none.
    QString GetName(int BitNum) const;
    static QString GetReasonName(int BitNum);

private:
    QList<TFFDReregFNReason> FItems;
};

/*
 * Implements TLogTarget by collecting every text passed to WriteText, so tests compare formatted
 * output directly. FLock guards FTexts because WriteText may run on another thread while a test
 * reads Texts or Contains.
 */
#pragma once

#include "support/QStringPrinter.h"

#include "logging/LogTarget.h"

#include <QStringList>

#include <mutex>
#include <stdexcept>

// Keeps the formatted records; can refuse every record, or fail on records
// containing "boom".
class TMemoryLogTarget : public TLogTarget
{
public:
    explicit TMemoryLogTarget(bool asyncMode, bool ready = true, bool failsOnBoom = false)
        : TLogTarget(asyncMode), FReady(ready), FFailsOnBoom(failsOnBoom)
    {
        // The message-only format makes Texts hold the bare messages.
        SetLogRecordFormat(QStringLiteral("{message}"));
    }

    void WriteText(const QString &text) override
    {
        // The throw comes before the lock, so a failing text is never stored.
        if (FFailsOnBoom && text.contains(QLatin1String("boom")))
            throw std::runtime_error("target failure");
        const std::lock_guard lock(FLock);
        FTexts.append(text);
    }
    bool IsReady() override { return FReady; }

    QStringList Texts() const
    {
        const std::lock_guard lock(FLock);
        return FTexts;
    }
    bool Contains(const QString &text) const
    {
        const std::lock_guard lock(FLock);
        return FTexts.contains(text);
    }

private:
    bool FReady;
    bool FFailsOnBoom;
    mutable std::mutex FLock;
    QStringList FTexts;
};

#pragma once

#include "health/HealthFindings.h"

#include <QTableWidget>

// The findings of a check, one row each: check, state (icon and a colour
// taken from the palette, so it reads in a light and a dark theme), value
// and what to do. Long texts wrap.
class THealthTable final : public QTableWidget
{
public:
    explicit THealthTable(QWidget *parent = nullptr);

    void Show(const QList<THealthFinding> &findings);
    const QList<THealthFinding> &Findings() const { return FFindings; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void Paint();

    QList<THealthFinding> FFindings;
};

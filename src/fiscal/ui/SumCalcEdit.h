#pragma once

#include "common/Currency.h"

#include <QFrame>
#include <QLineEdit>

class QLabel;
class TSumCalculator;

// A sum field with a small calculator that drops down from its button. It
// takes what TSumEntry lets be typed and shows a sum with two decimals and
// the locale's separators once editing ends.
class TSumCalcEdit final : public QLineEdit
{
public:
    explicit TSumCalcEdit(QWidget *parent = nullptr);

    void SetValue(TCurrency sum);
    // Drops the calculator down under the field, starting from the sum in it.
    void ShowCalculator();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Reformat();
};

// The calculator: a display and its keys; "OK" puts the result into the
// field and closes, Escape or a click elsewhere closes without it.
class TSumCalcPopup final : public QFrame
{
public:
    TSumCalcPopup(TSumCalcEdit &edit, double start);
    ~TSumCalcPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Press(QChar key);
    void Done();

    TSumCalcEdit &FEdit;
    std::unique_ptr<TSumCalculator> FCalculator;
    QLabel *FDisplay;
};

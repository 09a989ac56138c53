#pragma once

#include <QComboBox>
#include <QList>

class QStandardItemModel;

// The re-registration reasons: a drop-down list with a check box per reason
// that stays open while reasons are ticked, showing the ticked names when
// closed. Its context menu ticks all, none or the opposite.
class TRegReasonCombo final : public QComboBox
{
public:
    explicit TRegReasonCombo(QWidget *parent = nullptr);

    // One entry per reason: its bit number and the text shown.
    void SetReasons(const QList<std::pair<int, QString>> &reasons);
    QList<int> CheckedBits() const; // in list order
    void SetCheckedBits(const QList<int> &bits);

    void SelectAll();
    void DeselectAll();
    void InvertAll();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString Summary() const;
    void Toggle(int row);

    QStandardItemModel *FModel;
};

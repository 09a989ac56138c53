/*
 * A drop-down whose items are checkable reasons, each carrying a bit number under BitRole in a
 * model owned by the widget. Event filters on the popup view and its viewport turn a left click or
 * the space bar into a toggle that keeps the list open. The paint override draws the joined names
 * of the ticked reasons where a combo shows its current item. Three context-menu actions, attached
 * to both the combo and the popup, tick all, none or the reverse. CheckedBits and SetCheckedBits
 * exchange the ticks as bit numbers in list order.
 */
#include "fiscal/ui/RegReasonCombo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

using namespace Qt::Literals::StringLiterals;

namespace {

// The role one past Qt::UserRole holds each item's reason bit, separate from its display text.
constexpr int BitRole = Qt::UserRole + 1;

} // namespace

TRegReasonCombo::TRegReasonCombo(QWidget *parent) : QComboBox(parent), FModel(new QStandardItemModel(this))
{
    setModel(FModel);
    // The viewport receives the mouse events and the view receives the keys, so the filter must be
    // installed on both.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    view()->setTextElideMode(Qt::ElideNone);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each action is added to both the combo and its popup view, so the same menu opens on either,
    // and each action calls the given member through a pointer to a member function.
    const auto addCommand = [this](const QString &caption, void (TRegReasonCombo::*command)()) {
        auto *action = new QAction(caption, this);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        addAction(action);
        view()->addAction(action);
    };
    addCommand(u"&Select all"_s, &TRegReasonCombo::SelectAll);
    addCommand(u"&Deselect all"_s, &TRegReasonCombo::DeselectAll);
    addCommand(u"&Invert all"_s, &TRegReasonCombo::InvertAll);
}

void TRegReasonCombo::SetReasons(const QList<std::pair<int, QString>> &reasons)
{
    // Clearing drops any earlier reasons and their ticks. The new items are checkable but not
    // selectable, and every one starts unchecked.
    FModel->clear();
    for (const auto &[bit, text] : reasons) {
        auto *item = new QStandardItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        item->setData(bit, BitRole);
        FModel->appendRow(item);
    }
    update();
}

QList<int> TRegReasonCombo::CheckedBits() const
{
    QList<int> bits;
    // Rows are scanned in model order, which is the order given to SetReasons, so the returned
    // bits follow the list rather than the order of ticking.
    for (int row = 0; row < FModel->rowCount(); ++row)
        if (FModel->item(row)->checkState() == Qt::Checked)
            bits.append(FModel->item(row)->data(BitRole).toInt());
    return bits;
}

void TRegReasonCombo::SetCheckedBits(const QList<int> &bits)
{
    // Every row is set: a row is ticked only when its bit is in the list, and bits with no row are
    // ignored. An empty list unticks everything, which is how DeselectAll works.
    for (int row = 0; row < FModel->rowCount(); ++row)
        FModel->item(row)->setCheckState(bits.contains(FModel->item(row)->data(BitRole).toInt()) ? Qt::Checked
                                                                                                : Qt::Unchecked);
    update();
}

void TRegReasonCombo::SelectAll()
{
    for (int row = 0; row < FModel->rowCount(); ++row)
        FModel->item(row)->setCheckState(Qt::Checked);
    update();
}

void TRegReasonCombo::DeselectAll()
{
    SetCheckedBits({});
}

void TRegReasonCombo::InvertAll()
{
    // Each row flips independently, so ticked rows become unticked and the others ticked; each
    // Toggle also requests a repaint.
    for (int row = 0; row < FModel->rowCount(); ++row)
        Toggle(row);
}

void TRegReasonCombo::Toggle(int row)
{
    QStandardItem *item = FModel->item(row);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    update();
}

QString TRegReasonCombo::Summary() const
{
    // The names are trimmed, which removes any leading space in the item text, and joined with ",
    // ". When nothing is ticked the closed combo shows empty text.
    QStringList names;
    for (int row = 0; row < FModel->rowCount(); ++row)
        if (FModel->item(row)->checkState() == Qt::Checked)
            names.append(FModel->item(row)->text().trimmed());
    return names.join(u", "_s);
}

void TRegReasonCombo::paintEvent(QPaintEvent *)
{
    // The closed list shows the ticked reasons, not a current entry.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The icon is cleared so that the summary alone is drawn, not the current item's icon.
    option.currentText = Summary();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TRegReasonCombo::eventFilter(QObject *watched, QEvent *event)
{
    // A click ticks the reason under the mouse and keeps the list open.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A release outside any item toggles nothing but is still consumed. Returning true keeps
        // the release from the combo's own handling of the popup.
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid())
            Toggle(index.row());
        return true;
    }
    // So does the space bar for the reason under the keyboard cursor.
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && view()->currentIndex().isValid()) {
        // The key is consumed only when the view has a valid current item; otherwise the space bar
        // falls through to the base class.
        Toggle(view()->currentIndex().row());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

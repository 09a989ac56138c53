#include "app/StatusPanels.h"

#include "common/gui/CommonGuiHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int IndicatorSize = 14;
constexpr int Widths[5] = {200, 170, 170, 250, 50};

// A panel keeps its width unless the text needs more: the program's fonts
// differ from system to system, and a factory number must not be cut off.
void SetPanelText(QLabel *panel, int index, const QString &text)
{
    panel->setText(text);
    panel->setFixedWidth(std::max(Widths[index], TCommonGuiHelper::GetWidthText(text, panel->font()) + 15));
}

// A green dot for a register that answered, a red one with a cross for one
// that did not.
QPixmap IndicatorImage(bool connected)
{
    QPixmap image(IndicatorSize, IndicatorSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(connected ? QColor(0x1e, 0x7e, 0x34) : QColor(0xa0, 0x1c, 0x1c), 1));
    painter.setBrush(connected ? QColor(0x3c, 0xc0, 0x5a) : QColor(0xe0, 0x3c, 0x3c));
    painter.drawEllipse(QRectF(1, 1, IndicatorSize - 2, IndicatorSize - 2));
    painter.setPen(QPen(Qt::white, 2));
    if (connected) {
        painter.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(6.2, 9.8), QPointF(10, 4.5)}));
    } else {
        painter.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
        painter.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
    }
    return image;
}

QLabel *NewImage(QWidget *parent, const QString &name, bool connected)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(IndicatorImage(connected));
    label->setVisible(false);
    return label;
}

} // namespace

TStatusPanels::TStatusPanels(QStatusBar *bar)
{
    QFont font = bar->font();
    font.setPointSize(8);
    font.setBold(true);
    bar->setFont(font);
    bar->setSizeGripEnabled(false);

    // Panel 0 holds the indicator images on its left.
    auto *first = new QWidget(bar);
    first->setObjectName(u"StatusPanel0Box"_s);
    auto *row = new QHBoxLayout(first);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(0);
    FConnectedImage = NewImage(first, u"ConnectedImage"_s, true);
    FNoConnectionImage = NewImage(first, u"NoConnectionImage"_s, false);
    row->addWidget(FConnectedImage);
    row->addWidget(FNoConnectionImage);

    for (int i = 0; i < 5; ++i) {
        FPanels[i] = new QLabel(i == 0 ? first : bar);
        FPanels[i]->setObjectName(u"StatusPanel"_s + QString::number(i));
        FPanels[i]->setFont(font);
    }
    row->addWidget(FPanels[0], 1);
    first->setFixedWidth(Widths[0]);
    bar->addWidget(first);
    for (int i = 1; i < 5; ++i) {
        FPanels[i]->setFixedWidth(Widths[i]);
        FPanels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(FPanels[i]);
    }
}

void TStatusPanels::SetKktName(const QString &name)
{
    const QString text = u"       "_s + name;
    FPanels[0]->setText(text);
    const int width = TCommonGuiHelper::GetWidthText(text, FPanels[0]->font()) + 15;
    FPanels[0]->parentWidget()->setFixedWidth(std::clamp(width, 200, 500));
}

void TStatusPanels::SetIPAddress(const QString &ipAddress)
{
    SetPanelText(FPanels[1], 1, u"  "_s + ipAddress);
}

void TStatusPanels::SetKktNum(const QString &kktNum)
{
    SetPanelText(FPanels[2], 2, u"  ЗН ККТ:  "_s + kktNum);
}

void TStatusPanels::SetActivity(const QString &text)
{
    SetPanelText(FPanels[3], 3, text);
}

void TStatusPanels::SetScannerState(const QString &text)
{
    SetPanelText(FPanels[4], 4, text);
}

void TStatusPanels::ShowConnState(bool connected)
{
    FConnectedImage->setVisible(connected);
    FNoConnectionImage->setVisible(!connected);
}

void TStatusPanels::HideConnState()
{
    FConnectedImage->setVisible(false);
    FNoConnectionImage->setVisible(false);
}

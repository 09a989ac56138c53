#include "shell/ui/PageFrame.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A colour between two, `share` of the way from the first to the second.
QColor Blend(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

TPageFrame::TPageFrame(int tag, const QString &header, QWidget *parent)
    : QWidget(parent), FTag(tag), FHeader(new QLabel(header, this)), FBody(new QVBoxLayout)
{
    FHeader->setObjectName(QStringLiteral("PageHeader"));
    FHeader->setAutoFillBackground(true);
    FHeader->setMargin(8);
    QFont font = FHeader->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    FHeader->setFont(font);
    ColourHeader();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FHeader);
    FBody->setContentsMargins(8, 8, 8, 8);
    // Set, not inherited: the frame's own layout has none between header and body.
    FBody->setSpacing(6);
    layout->addLayout(FBody, 1);
}

void TPageFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ColourHeader();
}

// A strip tinted towards the selection colour, in light and dark themes alike.
void TPageFrame::ColourHeader()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Blend(colours.color(QPalette::Window), colours.color(QPalette::Highlight), 0.18));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::WindowText));
    FHeader->setPalette(colours);
}

#include "app/StatusPanels.h"

#include "common/gui/CommonGuiHelper.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int IndicatorSize = 14;
constexpr int IndicatorLeft = 4;
constexpr int Widths[5] = {200, 170, 170, 250, 50};
constexpr int NameMaxWidth = 500;
// Room for the text beyond its measured width (frame and a little air).
constexpr int TextPadding = 15;
// The name never shrinks below the indicator and a few letters.
constexpr int NameMinWidth = 80;

// A panel keeps its width unless the text needs more: the program's fonts
// differ from system to system, and a factory number must not be cut off.
int PanelWidth(const QLabel *panel, const QString &text)
{
    return TCommonGuiHelper::GetWidthText(text, panel->font()) + TextPadding;
}

// A green dot for a register that answered, a red one with a cross for one
// that did not; drawn at the screen's pixel ratio, so it stays sharp when
// the desktop is scaled.
QPixmap IndicatorImage(bool connected, qreal pixelRatio)
{
    QPixmap image(QSize(IndicatorSize, IndicatorSize) * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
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
    label->setPixmap(IndicatorImage(connected, parent->devicePixelRatioF()));
    label->setFixedSize(IndicatorSize, IndicatorSize);
    label->setVisible(false);
    return label;
}

} // namespace

// A panel that elides its text when narrower than it: panel 0, the
// register's name after seven spaces with the indicator images lying on
// those spaces, and panel 3, the activity, in a small window.
class TElidedPanel final : public QLabel
{
public:
    using QLabel::QLabel;

    // The tool tip always holds the whole text.
    void SetFullText(const QString &text)
    {
        FFullText = text;
        setText(text);
        setToolTip(text.trimmed());
    }
    const QString &FullText() const { return FFullText; }

    // The whole text when it fits, else the text elided to the panel's width.
    void Fit()
    {
        // A framed label indents its text by half an "x".
        const int indentation = frameWidth() > 0 && indent() < 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0;
        const int room = contentsRect().width() - indentation;
        const bool fits = fontMetrics().horizontalAdvance(FFullText) <= room;
        setText(fits ? FFullText : fontMetrics().elidedText(FFullText, Qt::ElideRight, room));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        for (QLabel *image : findChildren<QLabel *>())
            image->move(IndicatorLeft, (height() - IndicatorSize) / 2);
    }

private:
    QString FFullText;
};

// The panels side by side, placed by hand so that they never overlap: the
// IP address, factory number and scanner panels keep their widths, the
// activity panel gives up its spare room first, then the name is elided,
// and in a window too small even for that the activity is elided too.
class TPanelRow final : public QWidget
{
public:
    static constexpr int Spacing = 2;

    explicit TPanelRow(QWidget *parent) : QWidget(parent) {}

    void SetPanels(TElidedPanel *name, TElidedPanel *activity, QLabel *const (&panels)[5])
    {
        FName = name;
        FActivity = activity;
        std::copy(std::begin(panels), std::end(panels), FPanels);
    }

    // Call after a text changed.
    void Rearrange()
    {
        updateGeometry();
        Arrange();
    }

    QSize sizeHint() const override { return {FixedWidth() + NamePreferred() + ActivityPreferred(), RowHeight()}; }
    QSize minimumSizeHint() const override
    {
        return {FixedWidth() + std::min(NameMinWidth, NamePreferred()) + std::min(NameMinWidth, ActivityNeed()),
                RowHeight()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        FLaidOut = true;
        Arrange();
    }

private:
    int NeedOf(int index) const { return PanelWidth(FPanels[index], FPanels[index]->text()); }
    int FixedOf(int index) const { return std::max(Widths[index], NeedOf(index)); }
    int NamePreferred() const { return std::clamp(PanelWidth(FName, FName->FullText()), Widths[0], NameMaxWidth); }
    int ActivityNeed() const { return PanelWidth(FActivity, FActivity->FullText()); }
    int ActivityPreferred() const { return std::max(Widths[3], ActivityNeed()); }
    int FixedWidth() const { return FixedOf(1) + FixedOf(2) + FixedOf(4) + 4 * Spacing; }
    int RowHeight() const { return FPanels[1]->sizeHint().height(); }

    // Nothing to arrange before the status bar has given the row its width.
    void Arrange()
    {
        if (!FLaidOut)
            return;
        const int free = width() - FixedWidth();
        int name = NamePreferred();
        int activity = ActivityPreferred();
        if (name + activity > free) {
            activity = std::max(ActivityNeed(), free - name);
            name = std::max(std::min(NameMinWidth, name), std::min(name, free - activity));
            if (name + activity > free)
                activity = std::max(std::min(NameMinWidth, activity), free - name);
        }
        const int widths[5] = {name, FixedOf(1), FixedOf(2), activity, FixedOf(4)};
        int x = 0;
        for (int i = 0; i < 5; ++i) {
            FPanels[i]->setGeometry(x, 0, widths[i], height());
            x += widths[i] + Spacing;
        }
        FName->Fit();
        FActivity->Fit();
    }

    TElidedPanel *FName = nullptr;
    TElidedPanel *FActivity = nullptr;
    QLabel *FPanels[5] = {};
    bool FLaidOut = false;
};

TStatusPanels::TStatusPanels(QStatusBar *bar)
{
    QFont font = bar->font();
    font.setPointSize(8);
    font.setBold(true);
    bar->setFont(font);
    bar->setSizeGripEnabled(false);

    FRow = new TPanelRow(bar);
    FRow->setObjectName(u"StatusPanelRow"_s);
    FNamePanel = new TElidedPanel(FRow);
    FPanels[0] = FNamePanel;
    FConnectedImage = NewImage(FNamePanel, u"ConnectedImage"_s, true);
    FNoConnectionImage = NewImage(FNamePanel, u"NoConnectionImage"_s, false);
    FActivityPanel = new TElidedPanel(FRow);
    FPanels[3] = FActivityPanel;
    for (int i = 0; i < 5; ++i) {
        if (i != 0 && i != 3)
            FPanels[i] = new QLabel(FRow);
        FPanels[i]->setObjectName(u"StatusPanel"_s + QString::number(i));
        FPanels[i]->setFont(font);
        FPanels[i]->setFrameShape(QFrame::StyledPanel);
    }
    FRow->SetPanels(FNamePanel, FActivityPanel, FPanels);
    bar->addWidget(FRow, 1);
    SetKktName(QString());
}

void TStatusPanels::SetKktName(const QString &name)
{
    FNamePanel->SetFullText(u"       "_s + name);
    FRow->Rearrange();
}

void TStatusPanels::SetPanelText(int index, const QString &text)
{
    if (index == 3)
        FActivityPanel->SetFullText(text);
    else
        FPanels[index]->setText(text);
    FRow->Rearrange();
}

void TStatusPanels::SetIPAddress(const QString &ipAddress)
{
    SetPanelText(1, u"  "_s + ipAddress);
}

void TStatusPanels::SetKktNum(const QString &kktNum)
{
    SetPanelText(2, u"  ЗН ККТ:  "_s + kktNum);
}

void TStatusPanels::SetActivity(const QString &text)
{
    SetPanelText(3, text);
}

void TStatusPanels::SetScannerState(const QString &text)
{
    SetPanelText(4, text);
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

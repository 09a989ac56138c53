#include "app/TransferPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::Literals::StringLiterals;

TTransferPanel::TTransferPanel(QWidget *parent)
    : QWidget(parent), FBar(new QProgressBar(this)), FText(new QLabel(this))
{
    setObjectName(u"TransferPanel"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FBar->setObjectName(u"TransferProgressBar"_s);
    FBar->setFixedWidth(BarWidth);
    FBar->setTextVisible(false);
    FText->setObjectName(u"TransferText"_s);
    // Two lines rather than a cut when the window is narrow.
    FText->setWordWrap(true);
    layout->addWidget(FBar);
    layout->addWidget(FText);
    hide();
}

void TTransferPanel::Show(const TTransferView &view)
{
    setVisible(view.Visible);
    if (!view.Visible)
        return;
    // A bar without end while the answer is awaited.
    FBar->setRange(0, view.Percent < 0 ? 0 : 100);
    FBar->setValue(qMax(0, view.Percent));
    FText->setText(view.Text);
}

#include "shell/ui/PageFrame.h"

#include <QLabel>
#include <QVBoxLayout>

TPageFrame::TPageFrame(int tag, const QString &header, QWidget *parent)
    : QWidget(parent), FTag(tag), FHeader(new QLabel(header, this)), FBody(new QVBoxLayout)
{
    FHeader->setObjectName(QStringLiteral("PageHeader"));
    FHeader->setStyleSheet(QStringLiteral("QLabel { background: #dde5ee; color: #1f3550; padding: 8px 10px;"
                                          " font-weight: bold; font-size: 11pt; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FHeader);
    FBody->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(FBody, 1);
}

#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// One page of the main window: its tag, a header strip and a body that the
// page's own widgets fill.
class TPageFrame : public QWidget
{
public:
    TPageFrame(int tag, const QString &header, QWidget *parent = nullptr);

    int Tag() const { return FTag; }
    QLabel *Header() const { return FHeader; }
    QVBoxLayout *Body() const { return FBody; }

private:
    int FTag;
    QLabel *FHeader;
    QVBoxLayout *FBody;
};

/*
 * Builds the widgets the pages share and places them in a TPageFrame's body layout: buttons in a
 * wrapping row, and an output memo or scroll area that take the body's free height. Text and
 * number fields are returned for the caller to place. Column fitting attaches a helper object to a
 * table that recomputes the widths at every resize of its viewport. Accessible names are taken
 * from the page header's text at the moment of the call.
 */
#include "shell/ui/PageWidgets.h"

#include "shell/ui/FlowLayout.h"
#include "shell/ui/Memo.h"
#include "shell/ui/PageFrame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QPushButton *NewPageButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumHeight(28);
    return button;
}

TMemo *AddPageMemo(TPageFrame *page, const QString &name)
{
    auto *memo = new TMemo(page);
    memo->setObjectName(name);
    NameAfterPage(memo, page);
    // Stretch 1 gives the memo whatever height the body's other items leave over.
    page->Body()->addWidget(memo, 1);
    return memo;
}

void AddButtonRow(TPageFrame *page, const QList<QPushButton *> &buttons)
{
    // The row is created without a parent; addLayout makes the body its owner.
    auto *row = new TFlowLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    page->Body()->addLayout(row);
}

QLineEdit *NewTextField(const QString &name, int maxLength, int minimumWidth, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (minimumWidth > 0)
        edit->setMinimumWidth(minimumWidth);
    return edit;
}

QSpinBox *NewNumberField(const QString &name, int minimum, int maximum, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

QScrollArea *AddScrolledContent(TPageFrame *page, QWidget *content, const QString &name)
{
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // Tab goes straight to the content's controls (the area scrolls to each).
    scroll->setFocusPolicy(Qt::NoFocus);
    page->Body()->addWidget(scroll, 1);
    return scroll;
}

QColor WarningTextColor(const QPalette &palette)
{
    // A window colour whose lightness is below 128 (of 0 to 255) counts as a dark theme, so, for
    // example, lightness 40 picks the light red.
    const bool darkTheme = palette.color(QPalette::Window).lightness() < 128;
    return darkTheme ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x00, 0x00);
}

namespace {

class TColumnShares final : public QObject
{
public:
    // Parented to the table, so the helper is deleted together with it.
    TColumnShares(QTableView *table, const QList<int> &shares) : QObject(table), FTable(table), FShares(shares)
    {
        // The last column stretches over what Fit leaves, including the remainders of the integer
        // division, so Fit never sets its width.
        table->horizontalHeader()->setStretchLastSection(true);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The filter watches the viewport rather than the table because the columns share the
        // viewport's width, which excludes the vertical scroll bar.
        table->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit()
    {
        int total = 0;
        for (int share : std::as_const(FShares))
            total += share;
        const int width = FTable->viewport()->width();
        for (int column = 0; column + 1 < FShares.size(); ++column)
            FTable->setColumnWidth(column, width * FShares[column] / std::max(total, 1));
    }

    QTableView *FTable;
    QList<int> FShares;
};

} // namespace

void FitColumnsToWidth(QTableView *table, const QList<int> &shares)
{
    new TColumnShares(table, shares);
}

void NameAfterPage(QWidget *output, const TPageFrame *page)
{
    // The header text is read once here; a later change of the header is not followed.
    output->setAccessibleName(u"Результат: "_s + page->Header()->text());
}

void SetUnlabelledName(QWidget *control, const QString &name)
{
    control->setAccessibleName(name);
    control->setToolTip(name);
}

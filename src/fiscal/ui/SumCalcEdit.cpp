/*
 * A line edit for money sums with a calculator popup. A validator accepts only text that
 * TSumEntry::IsTypable allows, and when editing finishes the text is rewritten in TSumEntry's
 * field form. The trailing arrow action or Alt+Down opens a TSumCalcPopup seeded with the parsed
 * sum. The popup passes its keys to a TSumCalculator, and on OK or Enter it evaluates, writes a
 * successful result back through SetValue and closes, which deletes it.
 */
#include "fiscal/ui/SumCalcEdit.h"

#include "fiscal/SumCalculator.h"
#include "fiscal/SumEntry.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QValidator>

using namespace Qt::Literals::StringLiterals;

namespace {

// The validator returns only Acceptable or Invalid, never Intermediate, so each keystroke must
// leave text that is typable on its own or it is rejected.
class TSumValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return TSumEntry::IsTypable(input) ? Acceptable : Invalid;
    }
};

// The keys of the calculator as they are laid out, row by row.
const QString KeyRows[] = {u"C<"_s, u"789/"_s, u"456*"_s, u"123-"_s, u"0.=+"_s};

} // namespace

TSumCalcEdit::TSumCalcEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new TSumValidator(this));
    setAlignment(Qt::AlignRight);
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(u"SumCalcAction"_s);
    drop->setToolTip(u"Калькулятор (Alt+Вниз)"_s);
    setAccessibleDescription(u"Калькулятор: Alt+Вниз"_s);
    connect(drop, &QAction::triggered, this, &TSumCalcEdit::ShowCalculator);
    // Text that parses is rewritten in canonical field form; text that fails to parse is left as
    // the user typed it.
    connect(this, &QLineEdit::editingFinished, this, &TSumCalcEdit::Reformat);
}

void TSumCalcEdit::keyPressEvent(QKeyEvent *event)
{
    // The button in the field takes no focus: the keyboard opens the
    // calculator with the key that opens a drop-down list.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)
        return ShowCalculator();
    QLineEdit::keyPressEvent(event);
}

void TSumCalcEdit::SetValue(TCurrency sum)
{
    setText(TSumEntry::FieldText(sum));
}

void TSumCalcEdit::Reformat()
{
    if (const std::optional<TCurrency> sum = TSumEntry::Parse(text()))
        SetValue(*sum);
}

void TSumCalcEdit::ShowCalculator()
{
    const std::optional<TCurrency> sum = TSumEntry::Parse(text());
    // Text that fails to parse seeds the calculator with 0. The popup is parented to the edit and
    // sets delete-on-close, so each opening creates a new popup that goes away when closed.
    auto *popup = new TSumCalcPopup(*this, sum ? sum->ToDouble() : 0);
    // The popup's right edge is aligned with the edit's right edge and its top with the edit's
    // bottom, so it drops down under the arrow.
    popup->move(mapToGlobal(QPoint(width() - popup->sizeHint().width(), height())));
    popup->show();
}

TSumCalcPopup::TSumCalcPopup(TSumCalcEdit &edit, double start)
    : QFrame(&edit, Qt::Popup), FEdit(edit), FCalculator(std::make_unique<TSumCalculator>(start)),
      FDisplay(new QLabel(this))
{
    setObjectName(u"SumCalcPopup"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    FDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FDisplay->setMinimumHeight(24);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->addWidget(FDisplay, 0, 0, 1, 4);
    // Row 0 holds the display across four columns and each string of KeyRows fills a grid row from
    // row 1 on. The '<' key is labelled with an arrow but still sends '<'.
    for (int row = 0; row < int(std::size(KeyRows)); ++row) {
        for (int column = 0; column < KeyRows[row].size(); ++column) {
            const QChar key = KeyRows[row].at(column);
            auto *button = new QToolButton(this);
            button->setText(key == u'<' ? u"←"_s : QString(key));
            button->setFixedSize(32, 26);
            connect(button, &QToolButton::clicked, this, [this, key] { Press(key); });
            grid->addWidget(button, row + 1, column);
        }
    }
    auto *ok = new QToolButton(this);
    ok->setObjectName(u"SumCalcOkButton"_s);
    ok->setText(u"OK"_s);
    ok->setFixedHeight(26);
    ok->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(ok, &QToolButton::clicked, this, &TSumCalcPopup::Done);
    // Row 1 holds only "C<" in columns 0 and 1, so the OK button spans the two free cells at
    // columns 2 and 3.
    grid->addWidget(ok, 1, 2, 1, 2);
    FDisplay->setText(FCalculator->Display());
}

TSumCalcPopup::~TSumCalcPopup() = default;

void TSumCalcPopup::Press(QChar key)
{
    FCalculator->Press(key);
    FDisplay->setText(FCalculator->Display());
}

void TSumCalcPopup::Done()
{
    // Pressing '=' first completes any pending operation. If the calculator fails the field keeps
    // its old text, but focus still returns to it and the popup closes.
    FCalculator->Press(u'=');
    if (!FCalculator->Failed())
        FEdit.SetValue(TCurrency::FromDouble(FCalculator->Value()));
    FEdit.setFocus();
    FEdit.selectAll();
    close();
}

void TSumCalcPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return Done();
    if (event->key() == Qt::Key_Backspace)
        return Press(u'<');
    if (event->key() == Qt::Key_Delete)
        return Press(u'C');
    const QString text = event->text();
    // Return and Enter finish, Backspace maps to '<' and Delete to 'C'. Any other single character
    // from the digits, point, comma, operators or '=' goes to the calculator, and all other keys
    // go to QFrame.
    if (text.size() == 1 && u"0123456789.,+-*/="_s.contains(text.front()))
        return Press(text.front());
    QFrame::keyPressEvent(event);
}

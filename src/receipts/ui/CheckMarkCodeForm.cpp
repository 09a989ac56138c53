/*
 * Collects a marking code and its check parameters into a TMarkingCodeInfo. Prepare fills both
 * lists from MarkCheck, selects the first planned status and cascades through
 * PlannedStatusComboChange into MeasureUnitComboChange. These reset quantity and fraction to 1 and
 * apply MarkCheck::FieldRule to decide which fields are editable. Enter is caught on the child
 * widgets: it moves focus to OK, and an Enter on OK clicks it. OK checks the code and quantity
 * before accepting, after which MarkingCodeInfo reads the fields.
 */
#include "receipts/ui/CheckMarkCodeForm.h"

#include "common/widgets/FieldLabels.h"
#include "receipts/MarkCheck.h"
#include "shell/DialogService.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Shell.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Upper bound of the fraction spin boxes; their lower bound is 1, so a denominator can never be
// zero.
constexpr int MaxPart = 999999999;

// A quantity shown as ",0.###": no trailing zeros.
class TQtyEdit final : public QDoubleSpinBox
{
public:
    explicit TQtyEdit(QWidget *parent) : QDoubleSpinBox(parent)
    {
        setDecimals(3);
        setRange(0, 99999.999);
        setGroupSeparatorShown(true);
    }

    // Formats with three decimals, then trims zeros only when a decimal point is present. 1.5
    // becomes "1.500" then "1.5"; 100 gives "100.000", then "100.", then "100", because chopping
    // stops at the point. Only the display changes, not the value.
    QString textFromValue(double value) const override
    {
        QString text = locale().toString(value, 'f', decimals());
        const QChar point = locale().decimalPoint().at(0);
        if (text.contains(point)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(1);
        }
        return text;
    }
};

QLabel *GreyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(palette);
    return label;
}

// Editable fields keep the normal look; read-only ones get the window's
// background, and with greyText also grey text.
void SetFieldLook(QAbstractSpinBox *field, bool editable, bool greyText)
{
    field->setReadOnly(!editable);
    field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    // Starting from the style's standard palette drops the look of an earlier rule, so a field
    // that becomes editable again loses its grey background and text. Read-only fields also leave
    // the Tab order.
    QPalette palette = field->style()->standardPalette();
    if (!editable)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    if (greyText)
        palette.setColor(QPalette::Text, Qt::gray);
    field->setPalette(palette);
}

// Each item carries its code as data, which PlannedStatus and MeasureUnit read back; an empty list
// gives 0 through an invalid QVariant.
void FillCombo(QComboBox *combo, const QList<MarkCheck::TChoice> &choices)
{
    combo->clear();
    for (const MarkCheck::TChoice &choice : choices)
        combo->addItem(choice.Text, choice.Code);
}

} // namespace

TCheckMarkCodeForm::TCheckMarkCodeForm(TShell &shell)
    : QDialog(shell.Window()), FShell(shell), FMarkCodeMemo(new QPlainTextEdit(this)),
      FPlannedStatusCombo(new QComboBox(this)), FProcessingModeSpin(new QSpinBox(this)),
      FMeasureUnitCombo(new QComboBox(this)), FQtyCalcEdit(new TQtyEdit(this)), FNumeratorSpin(new QSpinBox(this)),
      FDenominatorSpin(new QSpinBox(this)), FOkButton(new QPushButton(u"OK"_s, this)),
      FCancelButton(new QPushButton(u"Отмена"_s, this))
{
    setObjectName(u"CheckMarkCodeForm"_s);
    setWindowTitle(u"Проверка марки"_s);
    FMarkCodeMemo->setObjectName(u"MarkCodeMemo"_s);
    FMarkCodeMemo->setFont(TMemo::MonospaceFont());
    // Tab leaves the memo instead of inserting a tab character.
    FMarkCodeMemo->setTabChangesFocus(true);
    FPlannedStatusCombo->setObjectName(u"PlannedStatusCombo"_s);
    FProcessingModeSpin->setObjectName(u"ProcessingModeSpin"_s);
    // The processing mode is fixed at 0 and disabled, so MarkingCodeInfo always sends 0.
    FProcessingModeSpin->setRange(0, 0);
    FProcessingModeSpin->setEnabled(false);
    FMeasureUnitCombo->setObjectName(u"MeasureUnitCombo"_s);
    FQtyCalcEdit->setObjectName(u"QtyCalcEdit"_s);
    for (QSpinBox *spin : {FNumeratorSpin, FDenominatorSpin})
        spin->setRange(1, MaxPart);
    FNumeratorSpin->setObjectName(u"NumeratorSpin"_s);
    FDenominatorSpin->setObjectName(u"DenominatorSpin"_s);
    FOkButton->setObjectName(u"OkButton"_s);
    // Neither button is auto-default, so Enter never presses one behind the event filter's back.
    FOkButton->setAutoDefault(false);
    FCancelButton->setObjectName(u"CancelButton"_s);
    FCancelButton->setAutoDefault(false);
    BuildLayout();

    // activated fires only on a user choice, not on setCurrentIndex, which is why Prepare and
    // PlannedStatusComboChange call the handlers explicitly.
    connect(FPlannedStatusCombo, &QComboBox::activated, this, [this] { PlannedStatusComboChange(); });
    connect(FMeasureUnitCombo, &QComboBox::activated, this, [this] { MeasureUnitComboChange(); });
    connect(FOkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after BuildLayout so that every child widget existing now passes its keys through
    // eventFilter; widgets added later are not filtered.
    for (QWidget *field : findChildren<QWidget *>())
        field->installEventFilter(this);
    // Width is at least 620 and height comes from the layout, both fixed.
    setFixedSize(sizeHint().expandedTo({620, 0}));
}

void TCheckMarkCodeForm::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *codeLabel = new QHBoxLayout;
    codeLabel->addWidget(NewFieldLabel(u"Код марки"_s, FMarkCodeMemo, this));
    codeLabel->addWidget(GreyLabel(u"<2000>"_s, this));
    codeLabel->addStretch();
    layout->addLayout(codeLabel);
    FMarkCodeMemo->setFixedHeight(90);
    layout->addWidget(FMarkCodeMemo);
    layout->addWidget(GreyLabel(u"Текст, где GS1 = \"<0x1D>\". Можно вводить со сканера ШК."_s, this));

    auto *grid = new QGridLayout;
    int row = 0;
    const auto addField = [&](const QString &label, const QString &tag, QWidget *field) {
        grid->addWidget(NewFieldLabel(label, field, this), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(GreyLabel(tag, this), row, 2);
        ++row;
    };
    addField(u"Планируемый статус товара"_s, u"<2003>"_s, FPlannedStatusCombo);
    addField(u"Режим обраб. кода"_s, u"<2102>"_s, FProcessingModeSpin);
    addField(u"Мера количества"_s, u"<2108>"_s, FMeasureUnitCombo);
    addField(u"Количество"_s, u"<1023>"_s, FQtyCalcEdit);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    layout->addWidget(new QLabel(u"Дробная часть предмета расчета <1292>"_s, this));
    auto *part = new QGridLayout;
    QLabel *numerator = GreyLabel(u"Числитель"_s, this);
    numerator->setBuddy(FNumeratorSpin);
    QLabel *denominator = GreyLabel(u"Знаменатель"_s, this);
    denominator->setBuddy(FDenominatorSpin);
    part->addWidget(numerator, 0, 0);
    part->addWidget(denominator, 0, 1);
    part->addWidget(FNumeratorSpin, 1, 0);
    part->addWidget(FDenominatorSpin, 1, 1);
    layout->addLayout(part);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOkButton);
    buttons->addWidget(FCancelButton);
    layout->addLayout(buttons);
}

void TCheckMarkCodeForm::FillLists()
{
    FillCombo(FPlannedStatusCombo, MarkCheck::PlannedStatuses());
    FillCombo(FMeasureUnitCombo, MarkCheck::MeasureUnits());
}

void TCheckMarkCodeForm::Prepare()
{
    FillLists();
    // The cascade resets unit, quantity and fraction, so every showing starts from defaults
    // whatever the last one left.
    FPlannedStatusCombo->setCurrentIndex(0);
    PlannedStatusComboChange();
    FMarkCodeMemo->clear();
    FMarkCodeMemo->setFocus();
}

int TCheckMarkCodeForm::PlannedStatus() const
{
    return FPlannedStatusCombo->currentData().toInt();
}

int TCheckMarkCodeForm::MeasureUnit() const
{
    return FMeasureUnitCombo->currentData().toInt();
}

void TCheckMarkCodeForm::PlannedStatusComboChange()
{
    // The unit goes back to the first entry before FieldRule is asked, so the unit combo's
    // editability is judged for that first unit.
    FMeasureUnitCombo->setCurrentIndex(0);
    FMeasureUnitCombo->setEnabled(MarkCheck::FieldRule(PlannedStatus(), MeasureUnit()).MeasureUnitEditable);
    MeasureUnitComboChange();
}

void TCheckMarkCodeForm::MeasureUnitComboChange()
{
    // Values are reset before the rule's look is applied, so read-only fields also show 1.
    FQtyCalcEdit->setValue(1);
    FNumeratorSpin->setValue(1);
    FDenominatorSpin->setValue(1);
    const MarkCheck::TFieldRule rule = MarkCheck::FieldRule(PlannedStatus(), MeasureUnit());
    SetFieldLook(FQtyCalcEdit, rule.QtyEditable, rule.QtyTextGreyed);
    for (QSpinBox *spin : {FNumeratorSpin, FDenominatorSpin})
        SetFieldLook(spin, rule.PartEditable, !rule.PartEditable);
}

void TCheckMarkCodeForm::TakeScannedCode(const QString &code)
{
    QString text = code;
    // GS characters from a scanner become the visible text "<0x1D>", the form the hint under the
    // memo asks for when typing.
    FMarkCodeMemo->setPlainText(text.replace(QChar(0x1D), u"<0x1D>"_s));
}

TMarkingCodeInfo TCheckMarkCodeForm::MarkingCodeInfo() const
{
    TMarkingCodeInfo info;
    info.MC = FMarkCodeMemo->toPlainText();
    info.PlannedStatus = PlannedStatus();
    info.Qty = TCurrency::FromDouble(FQtyCalcEdit->value());
    info.MeasureUnit = MeasureUnit();
    info.ProcessingMode = FProcessingModeSpin->value();
    info.Timeout = -1;
    info.PartNumerator = FNumeratorSpin->value();
    info.PartDenominator = FDenominatorSpin->value();
    return info;
}

void TCheckMarkCodeForm::OkButtonClick()
{
    // A code of blanks only counts as missing; focus goes back to the offending field and the
    // dialog stays open.
    if (FMarkCodeMemo->toPlainText().trimmed().isEmpty()) {
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, u"Не введен код марки"_s, miError);
        FMarkCodeMemo->setFocus();
        return;
    }
    // The quantity range starts at 0, so zero is reachable and is refused here.
    if (FQtyCalcEdit->value() == 0) {
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, u"Не введено количество"_s, miError);
        FQtyCalcEdit->setFocus();
        return;
    }
    accept();
}

bool TCheckMarkCodeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter in any filtered field, the memo included, only moves focus to OK, so it cannot add a
    // line break. A second Enter, now on OK, clicks it. Returning true swallows the key.
    if (watched == FOkButton)
        FOkButton->click();
    else
        FOkButton->setFocus();
    return true;
}

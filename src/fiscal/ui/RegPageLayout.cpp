// The controls of the registration page and how they are laid out.
#include "fiscal/ui/RegPage.h"

#include "common/FFDReregFNReasons.h"
#include "common/widgets/FieldLabels.h"
#include "fiscal/ui/RegReasonCombo.h"
#include "shell/ui/FlowLayout.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/ParamField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The upper bound of both server port spinners; 65535 is the largest 16-bit port number, so the
// spinners cover every port from 0 upward.
constexpr int MaxPort = 65535;

// "<1012>" or "<1001>, <1002>" as a listener hears it: "Тег 1012", "Теги 1001, 1002".
QString TagsSpoken(const QString &tags)
{
    // Only the angle brackets are removed, so the separators stay: "<1001>, <1002>" becomes "1001,
    // 1002". The plural word is chosen by counting opening brackets, and more than one gives
    // "Теги".
    QString numbers = tags;
    numbers.remove(u'<').remove(u'>');
    return (tags.count(u'<') > 1 ? u"Теги "_s : u"Тег "_s) + numbers;
}

// A caption with the fiscal tag of its field beside it in grey; assistive
// technology hears the caption as plain text and the tag as its description.
QLabel *Caption(const QString &caption, const QString &tags = QString())
{
    // The caption is escaped because the label renders rich text. The tags follow after two
    // non-breaking spaces in a grey span. With no tags the label holds only the escaped caption
    // and gets no accessible description.
    QString html = caption.toHtmlEscaped();
    if (!tags.isEmpty())
        html += u"&nbsp;&nbsp;<span style=\"color:#808080\">"_s + tags.toHtmlEscaped() + u"</span>"_s;
    auto *label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    // The accessible name is the unescaped caption, so a screen reader never reads the HTML built
    // above.
    label->setAccessibleName(caption);
    if (!tags.isEmpty())
        label->setAccessibleDescription(TagsSpoken(tags));
    return label;
}

// The caption is the field's buddy; as its text is markup, the field also
// carries the plain caption and tag itself.
void LabelField(QLabel *caption, QWidget *field)
{
    // This must run after Caption has set the label's accessible name and description, because the
    // field copies them from the label. The buddy link lets the caption's mnemonic move focus to
    // the field.
    caption->setBuddy(field);
    field->setAccessibleName(caption->accessibleName());
    field->setAccessibleDescription(caption->accessibleDescription());
}

void AddRow(QGridLayout *grid, QLabel *caption, QWidget *field)
{
    // Each call appends one row below the rows already in the grid, with the caption in column 0
    // and the field in column 1, and labels the field on the way.
    const int row = grid->rowCount();
    LabelField(caption, field);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
}

// A group inside the registration data is named by its own title (else
// by the outer group's), the tags told apart as its description.
void NameGroup(QGroupBox *group)
{
    // indexOf gives -1 when the title has no '<', and left(-1) returns the whole string.
    // "Параметры сервера ОИСМ" is therefore named in full and gets no description. "Система
    // налогообложения  <1062>" is named "Система налогообложения" and described as "Тег 1062".
    const QString title = group->title();
    const qsizetype tags = title.indexOf(u'<');
    group->setAccessibleName(title.left(tags).trimmed());
    if (tags >= 0)
        group->setAccessibleDescription(TagsSpoken(title.mid(tags)));
}

// A server's URL and port in a box of their own.
QGroupBox *ServerBox(const QString &title, QLineEdit *url, QSpinBox *port)
{
    // The URL field gets stretch factor 1, so it takes the row's spare width while the port
    // spinner stays at its size hint.
    auto *box = new QGroupBox(title);
    NameGroup(box);
    auto *row = new QHBoxLayout(box);
    row->addWidget(NewFieldLabel(u"URL"_s, url));
    row->addWidget(url, 1);
    row->addWidget(NewFieldLabel(u"Порт"_s, port));
    row->addWidget(port);
    NameInGroup(url, box->title(), u"URL"_s);
    NameInGroup(port, box->title(), u"Порт"_s);
    return box;
}

// Check boxes of one width flowing in rows: as many columns as the page's
// width allows.
QGroupBox *CheckBoxGroup(const QString &title, const QList<QCheckBox *> &boxes)
{
    auto *group = new QGroupBox(title);
    NameGroup(group);
    auto *flow = new TFlowLayout(group);
    // The first pass finds the widest size hint and the second gives that width to every box as
    // its minimum. Every cell of the flow layout is then equally wide and the columns line up. In
    // the conditions group the widest caption sets the width for all ten boxes.
    int width = 0;
    for (QCheckBox *box : boxes)
        width = std::max(width, box->sizeHint().width());
    for (QCheckBox *box : boxes) {
        box->setMinimumWidth(width);
        flow->addWidget(box);
    }
    return group;
}

} // namespace

// Appends the edit with its TRegPageData member to FTextFields, so code that walks that list can
// move the text between the edit and the matching member without naming each field.
QLineEdit *TRegPage::NewBoundField(const QString &name, QString TRegPageData::*field)
{
    QLineEdit *edit = NewTextField(name, 0, 0);
    FTextFields.append({edit, field});
    return edit;
}

// Records the box with its TKKTRegistrationMode flag in FModeBoxes, the mode and condition
// counterpart of FTextFields.
QCheckBox *TRegPage::NewModeBox(const QString &name, const QString &caption, bool TKKTRegistrationMode::*flag)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    FModeBoxes.append({box, flag});
    return box;
}

// Records the box with its TKKTRegistrationTaxSystems flag in FTaxBoxes. A box made without this
// call, like the ЕНВД one, is not in the list.
QCheckBox *TRegPage::NewTaxBox(const QString &name, const QString &caption, bool TKKTRegistrationTaxSystems::*flag)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    FTaxBoxes.append({box, flag});
    return box;
}

// Builds the page top to bottom: a head grid of operation type, date/time, reasons, cashier and
// FFD version, then the registration group, all inside a scroll area. Below come the button row, a
// hidden second row and the date/time timer. The timer is created here but not started.
void TRegPage::BuildControls()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);

    FRegOperTypeCombo = new QComboBox;
    FRegOperTypeCombo->setObjectName(u"RegOperTypeCombo"_s);
    // The item order fixes what each index means: index 0 is registration and index 1 is
    // re-registration.
    FRegOperTypeCombo->addItems({u"Регистрация ККТ"_s, u"Перерегистрация ККТ"_s});
    FRegReasonCombo = new TRegReasonCombo;
    FRegReasonCombo->setObjectName(u"RegReasonCombo"_s);
    QList<std::pair<int, QString>> reasons;
    const TFFDReregFNReasonCollection collection;
    // Only the bits from TRegPageMapping::ListedReasonBits become entries. Each name is prefixed
    // with a space, which the combo's summary trims away again.
    for (int bit : TRegPageMapping::ListedReasonBits())
        reasons.append({bit, u" "_s + collection.GetName(bit)});
    FRegReasonCombo->SetReasons(reasons);
    FRegDateTimeEdit = new QLineEdit;
    FRegDateTimeEdit->setObjectName(u"RegDateTimeEdit"_s);
    SetParamFieldEditable(FRegDateTimeEdit, false, true);
    auto *ffdCombo = new QComboBox;
    ffdCombo->setObjectName(u"RegFfdKKtVerCombo"_s);
    ffdCombo->addItem(u"ФФД 1.2"_s);
    // The FFD version combo holds a single fixed entry and is disabled, so it only displays the
    // version.
    ffdCombo->setEnabled(false);

    auto *head = new QGridLayout;
    head->setColumnStretch(1, 1);
    AddRow(head, Caption(u"Тип операции"_s), FRegOperTypeCombo);
    AddRow(head, Caption(u"Дата/время"_s, u"<1012>"_s), FRegDateTimeEdit);
    // This row is built by hand rather than through AddRow so that its caption can be kept in
    // FReasonsRow together with the combo.
    QLabel *reasonsCaption = Caption(u"Причины перерегистрации"_s, u"<1205>"_s);
    LabelField(reasonsCaption, FRegReasonCombo);
    const int reasonsRow = head->rowCount();
    head->addWidget(reasonsCaption, reasonsRow, 0);
    head->addWidget(FRegReasonCombo, reasonsRow, 1);
    FReasonsRow = {reasonsCaption, FRegReasonCombo};
    // The captions keep their width when the reasons are hidden.
    head->setColumnMinimumWidth(0, reasonsCaption->sizeHint().width());
    QLineEdit *cashierName = NewBoundField(u"RegCashierNameEdit"_s, &TRegPageData::CashierName);
    QLineEdit *cashierInn = NewBoundField(u"RegCashierInnEdit"_s, &TRegPageData::CashierInn);
    // FFieldWidgets maps each TRegField id, stored as an int, to its control, so a field can be
    // looked up by id when it must be focused.
    FFieldWidgets.insert(rfCashierName, cashierName);
    FFieldWidgets.insert(rfCashierInn, cashierInn);
    AddRow(head, Caption(u"Кассир"_s, u"<1021>"_s), cashierName);
    AddRow(head, Caption(u"ИНН кассира"_s, u"<1203>"_s), cashierInn);
    AddRow(head, Caption(u"Версия ФФД ККТ"_s, u"<1209>"_s), ffdCombo);
    column->addLayout(head);
    column->addWidget(BuildRegGroup());
    column->addStretch(1);

    AddScrolledContent(this, content, u"RegScrollArea"_s);

    FRegLoadFromFileButton = NewPageButton(u"RegLoadFromFileButton"_s, u"Загрузить из файла"_s);
    FRegSaveToFileButton = NewPageButton(u"RegSaveToFileButton"_s, u"Сохранить в файл"_s);
    FRegExecButton = NewPageButton(u"RegExecButton"_s, u"Выполнить операцию"_s);
    FRegReadFromKktButton = NewPageButton(u"RegReadFromKktButton"_s, u"Прочитать из ККТ"_s);
    FRegReadFromKktButton->setToolTip(u"Прочитать из ККТ параметры текущей регистрации"_s);
    // The four buttons appear in this order in one row: load, save, execute, read from the
    // register.
    AddButtonRow(this, {FRegLoadFromFileButton, FRegSaveToFileButton, FRegExecButton, FRegReadFromKktButton});
    // The second row is kept hidden: resetting the drive belongs to the
    // fiscal drive's service page.
    auto *secondRow = new QWidget(this);
    // The reset button in this row is not connected to any handler here, and the row is hidden
    // before it is added to the page body.
    secondRow->setObjectName(u"RegSecondButtonRow"_s);
    auto *secondLayout = new QHBoxLayout(secondRow);
    secondLayout->setContentsMargins(0, 0, 0, 0);
    secondLayout->addWidget(NewPageButton(u"RegResetFnButton"_s, u"Сброс ФН и регистрация ККТ"_s));
    secondLayout->addStretch(1);
    secondRow->hide();
    Body()->addWidget(secondRow);

    // The timer is parented to the page and fires every 1000 ms, so the date/time field can be
    // refreshed once a second while the timer runs.
    FRegDateTimeTimer = new QTimer(this);
    FRegDateTimeTimer->setObjectName(u"RegDateTimeTimer"_s);
    FRegDateTimeTimer->setInterval(1000);
    // The reasons combo is the last control entered in the field map.
    FFieldWidgets.insert(rfReasons, FRegReasonCombo);
}

QWidget *TRegPage::BuildRegGroup()
{
    // Builds the registration group top to bottom: the factory-number label, the text fields,
    // three check-box groups and two server boxes.
    auto *group = new QGroupBox(u"Регистрационные данные"_s);
    auto *layout = new QVBoxLayout(group);
    // Shows "?" until a factory number is set; the bold font sets the label apart from the fields.
    FRegFactNumLabel = new QLabel(u"ЗН ККТ:  ?"_s);
    FRegFactNumLabel->setObjectName(u"RegFactNumLabel"_s);
    QFont bold = FRegFactNumLabel->font();
    bold.setBold(true);
    FRegFactNumLabel->setFont(bold);
    layout->addWidget(FRegFactNumLabel);

    auto *fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    // The lambda captures by reference and does three things for one text field: it binds the
    // field, maps it under its TRegField id and adds its captioned row. It returns the edit so
    // that a caller can keep it, as the automat number field does.
    const auto field = [&](TRegField id, const QString &caption, const QString &tag, const QString &name,
                           QString TRegPageData::*member) {
        QLineEdit *edit = NewBoundField(name, member);
        FFieldWidgets.insert(id, edit);
        AddRow(fields, Caption(caption, tag), edit);
        return edit;
    };
    field(rfOwnerInn, u"ИНН пользователя"_s, u"<1018>"_s, u"RegOwnerInnEdit"_s, &TRegPageData::OwnerInn);
    field(rfOwnerName, u"Наименование пользователя"_s, u"<1048>"_s, u"RegOwnerNameEdit"_s, &TRegPageData::OwnerName);
    field(rfRegNum, u"Регистрационный номер ККТ"_s, u"<1037>"_s, u"RegRegNumEdit"_s, &TRegPageData::RegNum);
    field(rfAddress, u"Адрес расчетов"_s, u"<1009>"_s, u"RegAddressEdit"_s, &TRegPageData::Address);
    field(rfSenderEmail, u"E-mail отправителя"_s, u"<1117>"_s, u"RegSenderEmailEdit"_s, &TRegPageData::SenderEmail);
    field(rfLocation, u"Место расчетов"_s, u"<1187>"_s, u"RegLocationEdit"_s, &TRegPageData::Location);
    field(rfSiteFns, u"Адрес сайта ФНС"_s, u"<1060>"_s, u"RegSiteFnsEdit"_s, &TRegPageData::SiteFns);
    FRegAutomatNumEdit =
        field(rfAutomatNum, u"Номер автомата"_s, u"<1036>"_s, u"RegAutomatNumEdit"_s, &TRegPageData::AutomatNum);
    field(rfOfdName, u"Наименование ОФД"_s, u"<1046>"_s, u"RegOfdNameEdit"_s, &TRegPageData::OfdName);
    field(rfOfdInn, u"ИНН ОФД"_s, u"<1017>"_s, u"RegOfdInnEdit"_s, &TRegPageData::OfdInn);

    using M = TKKTRegistrationMode;
    using T = TKKTRegistrationTaxSystems;
    // The OSN box is the only tax box entered in FFieldWidgets, so rfOsn stands for the whole tax
    // group.
    QCheckBox *osn = NewTaxBox(u"RegOsnCB"_s, u"ОСН"_s, &T::OSN);
    auto *envd = new QCheckBox(u"ЕНВД"_s); // abolished: never offered
    // Because it was made with a plain new rather than NewTaxBox, the ЕНВД box is not in FTaxBoxes
    // and is neither read nor set by the tax bindings.
    envd->setObjectName(u"RegEnvdCB"_s);
    envd->setEnabled(false);
    FFieldWidgets.insert(rfOsn, osn);
    const QList<QCheckBox *> taxes = {osn,
                                      NewTaxBox(u"RegUsndCB"_s, u"УСН Доход"_s, &T::USN_D),
                                      NewTaxBox(u"RegUsndrCB"_s, u"УСН Доход - Расход"_s, &T::USN_DR),
                                      envd,
                                      NewTaxBox(u"RegEshnCB"_s, u"ЕСХН"_s, &T::ESHN),
                                      NewTaxBox(u"RegPsnCB"_s, u"Патент"_s, &T::PSN)};
    // The ten condition boxes are created before the mode boxes, although their group is placed
    // after the modes group.
    const QList<QCheckBox *> conditions = {
        NewModeBox(u"RegForServiceCB"_s, u"Расчеты за услуги"_s, &M::ForService),
        NewModeBox(u"RegForInternetCB"_s, u"ККТ только для интернет"_s, &M::ForInternet),
        NewModeBox(u"RegAsBsoCB"_s, u"АС БСО"_s, &M::ASBSO),
        NewModeBox(u"RegForLombardCB"_s, u"Ломбардная деятельность"_s, &M::ForLombard),
        NewModeBox(u"RegForExcisableGoodsCB"_s, u"Продажа подакцизного товара"_s, &M::ForExcisableGoods),
        NewModeBox(u"RegForGamblingCB"_s, u"Проведение азартной игры"_s, &M::ForGambling),
        NewModeBox(u"RegForLotteryCB"_s, u"Проведение лотереи"_s, &M::ForLottery),
        NewModeBox(u"RegPrinterModeCB"_s, u"Принтер в автомате"_s, &M::PrinterMode),
        NewModeBox(u"RegForMarkedGoodsCB"_s, u"Торговля маркированным товаром"_s, &M::ForMarkedGoods),
        NewModeBox(u"RegForInsuranceCB"_s, u"Страховая деятельность"_s, &M::ForInsurance)};
    // Automatic mode is kept as a member, apart from the other mode boxes, so it can be reached
    // directly after construction.
    FRegAutomatModeCB = NewModeBox(u"RegAutomatModeCB"_s, u"Автоматический режим"_s, &M::AutomatMode);
    const QList<QCheckBox *> modes = {FRegAutomatModeCB,
                                      NewModeBox(u"RegOfflineModeCB"_s, u"Автономный режим"_s, &M::Offline),
                                      NewModeBox(u"RegEncryptDataModeCB"_s, u"Шифрование данных"_s, &M::EncryptData)};

    layout->addLayout(fields);
    // The groups are stacked as taxes, then modes, then conditions, in the order of these calls
    // rather than the order the lists were built.
    layout->addWidget(CheckBoxGroup(u"Система налогообложения  <1062>"_s, taxes));
    layout->addWidget(CheckBoxGroup(u"Режимы работы ККТ  <1001>, <1002>, <1056>"_s, modes));
    layout->addWidget(CheckBoxGroup(u"Признаки условий применения ККТ  <1290>"_s, conditions));

    // The ports are spinners with the range 0 to MaxPort. Only the URLs go into FTextFields, so
    // the ports are not moved by the text bindings.
    FRegOismPortSpin = NewNumberField(u"RegOismPortSpin"_s, 0, MaxPort);
    FRegOfdPortSpin = NewNumberField(u"RegOfdPortSpin"_s, 0, MaxPort);
    auto *servers = new QVBoxLayout;
    servers->addWidget(ServerBox(u"Параметры сервера ОИСМ"_s,
                                 NewBoundField(u"RegOismUrlEdit"_s, &TRegPageData::OismUrl), FRegOismPortSpin));
    servers->addWidget(ServerBox(u"Параметры сервера ОФД"_s,
                                 NewBoundField(u"RegOfdUrlEdit"_s, &TRegPageData::OfdUrl), FRegOfdPortSpin));
    layout->addLayout(servers);
    return group;
}

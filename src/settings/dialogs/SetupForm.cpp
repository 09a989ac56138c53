/*
 * Builds the settings dialog: a tree of four section nodes on the left switches a stacked widget
 * of four pages, and each node stores the index of its page. Every showing runs FormActivate,
 * which loads TSetupValues from the settings into the controls and puts a working copy of the
 * register list into the list model. Add, Edit and Delete change only that copy, through one
 * shared edit form. OK gathers every control into a fresh TSetupValues and stores it; Cancel or
 * Escape simply drops the copy. The health-limit spins are matched to the stored limits by
 * position.
 */
#include "settings/dialogs/SetupForm.h"

#include "common/widgets/Cursors.h"
#include "common/widgets/FieldLabels.h"
#include "settings/HealthLimitKeys.h"
#include "settings/KktListModel.h"
#include "settings/Settings.h"
#include "settings/SetupValues.h"
#include "settings/dialogs/DialogSupport.h"
#include "settings/dialogs/KktEditForm.h"
#include "shell/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString InfoCaption = u"Информация"_s;

QPushButton *NewButton(QWidget *parent, const QString &text, const QString &name)
{
    // autoDefault is switched off so that a focused button does not become the default in the
    // dialog and take Enter from OK.
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A page with its header line above the controls.
QWidget *NewPage(QWidget *parent, const QString &header, QVBoxLayout *&layout)
{
    // The layout is handed back through the reference, so the caller adds its controls below the
    // bold title, which stays first.
    auto *page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    auto *title = new QLabel(header, page);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    return page;
}

} // namespace

TSetupForm::TSetupForm(TSettings &settings, QString logDirectory, TAppServices services, QWidget *parent)
    : QDialog(parent), FSettings(settings), FLogDirectory(std::move(logDirectory)), FServices(services)
{
    setWindowTitle(u"Настройка"_s);
    setObjectName(u"SetupForm"_s);
    // The model is a child of the dialog and holds only the working copy; nothing reaches the
    // settings before OK.
    FKktList = new TKktListModel(this);

    FTreeView = new QTreeWidget(this);
    FTreeView->setObjectName(u"TreeView"_s);
    FTreeView->setAccessibleName(u"Разделы настройки"_s);
    FTreeView->setHeaderHidden(true);
    FTreeView->setRootIsDecorated(false);
    FTreeView->setFixedWidth(160);
    FTreeView->setStyleSheet(u"QTreeView::item { height: 26px; }"_s);
    // Each node carries the index of the page it shows.
    const QStringList nodes{u"Параметры ККТ"_s, u"Кассир"_s, u"Сканер ШК"_s, u"Проверка ККТ"_s};
    // The index stored in each node must match the order of the addWidget calls below; reorder
    // both together or the tree opens the wrong page.
    for (int i = 0; i < nodes.size(); ++i) {
        auto *node = new QTreeWidgetItem(FTreeView, {nodes[i]});
        node->setData(0, Qt::UserRole, i);
    }
    // The first node is made current before the signal is connected, so TreeViewChange does not
    // run here; the stacked widget already shows its first page.
    FTreeView->setCurrentItem(FTreeView->topLevelItem(0));
    connect(FTreeView, &QTreeWidget::currentItemChanged, this, &TSetupForm::TreeViewChange);

    FPageList = new QStackedWidget(this);
    FPageList->addWidget(BuildKktPage());
    FPageList->addWidget(BuildCashierPage());
    FPageList->addWidget(BuildScannerPage());
    FPageList->addWidget(BuildHealthPage());

    auto *okButton = NewButton(this, u"OK"_s, u"OkButton"_s);
    okButton->setDefault(true); // Enter accepts, as in every dialog
    connect(okButton, &QPushButton::clicked, this, &TSetupForm::OkButtonClick);
    auto *cancelButton = NewButton(this, u"Отмена"_s, u"CancelButton"_s);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject); // also Escape

    auto *body = new QHBoxLayout;
    body->addWidget(FTreeView);
    body->addWidget(FPageList, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // The dialog is fixed to its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // One edit form serves both Add and Edit; it is created once and reused on every click.
    FEditForm = new TKktEditForm(services, this);
}

QWidget *TSetupForm::BuildKktPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = NewPage(this, u"Список ККТ"_s, layout);

    FKktListDBGrid = new QTableView(page);
    FKktListDBGrid->setObjectName(u"KktListDBGrid"_s);
    FKktListDBGrid->setAccessibleName(u"Список ККТ"_s);
    FKktListDBGrid->setModel(FKktList);
    // Cells cannot be edited in place: changes go only through the edit form, which a double-click
    // also opens.
    FKktListDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FKktListDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FKktListDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FKktListDBGrid->setTabKeyNavigation(false); // Tab leaves the list for the buttons
    FKktListDBGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FKktListDBGrid->setColumnWidth(1, 130);
    FKktListDBGrid->setColumnWidth(2, 70);
    FKktListDBGrid->setFixedSize(440, 220);
    connect(FKktListDBGrid, &QTableView::doubleClicked, this, &TSetupForm::EditButtonClick);

    auto *addButton = NewButton(page, u"Добавить"_s, u"AddButton"_s);
    connect(addButton, &QPushButton::clicked, this, &TSetupForm::AddButtonClick);
    auto *editButton = NewButton(page, u"Изменить"_s, u"EditButton"_s);
    connect(editButton, &QPushButton::clicked, this, &TSetupForm::EditButtonClick);
    auto *deleteButton = NewButton(page, u"Удалить"_s, u"DeleteButton"_s);
    connect(deleteButton, &QPushButton::clicked, this, &TSetupForm::DeleteButtonClick);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(editButton);
    listButtons->addWidget(deleteButton);
    listButtons->addStretch();

    FTimeoutSpin = new QSpinBox(page);
    FTimeoutSpin->setObjectName(u"TimeoutSpin"_s);
    // QSpinBox clamps a value set outside this range, so a stored timeout of 0 is shown and saved
    // as 1.
    FTimeoutSpin->setRange(1, 999);
    auto *timeout = new QHBoxLayout;
    timeout->addWidget(NewFieldLabel(u"Таймаут ожидания ответа от ККТ, сек."_s, FTimeoutSpin, page));
    timeout->addWidget(FTimeoutSpin);
    timeout->addStretch();

    FLogEnabledCB = new QCheckBox(u"Включить ведение log-файла"_s, page);
    FLogEnabledCB->setObjectName(u"LogEnabledCB"_s);
    auto *logDirButton = NewButton(page, u"Открыть папку с лог-файлами"_s, u"OpenLogDirButton"_s);
    connect(logDirButton, &QPushButton::clicked, this, &TSetupForm::OpenLogDirButtonClick);
    auto *log = new QHBoxLayout;
    log->addWidget(FLogEnabledCB);
    log->addStretch();
    log->addWidget(logDirButton);

    layout->addWidget(FKktListDBGrid);
    layout->addLayout(listButtons);
    layout->addLayout(timeout);
    layout->addLayout(log);
    layout->addStretch();
    return page;
}

QWidget *TSetupForm::BuildCashierPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = NewPage(this, u"Параметры кассира"_s, layout);
    FCashierNameEdit = new QLineEdit(page);
    FCashierNameEdit->setObjectName(u"CashierNameEdit"_s);
    FCashierInnEdit = new QLineEdit(page);
    FCashierInnEdit->setObjectName(u"CashierInnEdit"_s);
    layout->addWidget(NewFieldLabel(u"Имя кассира"_s, FCashierNameEdit, page));
    layout->addWidget(FCashierNameEdit);
    layout->addWidget(NewFieldLabel(u"ИНН кассира"_s, FCashierInnEdit, page));
    layout->addWidget(FCashierInnEdit);
    layout->addStretch();
    return page;
}

QWidget *TSetupForm::BuildScannerPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = NewPage(this, u"Сканер ШК"_s, layout);
    FScannerEnabledCB = new QCheckBox(u"Использовать"_s, page);
    FScannerEnabledCB->setObjectName(u"ScannerEnabledCB"_s);
    FScannerComSpin = new QSpinBox(page);
    FScannerComSpin->setObjectName(u"ScannerComSpin"_s);
    // Same clamping as the timeout: a stored port outside 1..99 is shown as its nearest bound.
    FScannerComSpin->setRange(1, 99);
    auto *port = new QHBoxLayout;
    port->addWidget(NewFieldLabel(u"COM-порт"_s, FScannerComSpin, page));
    port->addWidget(FScannerComSpin);
    port->addStretch();
    FScannerDeviceCombo = new QComboBox(page);
    FScannerDeviceCombo->setObjectName(u"ScannerDeviceCombo"_s);
    // Editable, so that a device path that is not among the detected ports can be typed.
    FScannerDeviceCombo->setEditable(true);
    FScannerDeviceCombo->setToolTip(u"Пусто: COM-порт n = /dev/ttyS(n-1)"_s);
    layout->addWidget(FScannerEnabledCB);
    layout->addLayout(port);
    layout->addWidget(NewFieldLabel(u"Устройство (вместо номера COM-порта)"_s, FScannerDeviceCombo, page));
    layout->addWidget(FScannerDeviceCombo);
    layout->addStretch();
    return page;
}

QWidget *TSetupForm::BuildHealthPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = NewPage(this, u"Пороги проверки ККТ"_s, layout);
    auto *form = new QFormLayout;
    // One spin per key in the order of HealthLimitKeys(); the index in FHealthLimitSpins is how
    // FormActivate and OkButtonClick pair spins with stored limits.
    for (const THealthLimitKey &limit : HealthLimitKeys()) {
        auto *spin = new QSpinBox(page);
        spin->setObjectName(limit.Key->Key + u"Spin"_s);
        spin->setRange(0, limit.Maximum);
        form->addRow(limit.Caption, spin);
        FHealthLimitSpins.append(spin);
    }
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

void TSetupForm::FillScannerDevices(const QString &device)
{
    FScannerDeviceCombo->clear();
    // A blank first item with blank data, so the device can be left unset and the port number
    // used.
    FScannerDeviceCombo->addItem(QString(), QString());
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // The label prefers the description, then the manufacturer; when both are empty it is the
        // system location alone, otherwise "location — description", and the item data is always
        // the bare location.
        const QString description = info.description().isEmpty() ? info.manufacturer() : info.description();
        FScannerDeviceCombo->addItem(
            description.isEmpty() ? info.systemLocation() : info.systemLocation() + u" — "_s + description,
            info.systemLocation());
    }
    // A stored device equal to a listed port's location selects that item; any other text, such as
    // a port not present now, goes into the edit field so that it is kept.
    const int known = FScannerDeviceCombo->findData(device);
    if (known >= 0)
        FScannerDeviceCombo->setCurrentIndex(known);
    else
        FScannerDeviceCombo->setEditText(device);
}

QString TSetupForm::ScannerDevice() const
{
    // The reverse of FillScannerDevices: text equal to an item's label gives that item's location,
    // so "/dev/ttyUSB0 — Scanner" is returned as "/dev/ttyUSB0"; typed text is returned trimmed.
    const int known = FScannerDeviceCombo->findText(FScannerDeviceCombo->currentText());
    return known >= 0 ? FScannerDeviceCombo->itemData(known).toString() : FScannerDeviceCombo->currentText().trimmed();
}

bool TSetupForm::Execute()
{
    // Centres over the parent's top-level window, or over nothing when there is no parent.
    CentreOver(this, parentWidget() ? parentWidget()->window() : nullptr);
    return exec() == Accepted;
}

void TSetupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base class on every showing, so edits left from a cancelled earlier showing
    // are replaced by the stored values.
    FormActivate();
}

void TSetupForm::FormActivate()
{
    const TSetupValues values = TSetupValues::Load(FSettings);
    FKktList->Load(values.Entries);
    // Selects the first register when the list is not empty; an empty list selects nothing.
    SetCurrentRow(0);
    FTimeoutSpin->setValue(values.Timeout);
    FLogEnabledCB->setChecked(values.LogEnabled);
    FCashierNameEdit->setText(values.CashierName);
    FCashierInnEdit->setText(values.CashierInn);
    FScannerEnabledCB->setChecked(values.ScannerEnabled);
    FScannerComSpin->setValue(values.ScannerPort);
    FillScannerDevices(values.ScannerDevice);
    // Bounded by both sizes: limits beyond the spins are ignored, and spins without a stored limit
    // keep the values they already show.
    for (qsizetype i = 0; i < FHealthLimitSpins.size() && i < values.HealthLimits.size(); ++i)
        FHealthLimitSpins[i]->setValue(values.HealthLimits[i]);
    FTreeView->setFocus();
}

void TSetupForm::TreeViewChange()
{
    // With no current node the page stays as it is.
    if (const QTreeWidgetItem *node = FTreeView->currentItem())
        FPageList->setCurrentIndex(node->data(0, Qt::UserRole).toInt());
}

int TSetupForm::CurrentRow() const
{
    // -1 means no current row; Edit and Delete then do nothing.
    return FKktListDBGrid->currentIndex().isValid() ? FKktListDBGrid->currentIndex().row() : -1;
}

void TSetupForm::SetCurrentRow(int row)
{
    // Rows outside the list are ignored, e.g. the -1 that Count() - 1 gives for an empty list.
    if (row >= 0 && row < FKktList->Count())
        FKktListDBGrid->selectRow(row);
}

void TSetupForm::AddButtonClick()
{
    // The new entry starts from the defaults in the settings, passed through the model's NewEntry.
    TKktEntry entry = FKktList->NewEntry(TKktList::DefaultEntry(FSettings));
    const bool accepted = FEditForm->Execute(entry);
    // Focus goes back to the list whether the edit form was accepted or cancelled.
    FKktListDBGrid->setFocus();
    if (!accepted)
        return;
    FKktList->Append(entry);
    // The added entry becomes the selected last row, e.g. row 3 in a list that had 3 entries.
    SetCurrentRow(FKktList->Count() - 1);
}

void TSetupForm::EditButtonClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // A copy is edited; the row changes only through Replace after acceptance, so Cancel leaves it
    // untouched.
    TKktEntry entry = FKktList->Entry(row);
    const bool accepted = FEditForm->Execute(entry);
    FKktListDBGrid->setFocus();
    if (accepted)
        FKktList->Replace(row, entry);
}

void TSetupForm::DeleteButtonClick()
{
    const int row = CurrentRow();
    // The model's rule decides: drNothing returns silently, drLastOne reports that at least one
    // register must stay and keeps it, and only drAsk goes on.
    switch (FKktList->DeleteRule()) {
    case TKktListModel::drNothing:
        return;
    case TKktListModel::drLastOne:
        FServices.Dialogs->ShowMessage(InfoCaption, u"В списке должна быть указана хотя бы одна ККТ"_s, miError);
        return;
    case TKktListModel::drAsk:
        break;
    }
    // Even under drAsk, a row must be current and the user must answer OK.
    if (row < 0
        || FServices.Dialogs->Ask(u"Подтверждение"_s, u"Удалить выбранную ККТ?"_s, miQuestion, dbOkCancel) != daOk)
        return;
    FKktList->Remove(row);
    // The selection moves to the row that took the deleted one's place, or to the new last row:
    // deleting row 2 of 3 leaves 2 rows and selects min(2, 1) = 1.
    SetCurrentRow(std::min(row, FKktList->Count() - 1));
}

void TSetupForm::OpenLogDirButtonClick()
{
    // The busy cursor covers only the folder creation and is restored before OpenFolder, which may
    // show a message to the user.
    TBusyCursor cursor;
    // mkpath also creates missing parent folders, so there is a folder to open even before any log
    // has been written.
    QDir().mkpath(FLogDirectory);
    cursor.Restore();
    FServices.Dialogs->OpenFolder(FLogDirectory);
}

void TSetupForm::OkButtonClick()
{
    TSetupValues values;
    values.Entries = FKktList->Entries();
    values.Timeout = FTimeoutSpin->value();
    values.LogEnabled = FLogEnabledCB->isChecked();
    values.CashierName = FCashierNameEdit->text();
    values.CashierInn = FCashierInnEdit->text();
    values.ScannerEnabled = FScannerEnabledCB->isChecked();
    values.ScannerPort = FScannerComSpin->value();
    values.ScannerDevice = ScannerDevice();
    // Spins are appended in their order, so HealthLimits[i] is the value of spin i.
    for (const QSpinBox *spin : std::as_const(FHealthLimitSpins))
        values.HealthLimits.append(spin->value());
    QString errorText;
    if (!values.Store(FSettings, errorText))
        FServices.Dialogs->ShowMessage(InfoCaption, u"Не удается сохранить настройки программы\r\n\r\n"_s + errorText,
                                       miError);
    // Runs even after a failed store, so Execute returns true once the failure has been reported.
    accept();
}

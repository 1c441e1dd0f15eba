/*
 * Runs two small windows that edit device types and the models of one type. Their shared base
 * lists names in a grid and keeps the id of each by grid row; clicking a row turns on edit mode,
 * and the next save then changes that row instead of adding one. After a successful save or delete
 * the list is read again from the store. Grid rows count from 1 in the handlers but from 0 in the
 * table widget, so the conversions between them must stay in step.
 */
#include "repairs/DeviceForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Guarded.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "repairs/DeviceStore.h"
#include "repairs/RepairCard.h"

Q_LOGGING_CATEGORY(lcDevices, "tirvex.repairs.devices")

namespace tirvex {

namespace {
// A null focus leaves the focus where it is, as the refused deletes do.
void refuse(const QString& text, QWidget* focus) {
    Platform::instance().message(text, kDeviceWindowsTitle, MsgIcon::Critical);
    if (focus) focus->setFocus();
}
}  // namespace

// Ends a failing handler in a message box, so no exception travels back into Qt's signal delivery.
// What the handler did before it failed stays as it is. A database failure also logs its SQL. The
// body stands in this file, so only code here can use it.
template <class F>
void DeviceListFrm::guarded(F&& handler) {
    try {
        handler();
    } catch (const DbError& e) {
        qCWarning(lcDevices) << e.message() << e.sql();
        Platform::instance().message(e.message(), kDeviceWindowsTitle, MsgIcon::Critical);
    } catch (const std::exception& e) {
        Platform::instance().message(failureDescription(e), kDeviceWindowsTitle, MsgIcon::Critical);
    }
}

// Builds and connects the shared controls but places none of them: each window lays them out in
// its own constructor. The virtual handlers are called only on a click, when the derived window is
// complete.
DeviceListFrm::DeviceListFrm(const QString& caption, const QString& header) : header_(header) {
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    Nametxt = makeNamed<QLineEdit>(this, "Nametxt");
    BoxRules::apply(Nametxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    FG = makeNamed<QTableWidget>(this, "FG");
    FG->setColumnCount(1);
    FG->verticalHeader()->hide();
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setColumnWidth(0, twips(4700));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("خروج"));
    for (OwnerButton* b : {SaveBut, NewBut, DeleteBut, ownerButton1}) b->setMinimumSize(80, 28);
    // The widget's first row is 0 and the handler's is 1, because 0 means no row chosen.
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { guarded([&] { FG_Click(row + 1); }); });
    connect(SaveBut, &OwnerButton::Click, this, [this] { guarded([&] { SaveBut_Click(); }); });
    connect(NewBut, &OwnerButton::Click, this, [this] { guarded([&] { NewBut_Click(); }); });
    connect(DeleteBut, &OwnerButton::Click, this, [this] { guarded([&] { DeleteBut_Click(); }); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { forms().unload(this); });
}

// Leaves one blank row in a disabled grid, so the blank row cannot be clicked. Edit mode ends
// here, which makes the next save add a name.
void DeviceListFrm::FGOrder() {
    FG->clearContents();
    FG->setRowCount(1);
    FG->setHorizontalHeaderLabels({header_});
    FG->setColumnWidth(0, twips(4700));
    FG->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    FG->setEnabled(false);
    EditMode = false;
}

void DeviceListFrm::fillRows(const std::vector<NamedRow>& rows) {
    // The grid stays disabled when there is nothing to choose.
    if (rows.empty()) {
        FGOrder();
        return;
    }
    FG->setRowCount(int(rows.size()));
    // Index 0 stays unused and one spare place follows the last row. Three names give five places:
    // ids at 1 to 3, and 0 at both ends.
    RowIds.assign(rows.size() + 2, 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        RowIds[r + 1] = rows[r].id;
        auto* item = new QTableWidgetItem(rows[r].name);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        FG->setItem(int(r), 0, item);
    }
    FG->setEnabled(true);
}

// Gives 0 for no choice or for a row outside the kept ids, so a caller never reads past the list.
qint64 DeviceListFrm::selectedId() const {
    return SelectedRow > 0 && size_t(SelectedRow) < RowIds.size() ? RowIds[SelectedRow] : 0;
}

void DeviceListFrm::endSelection() {
    EditMode = false;
    SelectedRow = 0;
    DeleteBut->setEnabled(false);
}

// Puts the clicked name in the box for editing and opens Delete. A cell without an item counts as
// an empty name.
void DeviceListFrm::FG_Click(int gridRow) {
    SelectedRow = gridRow;
    if (SelectedRow == 0) return;
    const QTableWidgetItem* item = FG->item(gridRow - 1, 0);
    Nametxt->setText(item ? item->text() : QString());
    DeleteBut->setEnabled(true);
    EditMode = true;
}

// ---- device types ----

DevicesFrm::DevicesFrm() : DeviceListFrm(QStringLiteral("اضافة نوع جهاز"), QStringLiteral("نوع الجهاز")) {
    setObjectName(QStringLiteral("DevicesFrm"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("نوع الجهاز"), this), 0, 0);
    grid->addWidget(Nametxt, 0, 1, 1, 3);
    grid->addWidget(FG, 1, 0, 1, 4);
    grid->addWidget(SaveBut, 2, 0);
    grid->addWidget(NewBut, 2, 1);
    grid->addWidget(DeleteBut, 2, 2);
    grid->addWidget(ownerButton1, 2, 3);
    resize(360, 380);
}

// FGOrder must run before FillFG: it disables the grid, and only a list with rows enables it
// again.
void DevicesFrm::Form_Load() {
    Nametxt->clear();
    FGOrder();
    FillFG();
    DeleteBut->setEnabled(false);
}

void DevicesFrm::FillFG() { fillRows(DeviceStore(db()).types()); }

// Edit mode alone decides: after a click on the second row the save renames that row's id, after
// New it adds a type.
void DevicesFrm::SaveBut_Click() {
    if (Nametxt->text().isEmpty()) return refuse(QStringLiteral("من فضلك أدخل نوع الجهاز"), Nametxt);
    DeviceStore store(db());
    if (EditMode)
        store.renameType(selectedId(), Nametxt->text());
    else
        store.addType(Nametxt->text());
    Form_Load();
}

// A refused delete returns before the reload, so the row stays chosen and its name can be edited
// at once, as the message suggests.
void DevicesFrm::DeleteBut_Click() {
    if (DeviceStore(db()).removeType(selectedId()) == MasterDelete::UsedByCards)
        return refuse(QStringLiteral("لا يمكن حذف نوع الجهاز لأن بطاقات صيانة تحمله، يمكنك تعديل اسمه"), nullptr);
    Form_Load();
}

// ---- models ----

ModelsFrm::ModelsFrm() : DeviceListFrm(QStringLiteral("اضالة موديل"), QStringLiteral("الموديل")) {
    setObjectName(QStringLiteral("ModelsFrm"));
    Devtxt = makeNamed<QComboBox>(this, "Devtxt");
    BoxRules::colour(Devtxt);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("نوع الجهاز"), this), 0, 0);
    grid->addWidget(Devtxt, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("الموديل"), this), 1, 0);
    grid->addWidget(Nametxt, 1, 1, 1, 3);
    grid->addWidget(FG, 2, 0, 1, 4);
    grid->addWidget(SaveBut, 3, 0);
    grid->addWidget(NewBut, 3, 1);
    grid->addWidget(DeleteBut, 3, 2);
    grid->addWidget(ownerButton1, 3, 3);
    resize(360, 420);
    connect(Devtxt, &QComboBox::activated, this, [this] { guarded([&] { Devtxt_Click(); }); });
}

// Entry 0 is the placeholder and -1 an empty list; both give type 0.
qint64 ModelsFrm::chosenType() const { return Devtxt->currentIndex() > 0 ? Devtxt->currentData().toLongLong() : 0; }

void ModelsFrm::Form_Load() {
    Nametxt->clear();
    FGOrder();
    Devtxt->clear();
    Devtxt->addItem(kChoosePlaceholder, 0);
    for (const NamedRow& e : RepairStore(db()).deviceTypes()) Devtxt->addItem(e.name, e.id);
    Devtxt->setCurrentIndex(0);
    // Called by hand, because setting the index in code does not emit activated.
    Devtxt_Click();
    DeleteBut->setEnabled(false);
}

void ModelsFrm::Devtxt_Click() {
    // Save and Delete never act on a row of the list shown before.
    endSelection();
    FillFG();
}

void ModelsFrm::FillFG() { fillRows(DeviceStore(db()).models(chosenType())); }

void ModelsFrm::SaveBut_Click() {
    if (Devtxt->currentIndex() <= 0) return refuse(QStringLiteral("من فضلك اختر نوع الجهاز"), Devtxt);
    if (Nametxt->text().isEmpty()) return refuse(QStringLiteral("من فضلك أدخل الموديل"), Nametxt);
    DeviceStore store(db());
    // The chosen type is written along with the name. Choosing another type ends the selection, so
    // a row picked from the list is saved under the type it was listed for.
    if (EditMode)
        store.updateModel(selectedId(), Nametxt->text(), chosenType());
    else
        store.addModel(Nametxt->text(), chosenType());
    // Not Form_Load, which would go back to the placeholder: the type stays chosen, so several of
    // its models can be typed one after another.
    Nametxt->clear();
    FGOrder();
    endSelection();
    FillFG();
}

void ModelsFrm::DeleteBut_Click() {
    if (DeviceStore(db()).removeModel(selectedId()) == MasterDelete::UsedByCards)
        return refuse(QStringLiteral("لا يمكن حذف الموديل لأن بطاقات صيانة تحمله، يمكنك تعديل اسمه"), nullptr);
    Form_Load();
}

}  // namespace tirvex

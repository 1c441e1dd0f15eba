#include "catalogue/GroupFrm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "catalogue/GroupStore.h"
#include "catalogue/SideForms.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WebExchange.h"

namespace tirvex {

namespace {

const QString kTitle = QStringLiteral("Halverna - HLVN");
constexpr int kPanelColumns = 3;

GroupStore store() { return GroupStore(db()); }

}  // namespace

GroupFrm::GroupFrm() {
    setObjectName(QStringLiteral("GroupFrm"));
    setWindowTitle(QStringLiteral("المجموعات"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(5520), twips(6840));

    Label1 = new QLabel(QStringLiteral("اسم المجموعة"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(3960), twips(240), twips(1440), twips(285));
    Nametxt = makeNamed<QLineEdit>(this, "Nametxt");
    Nametxt->setGeometry(twips(120), twips(240), twips(3720), twips(315));
    BoxRules::apply(Nametxt, BoxRules::Colour | BoxRules::SelectOnFocus);

    FG = makeNamed<QTableWidget>(this, "FG");
    FG->setGeometry(twips(120), twips(720), twips(5280), twips(4800));
    list_ = std::make_unique<NameListGrid>(FG, QStringLiteral("المجموعة"), 4700, false);

    SaveBut = makeButton(this, "SaveBut", QStringLiteral("حفظ"), 4080, 5640, 1320);
    NewBut = makeButton(this, "NewBut", QStringLiteral("جديد"), 2760, 5640, 1320);
    DeleteBut = makeButton(this, "DeleteBut", QStringLiteral("حذف"), 1440, 5640, 1320);
    ownerButton1 = makeButton(this, "ownerButton1", QStringLiteral("خروج"), 120, 5640, 1320);
    xmlbut = makeButton(this, "xmlbut", QStringLiteral("Export to XML"), 2760, 6180, 2640, 495);
    ownerButton34 = makeButton(this, "ownerButton34", QStringLiteral("Import XML"), 120, 6180, 2640, 495);

    Frame7 = makeNamed<QGroupBox>(this, "Frame7");
    Frame7->setGeometry(twips(120), twips(720), twips(5280), twips(4800));
    Grid_Pesquisa = makeNamed<QTableView>(Frame7, "Grid_Pesquisa");
    exchangeRows_ = new ExchangeRowsModel(kPanelColumns, Grid_Pesquisa);
    Grid_Pesquisa->setModel(exchangeRows_);
    Grid_Pesquisa->setGeometry(twips(120), twips(240), twips(5040), twips(3840));
    Grid_Pesquisa->horizontalHeader()->hide();
    Grid_Pesquisa->verticalHeader()->hide();
    Grid_Pesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ownerButton16 = makeButton(Frame7, "ownerButton16", QStringLiteral("حفظ البيانات"), 2760, 4200, 2400, 450);
    ownerButton17 = makeButton(Frame7, "ownerButton17", QStringLiteral("إلغاء العملية"), 120, 4200, 2400, 450);

    setTabOrder(Nametxt, SaveBut);
    setTabOrder(SaveBut, NewBut);
    setTabOrder(NewBut, DeleteBut);
    setTabOrder(DeleteBut, ownerButton1);

    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    connect(SaveBut, &OwnerButton::Click, this, &GroupFrm::SaveBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &GroupFrm::NewBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &GroupFrm::DeleteBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &GroupFrm::ownerButton1_Click);
    connect(xmlbut, &OwnerButton::Click, this, &GroupFrm::xmlbut_Click);
    connect(ownerButton34, &OwnerButton::Click, this, &GroupFrm::ownerButton34_Click);
    connect(ownerButton16, &OwnerButton::Click, this, &GroupFrm::ownerButton16_Click);
    connect(ownerButton17, &OwnerButton::Click, this, &GroupFrm::ownerButton17_Click);
}

GroupFrm::~GroupFrm() = default;

const std::vector<qint64>& GroupFrm::rowIds() const { return list_->RowIds; }

void GroupFrm::Form_Load() {
    Nametxt->clear();
    FGOrder();
    runGuarded(kTitle, [&] { FillFG(); });
    Frame7->hide();
    DeleteBut->setEnabled(false);
}

void GroupFrm::FGOrder() {
    list_->reset();
    EditMode = 0;
}

void GroupFrm::FillFG() {
    const std::vector<ListEntry> groups = store().listed();
    if (groups.empty()) {
        FGOrder();
        return;
    }
    list_->fill(groups);
}

void GroupFrm::FG_Click(int gridRow) {
    if (!FG->isEnabled()) return;
    SelectedRow = gridRow;
    if (gridRow <= 0) return;
    const QTableWidgetItem* item = FG->item(gridRow - 1, 0);
    Nametxt->setText(item ? item->text() : QString());
    DeleteBut->setEnabled(true);
    EditMode = -1;
}

void GroupFrm::SaveBut_Click() {
    const QString name = Nametxt->text();
    if (name.isEmpty()) {
        Platform::instance().message(QStringLiteral("من فضلك أدخل اسم المجموعة"), kTitle, MsgIcon::Critical);
        Nametxt->setFocus();
        return;
    }
    runGuarded(kTitle, [&] {
        if (EditMode == 0) {
            store().add(name);
            showInfo(QStringLiteral("Ths data has been saved"), kTitle);
            FillFG();
            return;
        }
        store().rename(rowIds().at(size_t(SelectedRow)), name);
        showInfo(QStringLiteral("Ths data has been updated"), kTitle);
        FillFG();
        Form_Load();
    });
}

void GroupFrm::NewBut_Click() { Form_Load(); }

void GroupFrm::DeleteBut_Click() {
    if (!DeleteBut->isEnabled() || SelectedRow <= 0) return;
    runGuarded(kTitle, [&] {
        store().remove(rowIds().at(size_t(SelectedRow)));
        Form_Load();
    });
}

void GroupFrm::ownerButton1_Click() { forms().unload(this); }

// ---- web exchange ---------------------------------------------------------------------------

void GroupFrm::xmlbut_Click() {
    if (!FG->isEnabled()) return;
    const QList<qint64> ids(rowIds().begin() + 1, rowIds().end());
    exportExchangeFile(ExchangeKind::Groups, [&] { return tableRecords(ExchangeKind::Groups, ids); });
}

void GroupFrm::ownerButton34_Click() { Pesquisar_Ficheiro(); }

void GroupFrm::Pesquisar_Ficheiro() {
    const bool listed = downloadIntoRows(ExchangeKind::Groups, *exchangeRows_);
    Grid_Pesquisa->setColumnWidth(0, twips(400));
    Grid_Pesquisa->setColumnWidth(1, twips(700));
    Grid_Pesquisa->setColumnWidth(2, twips(2300));
    if (!listed) return;
    Grid_Pesquisa->setEnabled(true);
    Frame7->show();
    Frame7->raise();
}

void GroupFrm::ownerButton16_Click() {
    BusyCursor busy;
    QList<QString> names;
    for (int r = 0; r < exchangeRows_->rowCount(); ++r) names << exchangeRows_->text(r, 2);
    const GroupImportResult result = store().importNames(names);
    if (!result.ok) {
        Platform::instance().message(result.error, kExchangeErrorTitle, MsgIcon::Critical);
        return;
    }
    showInfo(QStringLiteral("تم الحفظ"), QStringLiteral("Import data"));
    Frame7->hide();
}

void GroupFrm::ownerButton17_Click() {
    exchangeRows_->setRows({});
    Frame7->hide();
}

}  // namespace tirvex

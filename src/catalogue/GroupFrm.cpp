/*
 * Runs an editing window over the product groups: a grid of names, one text box and buttons to
 * add, rename, delete, export and import. A grid click copies a name into the box and sets
 * EditMode to -1; saving reads EditMode to choose between adding and renaming. SelectedRow and
 * rowIds() share one numbering, where the first group is 1 and 0 is no group. After a rename, a
 * delete or the new button, Form_Load empties the box, returns to add mode and refills the grid
 * from GroupStore.
 */
#include "catalogue/GroupFrm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "catalogue/GroupStore.h"
#include "catalogue/SideForms.h"
#include "controls/ExchangePanel.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WebExchange.h"

namespace tirvex {

namespace {

const QString kTitle = QStringLiteral("Halverna - HLVN");

// A GroupStore keeps only its database reference, so a fresh one can be built for each action.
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

    // The merge callback passes on the third column unfiltered and in grid order, because
    // GroupStore::importNames counts the rows itself to say which one it refuses.
    exchange_ = new ExchangePanel(this, {.kind = ExchangeKind::Groups,
                                         .saveButton = "ownerButton16",
                                         .cancelButton = "ownerButton17",
                                         .columnWidths = {400, 700, 2300},
                                         .cancelRemovesRows = true,
                                         .merge = [](const QList<QStringList>& rows) {
                                             QList<QString> names;
                                             for (const QStringList& row : rows) names << row[2];
                                             return store().importNames(names);
                                         }});
    Frame7 = exchange_->frame();
    // The frame takes the same rectangle as FG, so a download is shown in the list's place;
    // Form_Load hides it again.
    Frame7->setGeometry(twips(120), twips(720), twips(5280), twips(4800));
    Grid_Pesquisa = exchange_->grid();
    Grid_Pesquisa->setGeometry(twips(120), twips(240), twips(5040), twips(3840));
    ownerButton16 = exchange_->saveButton();
    ownerButton17 = exchange_->cancelButton();
    ownerButton16->setGeometry(twips(2760), twips(4200), twips(2400), twips(450));
    ownerButton17->setGeometry(twips(120), twips(4200), twips(2400), twips(450));

    setTabOrder(Nametxt, SaveBut);
    setTabOrder(SaveBut, NewBut);
    setTabOrder(NewBut, DeleteBut);
    setTabOrder(DeleteBut, ownerButton1);

    // Qt counts rows from 0 and FG_Click from 1: a click on the first group arrives as row 0 and
    // becomes gridRow 1, its index in rowIds().
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    connect(SaveBut, &OwnerButton::Click, this, &GroupFrm::SaveBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &GroupFrm::NewBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &GroupFrm::DeleteBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &GroupFrm::ownerButton1_Click);
    connect(xmlbut, &OwnerButton::Click, this, &GroupFrm::xmlbut_Click);
    connect(ownerButton34, &OwnerButton::Click, this, &GroupFrm::ownerButton34_Click);
}

// Defined here because the header only forward-declares NameListGrid, and the unique_ptr needs the
// complete type to delete it.
GroupFrm::~GroupFrm() = default;

const std::vector<qint64>& GroupFrm::rowIds() const { return list_->RowIds; }

// SelectedRow keeps its old value here; the disabled delete button and EditMode 0 keep the buttons
// from acting on it until the next grid click.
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
    // The widget does not count the heading as a row, hence the minus one: gridRow 3 reads item(2,
    // 0) but rowIds()[3].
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
    // Two groups of one name would stand for each other wherever a group is chosen by its name.
    const auto nameTaken = [&] {
        Platform::instance().message(QStringLiteral("عفواً المجموعة ") + name + QStringLiteral(" موجودة مسبقا !!!"), kTitle,
                                     MsgIcon::Critical);
        Nametxt->setFocus();
    };
    runGuarded(kTitle, [&] {
        if (EditMode == 0) {
            // The hidden "Other" counts as taken too, so a name absent from the grid can still be
            // refused. A refusal leaves the text and EditMode as they are for another try.
            if (!store().add(name)) return nameTaken();
            showInfo(QStringLiteral("Ths data has been saved"), kTitle);
            // Only the grid is refreshed after an add. The box keeps the name, so saving again
            // without a change is refused as taken.
            FillFG();
            return;
        }
        if (!store().rename(rowIds().at(size_t(SelectedRow)), name)) return nameTaken();
        showInfo(QStringLiteral("Ths data has been updated"), kTitle);
        FillFG();
        Form_Load();
    });
}

void GroupFrm::NewBut_Click() { Form_Load(); }

void GroupFrm::DeleteBut_Click() {
    // The row check alone is not enough: after Form_Load SelectedRow may still be 3, and a direct
    // call would delete whichever group now stands there.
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
    // Entry 0 belongs to no group and is left out: from {x, 7, 9} the export gets 7 and 9.
    const QList<qint64> ids(rowIds().begin() + 1, rowIds().end());
    exportExchangeFile(ExchangeKind::Groups, [&] { return tableRecords(ExchangeKind::Groups, ids); });
}

void GroupFrm::ownerButton34_Click() { Pesquisar_Ficheiro(); }

void GroupFrm::Pesquisar_Ficheiro() { exchange_->download(); }

}  // namespace tirvex

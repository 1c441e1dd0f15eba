/*
 * Runs an editing window over the manufacturers' names, with a grid, one text box and buttons to
 * save, delete, start anew and leave. A grid click looks the name up by its id and sets EditMode
 * to -1, which turns the next save from an add into a rename. A completed save or delete goes
 * through PrepareForm and then FillFG, so the window is back in add mode with a freshly read list.
 * SelectedRow is an index into rowIds(), counted from 1.
 */
#include "catalogue/ManufFrm.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "catalogue/ManufStore.h"
#include "catalogue/SideForms.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WindowRoutines.h"

namespace tirvex {

namespace {

// The store is built anew on each call, so no action depends on one made earlier.
ManufStore store() { return ManufStore(db()); }

}  // namespace

ManufFrm::ManufFrm() {
    setObjectName(QStringLiteral("ManufFrm"));
    setWindowTitle(QStringLiteral("المصنعين"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    Label1 = new QLabel(QStringLiteral("المصنع"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(10200), twips(240), twips(1440), twips(285));
    Manuftxt = makeNamed<QLineEdit>(this, "Manuftxt");
    Manuftxt->setGeometry(twips(5160), twips(240), twips(4920), twips(315));
    BoxRules::apply(Manuftxt, BoxRules::Colour | BoxRules::SelectOnFocus);

    Frame2 = makeNamed<QGroupBox>(this, "Frame2");
    Frame2->setGeometry(twips(120), twips(720), twips(11640), twips(5280));
    FG = makeNamed<QTableWidget>(Frame2, "FG");
    FG->setGeometry(twips(120), twips(600), twips(11400), twips(4560));
    list_ = std::make_unique<NameListGrid>(FG, QStringLiteral("المصنعين"), 12500, true);
    // A picture on the frame's top edge; it reacts to nothing.
    ownerButton1 = makeButton(Frame2, "ownerButton1", QString(), 11040, 120, 480, 420);
    ShowButtonPicture(ownerButton1, ButtonPicture::List, QStringLiteral("المصنعين"));

    SaveBut = makeButton(this, "SaveBut", QStringLiteral("حفظ"), 10200, 6120, 1560);
    DeleteBut = makeButton(this, "DeleteBut", QStringLiteral("حذف"), 8520, 6120, 1560);
    NewBut = makeButton(this, "NewBut", QStringLiteral("جديد"), 6840, 6120, 1560);
    ownerButton2 = makeButton(this, "ownerButton2", QStringLiteral("خروج"), 120, 6120, 1560);

    setTabOrder(Manuftxt, SaveBut);
    setTabOrder(SaveBut, DeleteBut);
    setTabOrder(DeleteBut, NewBut);
    setTabOrder(NewBut, ownerButton2);

    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    connect(SaveBut, &OwnerButton::Click, this, &ManufFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &ManufFrm::DeleteBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &ManufFrm::NewBut_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ManufFrm::ownerButton2_Click);
}

// The unique_ptr to NameListGrid needs the complete type here, as the class may be only
// forward-declared where the form is declared.
ManufFrm::~ManufFrm() = default;

const std::vector<qint64>& ManufFrm::rowIds() const { return list_->RowIds; }

// The new button runs this too, so it puts the window back to its starting size and position
// besides clearing the form.
void ManufFrm::Form_Load() {
    runGuarded(kDefaultTitle, [&] {
        resize(twips(12000), twips(7335));
        move(x(), 0);
        CenterChildWithoutClose(this);
        PrepareForm();
        FillFG();
    });
}

// Does not read the store, so FillFG has to follow for the list to show again. SelectedRow is left
// alone; EditMode 0 makes the next save an add that ignores it.
void ManufFrm::PrepareForm() {
    Manuftxt->clear();
    FGOrder();
    DeleteBut->setEnabled(false);
}

void ManufFrm::FGOrder() {
    list_->reset();
    EditMode = 0;
}

void ManufFrm::FillFG() {
    const std::vector<ListEntry> rows = store().listed();
    if (rows.empty()) {
        FGOrder();
        return;
    }
    list_->fill(rows);
}

void ManufFrm::FG_Click(int gridRow) {
    if (!FG->isEnabled()) return;
    SelectedRow = gridRow;
    if (gridRow <= 0) return;
    runGuarded(kDefaultTitle, [&] {
        // The name comes from the store by id, not from the clicked cell, so the box shows what
        // the table holds now. For the second manufacturer gridRow is 2 and the id is rowIds()[2].
        const std::optional<QString> name = store().name(rowIds().at(size_t(SelectedRow)));
        if (!name) return;
        Manuftxt->setText(*name);
        DeleteBut->setEnabled(true);
        EditMode = -1;
    });
}

void ManufFrm::SaveBut_Click() {
    const QString name = Manuftxt->text();
    if (name.isEmpty()) {
        showError(QStringLiteral("من فضلك ادخل المصنع"));
        Manuftxt->setFocus();
        return;
    }
    runGuarded(kDefaultTitle, [&] {
        if (EditMode == 0) {
            // The check belongs to the add branch alone. When the name exists, the return skips
            // the reset below, so the typed text stays in the box to be changed.
            if (store().exists(name)) {
                showError(QStringLiteral("هذا المصنع موجود مسبقاً !"));
                Manuftxt->setFocus();
                return;
            }
            store().add(name);
            showInfo(QStringLiteral("تم حفظ البيانات"));
        } else {
            store().rename(rowIds().at(size_t(SelectedRow)), name);
            showInfo(QStringLiteral("تم تعديل البيانات"));
        }
        // Reached after both an add and a rename. PrepareForm must come first, because it resets
        // the list that FillFG then fills.
        PrepareForm();
        FillFG();
    });
}

void ManufFrm::DeleteBut_Click() {
    // Both conditions are tested before the question, so the user is asked only when a row is
    // selected and deletion is enabled.
    if (!DeleteBut->isEnabled() || SelectedRow <= 0) return;
    if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
    runGuarded(kDefaultTitle, [&] {
        store().remove(rowIds().at(size_t(SelectedRow)));
        showInfo(QStringLiteral("تم حذف البيانات"));
        // Row numbers shift after a removal: with ids 4, 8, 9 in rows 1 to 3, deleting row 2 moves
        // 9 into it. SelectedRow is still 2, and the delete button disabled here keeps a second
        // press from removing 9.
        PrepareForm();
        FillFG();
    });
}

void ManufFrm::NewBut_Click() { Form_Load(); }

void ManufFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex

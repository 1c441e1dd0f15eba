/*
 * Maintains the list of expense items and doubles as a modal picker for them. Each load refills
 * the grid and returns to the adding state; a click on a row loads its name and switches saving
 * from insert to rename. SelectedRow counts from 1 and indexes RowIds, which runs parallel to the
 * grid, with 0 meaning no row. Choosing leaves the id in the session and in lastChoice(), from
 * which PickExpenseItem returns it once the window has closed.
 */
#include "staff/MasFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "money/ExMoveFrm.h"
#include "money/VoucherFrm.h"
#include "staff/LedgerStore.h"
#include "staff/StaffGrid.h"

namespace tirvex {

namespace {

const QString kTitle = QStringLiteral("Halverna - HLVN");
constexpr int kWidth = 5400;

// Runs a handler and turns its exceptions into an error box under the given title, since none may
// escape into Qt's event loop. When a handler calls Form_Load, a failure there is caught by the
// inner call and shown under the default title.
template <class F>
void guarded(const QString& title, F&& handler) {
    try {
        handler();
    } catch (const DbError& e) {
        showError(e.message(), title);
    } catch (const std::exception& e) {
        showError(failureDescription(e), title);
    }
}

}  // namespace

qint64& MasFrm::lastChoice() {
    // Static, so the choice can still be read after the form is unloaded.
    static qint64 chosen = 0;
    return chosen;
}

MasFrm::MasFrm() {
    setObjectName(QStringLiteral("MasFrm"));
    setWindowTitle(QStringLiteral("المصروفات"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(kWidth), twips(5400));
    Label1 = makeNamed<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("نوع المصروف"));
    place(Label1, kWidth, 120, 120, 1200, 300);
    Nametxt = makeNamed<QLineEdit>(this, "Nametxt");
    place(Nametxt, kWidth, 1380, 120, 3780, 315);
    BoxRules::apply(Nametxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    FG = makeStaffGrid(this, "FG");
    place(FG, kWidth, 120, 540, 5040, 3900);
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("اختيار"));
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("خروج"));
    int x = 120;
    for (OwnerButton* b : {SaveBut, NewBut, DeleteBut, ownerButton2, ownerButton1}) {
        // The five buttons start at 120, 1140, 2160, 3180 and 4200; the last ends at 5160, the
        // edge of the grid.
        place(b, kWidth, x, 4560, 960, 420);
        x += 1020;
    }
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    connect(SaveBut, &OwnerButton::Click, this, &MasFrm::SaveBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &MasFrm::NewBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &MasFrm::DeleteBut_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &MasFrm::ownerButton2_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &MasFrm::ownerButton1_Click);
}

void MasFrm::Form_Load() {
    guarded(kDefaultTitle, [&] {
        Nametxt->clear();
        // Has to run even when rows follow, because FillFG itself drops the old selection only for
        // an empty list.
        FGOrder();
        FillFG();
        DeleteBut->setEnabled(false);
    });
}

void MasFrm::FGOrder() {
    resetGrid(FG, {QStringLiteral("نوع المصروف")}, {4700});
    EditMode = false;
    SelectedRow = 0;
}

void MasFrm::FillFG() {
    const std::vector<ExpenseItem> items = expenseItems(db());
    if (items.empty()) {
        FGOrder();
        return;
    }
    // Slot 0 stays 0 because rows count from 1. With three items the vector has five slots, and
    // the second item, grid row 1, has its id in slot 2.
    RowIds.assign(items.size() + 2, 0);
    std::vector<QStringList> cells;
    for (size_t r = 0; r < items.size(); ++r) {
        RowIds[r + 1] = items[r].id;
        cells.push_back({items[r].name});
    }
    fillGrid(FG, cells);
}

void MasFrm::FG_Click(int gridRow) {
    if (!FG->isEnabled() || gridRow < 1) return;
    SelectedRow = gridRow;
    Nametxt->setText(gridCell(FG, gridRow - 1, 0));
    DeleteBut->setEnabled(true);
    EditMode = true;
}

void MasFrm::SaveBut_Click() {
    guarded(kTitle, [&] {
        if (Nametxt->text().isEmpty()) {
            showError(QStringLiteral("من فضلك أدخل نوع المصروف"), kTitle);
            Nametxt->setFocus();
            return;
        }
        // Id 0 makes saveExpenseItem add the name; only a clicked row is renamed.
        saveExpenseItem(db(), EditMode ? RowIds[size_t(SelectedRow)] : 0, Nametxt->text());
        Form_Load();
    });
}

void MasFrm::NewBut_Click() { Form_Load(); }

void MasFrm::DeleteBut_Click() {
    guarded(kTitle, [&] {
        // RowIds[0] is no item, so without a clicked row nothing is deleted.
        if (SelectedRow <= 0) return;
        deleteExpenseItem(db(), RowIds[size_t(SelectedRow)]);
        Form_Load();
    });
}

void MasFrm::ownerButton2_Click() {
    guarded(kDefaultTitle, [&] {
        Session& s = session();
        if (SelectedRow == 0) {
            // Without a row the session's choice is cleared and the window stays open.
            s.SelectedPartyId = 0;
            return;
        }
        const qint64 id = RowIds[size_t(SelectedRow)];
        // The name is taken from the grid, not from Nametxt, where an unsaved edit may stand.
        const QString name = gridCell(FG, SelectedRow - 1, 0);
        s.SelectedPartyId = id;
        lastChoice() = id;
        // The tag names the window the choice goes to; an open window only, never one loaded for it.
        if (s.PickerCaller == QLatin1String("PayFrm")) {
            if (PayFrm* pay = forms().loaded<PayFrm>()) pay->CustNametxt->setEditText(name);
        } else if (s.PickerCaller == QLatin1String("QPayFrm")) {
            if (ExMoveFrm* statement = forms().loaded<ExMoveFrm>()) statement->CustNametxt->setText(name);
        }
        // Comes last, after the id and the name have been handed over.
        forms().unload(this);
    });
}

void MasFrm::ownerButton1_Click() { forms().unload(this); }

qint64 PickExpenseItem() {
    // Cleared first, so that closing without a choice returns 0 and not the previous pick.
    MasFrm::lastChoice() = 0;
    forms().show<MasFrm>(ShowMode::Modal);
    return MasFrm::lastChoice();
}

}  // namespace tirvex

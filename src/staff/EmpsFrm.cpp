/*
 * Edits one pair of incentive and deduction amounts per employee in a small fixed-size dialog.
 * Loading fills the employee list behind a placeholder with id 0; picking an entry reads the
 * stored pair into the two boxes, and saving parses both boxes and writes the pair back through
 * LedgerStore. The list's current entry is the only selection state, read through chosen(), so
 * picking and saving do nothing while the placeholder stands.
 */
#include "staff/EmpsFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "catalogue/BoxRules.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "money/VoucherListGrid.h"
#include "reports/FieldFormat.h"
#include "staff/LedgerStore.h"
#include "staff/StaffGrid.h"
#include "staff/StaffStore.h"

namespace tirvex {

namespace {

constexpr int kWidth = 4800;

QLabel* caption(QWidget* parent, const char* name, const QString& text, int right, int top) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, kWidth, right, top, 1400, 300);
    return l;
}

}  // namespace

EmpsFrm::EmpsFrm() {
    setObjectName(QStringLiteral("EmpsFrm"));
    setWindowTitle(QStringLiteral("الحوافز و الخصومات"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(kWidth), twips(2400));
    caption(this, "Label12", QStringLiteral("الموظف"), 120, 120);
    Doctortxt = makeNamed<QComboBox>(this, "Doctortxt");
    place(Doctortxt, kWidth, 1560, 120, 3000, 315);
    caption(this, "Label21", QStringLiteral("الحوافز"), 120, 600);
    Tributetxt = makeNamed<QLineEdit>(this, "Tributetxt");
    place(Tributetxt, kWidth, 1560, 600, 1500, 315);
    caption(this, "Label19", QStringLiteral("الخصومات/السلف"), 120, 1080);
    Rebatetxt = makeNamed<QLineEdit>(this, "Rebatetxt");
    place(Rebatetxt, kWidth, 1560, 1080, 1500, 315);
    for (QLineEdit* b : {Tributetxt, Rebatetxt}) {
        BoxRules::apply(b, BoxRules::SelectOnFocus);
        keepAmountKeys(b);
    }
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    place(SaveBut, kWidth, 1560, 1680, 1200, 420);
    ownerButton3 = captionButton(this, "ownerButton3", QStringLiteral("خروج"));
    place(ownerButton3, kWidth, 2880, 1680, 1200, 420);
    // activated comes from the user's pick only, so the setCurrentIndex call in Form_Load triggers
    // no read of a pair.
    connect(Doctortxt, &QComboBox::activated, this, [this] { Doctortxt_Click(); });
    connect(SaveBut, &OwnerButton::Click, this, &EmpsFrm::SaveBut_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &EmpsFrm::ownerButton3_Click);
}

void EmpsFrm::Form_Load() {
    RunGuarded([&] {
        Doctortxt->clear();
        // Has to stay the first entry, because chosen() takes index 0 for no employee.
        Doctortxt->addItem(QStringLiteral("-- Choose --"), qint64(0));
        for (const EmployeeEntry& e : employeeEntries(db())) Doctortxt->addItem(e.name, e.id);
        Doctortxt->setCurrentIndex(0);
        Tributetxt->setText(QStringLiteral("0"));
        Rebatetxt->setText(QStringLiteral("0"));
    });
}

qint64 EmpsFrm::chosen() const {
    const int i = Doctortxt->currentIndex();
    // Index -1 (no entry) and index 0 (the placeholder) both give 0, which the callers take as
    // nothing chosen.
    return i <= 0 ? 0 : Doctortxt->itemData(i).toLongLong();
}

void EmpsFrm::Doctortxt_Click() {
    RunGuarded([&] {
        const qint64 id = chosen();
        if (id == 0) return;
        const std::optional<StandingPair> pair = readStandingPair(db(), id);
        // An employee without a row shows 0 in both boxes, just like one with a stored zero pair;
        // his row is added only on saving.
        Tributetxt->setText(pair ? reports::plainNumberText(pair->tribute.toDouble()) : QStringLiteral("0"));
        Rebatetxt->setText(pair ? reports::plainNumberText(pair->rebate.toDouble()) : QStringLiteral("0"));
    });
}

void EmpsFrm::SaveBut_Click() {
    RunGuarded([&] {
        const qint64 id = chosen();
        if (id == 0) return;
        StandingPair pair;
        // Both boxes are parsed into the local pair before anything is stored. With "150" and
        // "abc", tribute becomes 150, the second box is named in the error and gets the focus, and
        // the return leaves the stored pair as it was.
        const std::pair<QLineEdit*, const char*> boxes[] = {{Tributetxt, "الحوافز"}, {Rebatetxt, "الخصومات/السلف"}};
        Currency* values[] = {&pair.tribute, &pair.rebate};
        for (int i = 0; i < 2; ++i) {
            const std::optional<Currency> v = strictAmount(boxes[i].first->text());
            if (!v) {
                showError(QStringLiteral("من فضلك أدخل رقماً صحيحاً في خانة ") + QString::fromUtf8(boxes[i].second));
                boxes[i].first->setFocus();
                return;
            }
            *values[i] = *v;
        }
        saveStandingPair(db(), id, pair);
    });
}

void EmpsFrm::ownerButton3_Click() { forms().unload(this); }

}  // namespace tirvex

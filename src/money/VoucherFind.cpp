/*
 * A small modal finder that opens a stored voucher by its number in the entry form of its book.
 * Loading fills the box with the book's numbers; the button, or Enter in the box, pads the typed
 * number and asks the entry form to load it. A hit closes the finder, while a miss turns the entry
 * form into a new voucher and keeps the finder open.
 */
#include "money/VoucherFind.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>

#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "money/VoucherFrm.h"
#include "money/VoucherListGrid.h"

namespace tirvex {

namespace {

constexpr int kClientWidth = 4800;
constexpr int kClientHeight = 1500;

}  // namespace

// Fills up to seven characters with zeros: "12" becomes "0000012". Longer input keeps only its
// last seven, so "123456789" becomes "3456789", and empty input gives "0000000".
QString PaddedVoucherNumber(const QString& typed) { return (QStringLiteral("0000000") + typed).right(7); }

VoucherFindFrm::VoucherFindFrm(VoucherBook book) : book_(book) {
    const bool receipt = book == VoucherBook::Receipt;
    setObjectName(formName());
    setWindowTitle(receipt ? QStringLiteral("بحث عن سند قبض") : QStringLiteral("بحث عن سند صرف"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));

    Label6 = makeNamed<QLabel>(this, "Label6");
    Label6->setText(receipt ? QStringLiteral("بحث عن سند قبض رقم :") : QStringLiteral("بحث عن سند صرف رقم :"));
    Label6->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(Label6, kClientWidth, 120, 240, 1900, 330);
    ReceNotxt = makeNamed<QComboBox>(this, "ReceNotxt");
    ReceNotxt->setEditable(true);
    ReceNotxt->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, the typed text is not extended to a longer stored number before it is
    // searched.
    ReceNotxt->setCompleter(nullptr);
    // A book of years holds many numbers: one list model, filled at once.
    ReceNotxt->setModel(new QStringListModel(ReceNotxt));
    place(ReceNotxt, kClientWidth, 2100, 240, 2580, 330);
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("بحث"));
    place(ownerButton1, kClientWidth, 1200, 840, 1200, 465);
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    place(ownerButton2, kClientWidth, 2490, 840, 1200, 465);
    setTabOrder(ReceNotxt, ownerButton1);
    setTabOrder(ownerButton1, ownerButton2);

    connect(ownerButton1, &OwnerButton::Click, this, &VoucherFindFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &VoucherFindFrm::ownerButton2_Click);
}

QString VoucherFindFrm::formName() const {
    return book_ == VoucherBook::Receipt ? QStringLiteral("ReceSFrm") : QStringLiteral("PaysFrm");
}

// The finder works on the form that the registry returns for its book, so the voucher found
// appears in the entry window itself.
VoucherFrm& VoucherFindFrm::entryForm() const {
    if (book_ == VoucherBook::Receipt) return forms().form<ReceFrm>();
    return forms().form<PayFrm>();
}

void VoucherFindFrm::Form_Load() {
    RunGuarded([&] {
        // The no-choice line is always the first entry, so a size above 1 below means at least one
        // stored number; with none, the box is disabled.
        QStringList numbers{kNoChoice};
        Query q = db().query(QStringLiteral("SELECT ReceNo FROM %1 WHERE ReceNo IS NOT NULL ORDER BY ReceNo")
                                 .arg(voucherTables(book_).vouchers));
        while (q.next()) numbers << q.toText(0);
        // The cast holds because the constructor gave the box a QStringListModel; another kind of
        // model there would break it.
        static_cast<QStringListModel*>(ReceNotxt->model())->setStringList(numbers);
        ReceNotxt->setEnabled(numbers.size() > 1);
        ReceNotxt->setCurrentIndex(0);
    });
}

void VoucherFindFrm::ownerButton1_Click() {
    RunGuarded([&] {
        VoucherFrm& entry = entryForm();
        // The text is not checked for digits. The no-choice line is padded and looked up like a
        // typed number, and takes the path of a miss when nothing is stored under it.
        if (!entry.LoadStored(PaddedVoucherNumber(ReceNotxt->currentText()))) {
            // Nothing stored under it: the entry form behind becomes a new voucher, the finder stays.
            entry.NewBut_Click();
            return;
        }
        forms().unload(this);
    });
}

void VoucherFindFrm::ownerButton2_Click() { forms().unload(this); }

// Enter in the number box finds the voucher, as the search button does.
void VoucherFindFrm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* at = focusWidget();
    // The focus of an editable combo box can sit in its inner line edit, a child of the box, so
    // the parent is compared too. The key is not passed on to PlainDialog, so Enter triggers just
    // this one search.
    if (enter && (at == ReceNotxt || (at && at->parentWidget() == ReceNotxt))) {
        event->accept();
        ownerButton1_Click();
        return;
    }
    PlainDialog::keyPressEvent(event);
}

}  // namespace tirvex

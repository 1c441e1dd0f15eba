/*
 * Lists the open cheques of one voucher book, clears the chosen one and prints or exports the
 * list. A search puts the cheques into the model and their ids into CheckRowIds; a click on a row
 * sets SelectedCheckRow and reveals DueBut, which hands that row's id to ClearCheque and then
 * searches again. The grid is enabled only while a list is shown, and both row clicks and printing
 * test that first. Choosing either radio button empties the list, so the rows on screen stay in
 * step with what book() answers.
 */
#include "money/ChecksFrm.h"

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/ListRowColours.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "core/Guarded.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WindowRoutines.h"
#include "money/CashDrawer.h"
#include "reports/Layout.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {

// Client size in twips. kWidth also goes into the placement calls as the parent's width, since
// positions are given as offsets from the right edge.
constexpr int kWidth = 11880;
constexpr int kHeight = 7095;
constexpr int kColumns = 6;


const QString kHeadings[kColumns] = {QStringLiteral("رقم الشيك"), QStringLiteral("تاريخ الاستحقاق"),
                                     QStringLiteral("البنك"),     QStringLiteral("القيمة"),
                                     QStringLiteral("البيـان"),   QStringLiteral("الحالة")};
constexpr int kWidths[kColumns] = {2000, 2500, 2500, 2500, 2500, 0};

// Only the first ten characters are parsed, so a time stored behind the day is dropped. Text that
// is no ISO date, an empty one included, gives a blank cell instead of an error.
QString shownDue(const QString& stored) {
    const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

OwnerButton* pictureButton(QWidget* parent, const char* name, ButtonPicture picture, const QString& hover, int right,
                           int top, int width, int height) {
    return PlacedPictureButton(parent, name, QString(), picture, hover, kWidth, right, top, width, height);
}

}  // namespace

// ---- the list ------------------------------------------------------------------------------

void ChequeListModel::reset() {
    // A full model reset, because the row count changes from the number of cheques to the single
    // blank row.
    beginResetModel();
    cheques_.clear();
    endResetModel();
}

// Takes the list by value and moves it in: a caller that moves its vector here must have read what
// it needs from it beforehand.
void ChequeListModel::fill(std::vector<OpenCheque> cheques) {
    beginResetModel();
    cheques_ = std::move(cheques);
    endResetModel();
}

// The one source of cell text for the grid and the print. A row outside the list gives an empty
// text, which is also what draws the blank row while there are no cheques.
QString ChequeListModel::cell(int row, int column) const {
    if (row < 0 || row >= int(cheques_.size())) return QString();
    const OpenCheque& c = cheques_[size_t(row)];
    switch (column) {
    case 0: return c.checkNo;
    case 1: return shownDue(c.due);
    case 2: return c.bank;
    // A null amount stays blank and does not turn into "0". The text has no grouping, and the
    // print and the export parse it back into a number.
    case 3: return c.amount.isNull() ? QString() : PlainAmountText(c.amount.toDouble());
    case 4: return c.description;
    case 5: return c.cleared.isNull() ? QString() : c.cleared.toString();
    default: return QString();
    }
}

int ChequeListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // An empty list still reports one row, so the row count can't tell whether cheques are
    // present; filled() can.
    return cheques_.empty() ? 1 : int(cheques_.size());
}

int ChequeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ChequeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::BackgroundRole:
        // The blank row gets no list colour.
        if (cheques_.empty()) return {};
        return ListRowColour(index.row());
    // AlignAbsolute keeps the text on the left; without it Qt would mirror AlignLeft to the right
    // in this right-to-left window.
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ChequeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    return kHeadings[section];
}

// ---- the window ----------------------------------------------------------------------------

ChecksFrm::ChecksFrm() : model_(new ChequeListModel(this)) {
    setObjectName(QStringLiteral("ChecksFrm"));
    setWindowTitle(QStringLiteral("الشيكات المستحقة"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(kWidth), twips(kHeight));

    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("شيكات دائنة"));
    place(Option1, kWidth, 240, 240, 1800, 285);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    Option2->setText(QStringLiteral("شيكات مدينة"));
    place(Option2, kWidth, 240, 600, 1800, 285);

    ownerButton1 = pictureButton(this, "ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), 2280, 120, 975, 855);
    ownerButton3 = pictureButton(this, "ownerButton3", ButtonPicture::Print, QStringLiteral("Print"), 3360, 120, 975, 855);
    ownerButton4 = pictureButton(this, "ownerButton4", ButtonPicture::ExportPanel, QStringLiteral("Export as "), 4440,
                                 120, 975, 855);
    ownerButton2 = pictureButton(this, "ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), 10680, 120, 975, 855);

    FG = makeNamed<QTableView>(this, "FG");
    place(FG, kWidth, 120, 1200, 11640, 4920);
    FG->setModel(model_);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->verticalHeader()->hide();
    FG->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    for (int c = 0; c < kColumns; ++c) FG->setColumnWidth(c, twips(kWidths[c]));
    // Column 5 holds the stored Cleared value. It is hidden, yet it stays part of the model and
    // cell() answers for it.
    FG->setColumnHidden(5, true);

    DueBut = captionButton(this, "DueBut", QStringLiteral("تم استحقاق هذا الشيك"));
    place(DueBut, kWidth, 240, 6240, 2760, 495);

    ExportFrm = makeNamed<QFrame>(this, "ExportFrm");
    ExportFrm->setFrameShape(QFrame::Box);
    ExportFrm->setAutoFillBackground(true);
    place(ExportFrm, kWidth, 4440, 1000, 1575, 1095);
    ownerButton5 = captionButton(ExportFrm, "ownerButton5", QStringLiteral("XML"));
    // The panel's buttons are placed against the panel's own width, 1575, and not against the
    // window's.
    place(ownerButton5, 1575, 120, 120, 1335, 375);
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    place(ownerButton6, 1575, 120, 600, 1335, 375);
    // The panel reaches down to 1000 + 1095 = 2095 twips while the grid starts at 1200, so the two
    // overlap and the panel has to be the upper one.
    ExportFrm->raise();

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, ownerButton1);
    setTabOrder(ownerButton1, FG);
    setTabOrder(FG, DueBut);
    setTabOrder(DueBut, ownerButton3);
    setTabOrder(ownerButton3, ownerButton4);
    setTabOrder(ownerButton4, ownerButton2);
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(Option1, &QRadioButton::clicked, this, &ChecksFrm::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &ChecksFrm::Option2_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &ChecksFrm::ownerButton1_Click);
    connect(FG, &QTableView::clicked, this, &ChecksFrm::FG_Click);
    // The keyboard's way to the same row: Enter on the current row.
    connect(FG, &QTableView::activated, this, &ChecksFrm::FG_Click);
    connect(DueBut, &OwnerButton::Click, this, &ChecksFrm::DueBut_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ChecksFrm::ownerButton2_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &ChecksFrm::ownerButton3_Click);

    reports::ListExportSource source;
    // The scratch table's CheckNo, CheckDue, Bank, Amount, Description from the grid's first five.
    source.sourceColumns = {0, 1, 2, 3, 4};
    // The amount is kept as a number, written back as the grid shows it ("12.5").
    source.convert = [](int column, const QString& cell) {
        if (column != 3) return QVariant(cell);
        // An empty cell is handed on as a null value, so a missing amount is not exported as zero.
        return cell.isEmpty() ? QVariant() : QVariant(ParseAmount(cell));
    };
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("ChecksFrm")), std::move(source));
}

// Anything but a checked Option2 means payments. The buttons are read afresh on each call, so the
// answer fits the shown list only because both click handlers empty it.
VoucherBook ChecksFrm::book() const { return Option2->isChecked() ? VoucherBook::Receipt : VoucherBook::Payment; }

// Starts on the payments side with no list. setChecked does not emit clicked, so Option1_Click
// doesn't run and FGOrder is called directly.
void ChecksFrm::Form_Load() {
    guarded([&] {
        CenterChildWithoutClose(this);
        Option1->setChecked(true);
        DueBut->hide();
        FGOrder();
    });
}

// Back to the state without a list. CheckRowIds keeps its old content, but SelectedCheckRow 0
// makes DueBut_Click return before it reads an id.
void ChecksFrm::FGOrder() {
    model_->reset();
    FG->setEnabled(false);
    DueBut->hide();
    SelectedCheckRow = 0;
}

// The rows shown may belong to the other book; if they stayed, their ids would be looked up in the
// wrong cheque table on clearing.
void ChecksFrm::Option1_Click() { FGOrder(); }

void ChecksFrm::Option2_Click() { FGOrder(); }

void ChecksFrm::ownerButton1_Click() {
    guarded([&] {
        // Read before the list is emptied: if the query throws, the rows on screen and the
        // selection stay as they were.
        std::vector<OpenCheque> cheques = OpenCheques(db(), book());
        FGOrder();
        if (cheques.empty()) return;
        // Rows are counted from 1 here, so the ids start at index 1, with a 0 before and after
        // them. Two cheques with ids 7 and 9 give {0, 7, 9, 0}.
        CheckRowIds.assign(cheques.size() + 2, 0);
        for (size_t i = 0; i < cheques.size(); ++i) CheckRowIds[i + 1] = cheques[i].id;
        // The ids have to be copied before this line, since the move gives the vector away.
        model_->fill(std::move(cheques));
        FG->setEnabled(true);
    });
}

void ChecksFrm::FG_Click() {
    if (!FG->isEnabled() || !model_->filled()) return;
    const QModelIndex current = FG->currentIndex();
    // The model's row 0 becomes 1, which matches CheckRowIds and leaves 0 free to mean that no row
    // is chosen.
    SelectedCheckRow = current.isValid() ? current.row() + 1 : 0;
    if (SelectedCheckRow != 0) DueBut->show();
}

void ChecksFrm::DueBut_Click() {
    guarded([&] {
        // Refuses a missing selection and a row past the id list, so the index below stays in
        // range.
        if (SelectedCheckRow <= 0 || size_t(SelectedCheckRow) >= CheckRowIds.size()) return;
        QString number;
        // The number is filled in as soon as an open cheque is found, before the bank is checked,
        // so both messages below can name the cheque.
        const ClearOutcome outcome = ClearCheque(db(), book(), CheckRowIds[size_t(SelectedCheckRow)], &number);
        // A cheque cleared elsewhere since the list was read changes nothing; the refill shows it gone.
        if (outcome == ClearOutcome::Cleared)
            showInfo(QStringLiteral("تم استحقاق الشيك رقم  ' ") + number + QStringLiteral(" ' "));
        if (outcome == ClearOutcome::NoBank) showError(ChequeWithoutBankMessage(number));
        // Runs after every outcome, refusals included. The refill goes through FGOrder, which
        // drops the selection, so the next cheque must be clicked before it can be cleared.
        ownerButton1_Click();
        DueBut->hide();
    });
}

void ChecksFrm::ownerButton2_Click() { forms().unload(this); }

void ChecksFrm::ownerButton3_Click() {
    if (!FG->isEnabled()) return;
    PrintDueCheques(*model_, book());
}

// Takes its texts from cell(), so the paper shows what the screen shows, such as the due date with
// slashes. An empty list returns NoRows before the report is started, and the blank row is never
// printed.
reports::PrintOutcome PrintDueCheques(const ChequeListModel& list, VoucherBook book) {
    if (!list.filled()) return reports::PrintOutcome::NoRows;
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("PrintCheck");
    print.columns = QStringList{QStringLiteral("CheckNo"), QStringLiteral("Bank"), QStringLiteral("CheckDue"),
                                QStringLiteral("Amount")};
    for (int r = 0; r < int(list.cheques().size()); ++r) {
        const QString amount = list.cell(r, 3);
        // The cells follow the order of print.columns, where the bank comes before the due date:
        // grid columns 0, 2, 1 and then the amount.
        print.rows.push_back({list.cell(r, 0), list.cell(r, 2), list.cell(r, 1),
                              amount.isEmpty() ? QVariant() : QVariant(ParseAmount(amount))});
    }
    const QString title = book == VoucherBook::Payment ? QStringLiteral("الشيكــات الدائنة") : QStringLiteral("الشيكــات المدينة");
    print.fill = [title](reports::Layout& layout, const reports::ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), title);
    };
    return reports::printReport(QStringLiteral("ChecksDueRPT"), print);
}

}  // namespace tirvex

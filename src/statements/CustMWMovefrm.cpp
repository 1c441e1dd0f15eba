// The combined statement window's lines panel and its printed title.
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "controls/FormParts.h"
#include "core/Amount.h"
#include "core/Guarded.h"
#include "core/Session.h"
#include "statements/CombinedLines.h"
#include "statements/StatementPrint.h"
#include "statements/StatementWindow.h"

namespace tirvex {

namespace {

const QColor kCyan(0, 255, 255);
constexpr int kPanelWidth = 4215;
// In twips; their sum of 3700 fits in the table's 3975 (4215 less 240).
const std::array<int, 5> kLineWidths = {300, 1300, 600, 600, 900};

}  // namespace

// FG must exist before this runs, because its double click is connected here; FG2Order has to
// follow the creation of FG2. The frame starts hidden, and Command1_Click is what shows it.
void CustMWMovefrm::buildLinesPanel() {
    const int W = 15120;
    Command1 = makeNamed<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("Command1"));
    Command1->hide();
    Command2 = makeNamed<QPushButton>(this, "Command2");
    Command2->setText(QStringLiteral("Command2"));
    Command2->hide();
    // The hidden Command1 and the grid's double click share one handler, which takes no index and
    // reads the grid's current row.
    connect(Command1, &QPushButton::clicked, this, &CustMWMovefrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CustMWMovefrm::Command2_Click);

    Frame3 = makeNamed<QFrame>(this, "Frame3");
    Frame3->setFrameShape(QFrame::Box);
    Frame3->setAutoFillBackground(true);
    // Over the left of the grid, clear of the movement column a user double-clicks.
    place(Frame3, W, W - 480 - kPanelWidth, 1800, kPanelWidth, 3960);
    ownerButton9 = captionButton(Frame3, "ownerButton9", QStringLiteral("X"));
    place(ownerButton9, kPanelWidth, 120, 120, 375, 375);
    FG2 = makeNamed<QTableWidget>(Frame3, "FG2");
    place(FG2, kPanelWidth, 120, 600, kPanelWidth - 240, 3240);
    FG2->setColumnCount(5);
    FG2->setHorizontalHeaderLabels({QStringLiteral("م"), QStringLiteral("الصنف"), QStringLiteral("الكمية"),
                                    QStringLiteral("السعر"), QStringLiteral("الإجمالي")});
    FG2->verticalHeader()->hide();
    FG2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without AlignAbsolute, Qt would swap left and right in a right-to-left layout; the cells use
    // the same flags.
    FG2->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    for (int c = 0; c < 5; ++c) FG2->setColumnWidth(c, twips(kLineWidths[size_t(c)]));
    Frame3->hide();
    Frame3->raise();
    connect(ownerButton9, &OwnerButton::Click, this, &CustMWMovefrm::ownerButton9_Click);
    // The grid's click only moves the current row; a double click opens the row's lines.
    connect(FG, &QTableView::doubleClicked, this, &CustMWMovefrm::Command1_Click);
    FG2Order();
}

// Resets the panel to one blank, disabled row and keeps the column headings, which clearContents
// does not touch. Command1_Click calls it before filling, so lines of the document shown before
// cannot remain.
void CustMWMovefrm::FG2Order() {
    FG2->clearContents();
    FG2->setRowCount(1);
    FG2->setEnabled(false);
}

void CustMWMovefrm::ownerButton9_Click() { Frame3->hide(); }

// Goes from the grid's current row through shown to the statement's row: grid row 2 with shown[2]
// = 5 reads rows[5]. The kind and id come from the statement as built, but the lines are read from
// the database at the click.
void CustMWMovefrm::Command1_Click() {
    guarded([&] {
        if (!model()->filled()) return;
        const int r = FG->currentIndex().row();
        const Statement& st = statement();
        // Without a current row the index is -1; a row at or past the size of shown has no
        // movement behind it.
        if (r < 0 || r >= int(st.shown.size())) return;
        const StatementRow& row = st.rows[size_t(st.shown[size_t(r)])];
        LinesDocument document;
        if (row.move == QStringLiteral("مبيعات")) document = LinesDocument::Sale;
        else if (row.move == QStringLiteral("مرتجع مبيعات")) document = LinesDocument::SalesReturn;
        else {
            Frame3->hide();
            return;
        }
        // The document of the row as built, by its id: numbers repeat once the register wraps.
        const std::optional<std::vector<DocumentLine>> found = ReadDocumentLines(db(), document, row.documentId);
        // Cleared before the result is tested, so a document that is gone leaves the blank row and
        // not the last document's lines.
        FG2Order();
        if (!found) return;
        FG2->setRowCount(0);
        const std::vector<DocumentLine>& lines = *found;
        if (lines.empty()) return;
        FG2->setRowCount(int(lines.size()));
        for (int i = 0; i < int(lines.size()); ++i) {
            const DocumentLine& l = lines[size_t(i)];
            const QString texts[5] = {QString::number(i + 1), l.product, PlainNumberText(l.amount), PlainNumberText(l.price),
                                      l.totalSum.isNull() ? QString() : FormatAmount(l.totalSum.toDouble())};
            for (int c = 0; c < 5; ++c) {
                auto* item = new QTableWidgetItem(texts[c]);
                item->setBackground(kCyan);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
                // The table takes ownership of the item.
                FG2->setItem(i, c, item);
            }
        }
        FG2->setEnabled(true);
        Frame3->show();
        Frame3->raise();
    });
}

QString CustMWMovefrm::printTitle(const QString& lead) const {
    return StatementTitle(lead, CustNametxt->currentText(), statement().period);
}

}  // namespace tirvex

// The document grid as it is drawn: its cells look as the style draws plain text cells (Arabic
// names, figures, a name too long for its cell, the banding and the chosen line), and a line added
// at the end draws its own row only, whatever number of lines stands above it.
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include "documents/LineGrid.h"

using namespace tirvex;

namespace {

QStringList lineOf(int no, const QString& product, const QString& price) {
    QStringList cells(SalesCol::Count);
    cells[SalesCol::No] = QString::number(no);
    cells[SalesCol::Id] = QString::number(100 + no);
    cells[SalesCol::Product] = product;
    cells[SalesCol::Quantity] = QStringLiteral("1");
    cells[SalesCol::Price] = price;
    cells[SalesCol::Discount] = QStringLiteral("0");
    cells[SalesCol::Total] = price;
    cells[SalesCol::AddTax] = QStringLiteral("15");
    return cells;
}

void append(LineGrid& grid, const QStringList& cells) {
    LineGridModel& lines = *grid.lines();
    const int row = grid.hasLines() ? grid.rows() : 1;
    if (grid.hasLines()) lines.setRows(grid.rows() + 1);
    grid.setEnabled(true);
    lines.setLine(row, cells);
    lines.setColour(row, row % 2 ? kWhiteRow : kCreamRow);
}

void fill(LineGrid& grid) {
    append(grid, lineOf(1, QStringLiteral("لابتوب ديل ١٥ بوصة"), QStringLiteral("2,450.00")));
    append(grid, lineOf(2, QStringLiteral("كابل شبكة"), QStringLiteral("-15.50")));
    append(grid, lineOf(3, QStringLiteral("طابعة ليزر ملونة متعددة الوظائف مع ماسح ضوئي وفاكس"), QStringLiteral("999,999.99")));
    append(grid, lineOf(4, QStringLiteral("Mouse USB"), QStringLiteral("35")));
    grid.setCurrentRow(2);
}

// Records the parts of a widget each paint draws.
struct PaintedParts : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The box of the pixels of `cell` that are not its background (its bottom left pixel: the texts
// stand at the top).
QRect inkBox(const QImage& image, const QRect& cell) {
    const QRgb background = image.pixel(cell.bottomLeft());
    QRect box;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class TestLineGrid : public QObject {
    Q_OBJECT

private slots:
    void init() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    // The same lines drawn by the grid and by the style's own text cells: each text stands where the
    // style puts it (to a pixel), on the same band or selection, and a name too long for its cell
    // is cut short inside the cell.
    void cellsLookAsTheStyleDrawsThem() {
        LineGrid ours(salesGridColumns());
        LineGrid styled(salesGridColumns());
        styled.setItemDelegate(new QStyledItemDelegate(&styled));
        for (LineGrid* grid : {&ours, &styled}) {
            grid->resize(700, 160);
            fill(*grid);
        }
        const QImage expected = styled.grab().toImage();
        const QImage drawn = ours.grab().toImage();
        QCOMPARE(drawn.size(), expected.size());
        const QPoint offset = ours.viewport()->mapTo(&ours, QPoint(0, 0));
        for (int row = 0; row < 4; ++row) {
            for (int column : {SalesCol::No, SalesCol::Product, SalesCol::Quantity, SalesCol::Price, SalesCol::Total}) {
                const QRect cell = ours.visualRect(ours.lines()->index(row, column)).translated(offset);
                const QString at = QStringLiteral("row %1 column %2").arg(row).arg(column);
                QCOMPARE(QColor(drawn.pixel(cell.bottomLeft())), QColor(expected.pixel(cell.bottomLeft())));
                const QRect ink = inkBox(drawn, cell), styledInk = inkBox(expected, cell);
                QVERIFY2(!ink.isEmpty(), qPrintable(at));
                QVERIFY2(cell.contains(ink), qPrintable(at));
                if (row == 2 && column == SalesCol::Product) {
                    // Cut short: it fills its cell from the right, as far as the style's does.
                    QVERIFY2(qAbs(ink.right() - styledInk.right()) <= 1, qPrintable(at + QStringLiteral(": %1,%2 %3x%4 against %5,%6 %7x%8 in %9,%10 %11x%12")
                                             .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                             .arg(styledInk.x()).arg(styledInk.y()).arg(styledInk.width()).arg(styledInk.height()).arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())));
                    QVERIFY2(ink.width() >= styledInk.width() - 2, qPrintable(at));
                    continue;
                }
                QVERIFY2(qAbs(ink.left() - styledInk.left()) <= 1 && qAbs(ink.right() - styledInk.right()) <= 1 &&
                             qAbs(ink.top() - styledInk.top()) <= 1 && qAbs(ink.bottom() - styledInk.bottom()) <= 1,
                         qPrintable(at + QStringLiteral(": %1,%2 %3x%4 against %5,%6 %7x%8")
                                             .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                             .arg(styledInk.x()).arg(styledInk.y()).arg(styledInk.width()).arg(styledInk.height())));
            }
        }
        // The chosen line shows the selection, the others their band.
        const QRect chosen = ours.visualRect(ours.lines()->index(1, SalesCol::Quantity)).translated(offset);
        const QRect banded = ours.visualRect(ours.lines()->index(3, SalesCol::Quantity)).translated(offset);
        // (the left of a figure's cell: figures stand on its right)
        QCOMPARE(QColor(drawn.pixel(chosen.left() + 2, chosen.center().y())), ours.palette().color(QPalette::Highlight));
        QCOMPARE(QColor(drawn.pixel(banded.left() + 2, banded.center().y())), colourOfNumber(kCreamRow));
    }

    // A line added below others asks only for its own row to be drawn, and the scroll bar knows of
    // the lines at once; taking lines away redraws what moved.
    void anAddedLineIsDrawnAlone_data() {
        QTest::addColumn<int>("above");
        QTest::newRow("one line above") << 1;
        QTest::newRow("a screenful above") << 14;
    }
    void anAddedLineIsDrawnAlone() {
        QFETCH(int, above);
        LineGrid grid(salesGridColumns());
        grid.resize(700, 360);
        for (int i = 1; i <= above; ++i) append(grid, lineOf(i, QStringLiteral("صنف %1").arg(i), QStringLiteral("10.00")));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        settle();

        PaintedParts parts;
        grid.viewport()->installEventFilter(&parts);
        append(grid, lineOf(above + 1, QStringLiteral("صنف جديد"), QStringLiteral("20.00")));
        settle();
        const int row = above;  // the model's row of the new line
        const QRect newRow(0, grid.rowViewportPosition(row), grid.viewport()->width(), grid.rowHeight(row));
        QVERIFY(!parts.painted.isEmpty());
        // Its row, and the grid line drawn under it.
        QVERIFY2(newRow.adjusted(0, 0, 0, 1).contains(parts.painted.boundingRect()),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4 row %5,%6 %7x%8").arg(parts.painted.boundingRect().x()).arg(parts.painted.boundingRect().y())
                                .arg(parts.painted.boundingRect().width()).arg(parts.painted.boundingRect().height()).arg(newRow.x()).arg(newRow.y()).arg(newRow.width()).arg(newRow.height())));

        for (int i = above + 2; i <= 40; ++i) append(grid, lineOf(i, QStringLiteral("صنف %1").arg(i), QStringLiteral("10.00")));
        QVERIFY(grid.verticalScrollBar()->maximum() > 0);

        parts.painted = QRegion();
        grid.lines()->setRows(3);
        settle();
        QVERIFY(parts.painted.boundingRect().contains(QRect(0, 0, grid.viewport()->width(), grid.rowHeight(0) * 3)));
        QCOMPARE(grid.verticalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(TestLineGrid)
#include "test_line_grid.moc"

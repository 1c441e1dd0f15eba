// The unsaved-invoice draft: rewritten from the grid, restored for a new invoice, kept across a
// restart of the program, a kill and a power cut, emptied by a save; each change writes just its rows.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

#include "ChildProcess.h"
#include "QueryPlan.h"
#include "SaleStoreFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/ProgramFolder.h"
#include "sales/SaleDraft.h"
#include "sales/SaleStore.h"
#include "sales/SaleTexts.h"
#include "database/FailureTexts.h"
#include "core/Amount.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The cells of one grid line by index: 0 line number, 1 product id, 2 name, 3 quantity, 4 price, 5
// fixed at "0", 6 total, 7 buying total, 8 serial key, 9 service mark, 10 VAT. The helpers below
// address cells by these numbers, so a column moved here must move in editOf, contentText and the
// tests too. Cell 8 ties a line to its units: it equals their cmp_index and stays the same when
// the lines are renumbered.
QStringList gridRow(const QString& no, const QString& id, const QString& name, const QString& qty,
                    const QString& price, const QString& total, const QString& buying, const QString& key,
                    const QString& service = QStringLiteral("0"), const QString& vat = QStringLiteral("0")) {
    return {no, id, name, qty, price, QStringLiteral("0"), total, buying, key, service, vat};
}

// The products the rows below sell, under the ids the rows name.
void addDraftProducts() {
    // Loading a draft drops each line whose product is not in Products, so a test that sells
    // another id has to add it here or its line will not come back.
    for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{
             {7, "حاسب محمول"}, {8, "صيانة"}, {9, "فأرة"}, {10, "شاشة"}, {11, "طابعة"}})
        db().exec(QStringLiteral("INSERT INTO Products (id, Product, Group_id, Available) VALUES (?, ?, 1, 100)"),
                  {id, QString::fromUtf8(name)});
}

// A unit without a serial argument holds nullopt, "not typed yet", which the draft must keep apart
// from an empty text, "typed and erased".
WorkingSerialRow unitOf(int cmp, qint64 product, const QString& name, std::optional<QString> serial = std::nullopt,
                        bool stored = false) {
    WorkingSerialRow r;
    r.cmp_index = cmp;
    r.product_id = product;
    r.component = name;
    r.serial = std::move(serial);
    r.stored = stored;
    return r;
}

// One text per unit, so that a failed comparison shows which unit differs. A typed serial stands
// in quotes and a missing one as the word none: an erased serial reads 1/7/name/""/0, an untyped
// one 1/7/name/none/0.
QStringList unitTextsOf(const QList<WorkingSerialRow>& rows) {
    QStringList out;
    for (const WorkingSerialRow& r : rows)
        out << QStringLiteral("%1/%2/%3/%4/%5")
                   .arg(r.cmp_index)
                   .arg(r.product_id)
                   .arg(r.component, r.serial ? QStringLiteral("\"%1\"").arg(*r.serial) : QStringLiteral("none"))
                   .arg(r.stored ? 1 : 0);
    return out;
}

// The header's fields in a fixed order, the flags as 0 or 1 and an invalid date as an empty text.
// The comparisons by restoredText see just what is listed here, so a new header field has to be
// added or its loss would pass unnoticed there.
QString headerText(const SaleDraftHeader& h) {
    return QStringList{QString::number(h.customerId), h.customerName, h.saleDate.toString(Qt::ISODate),
                       QString::number(h.payKind), h.creditDays, QString::number(h.payed), QString::number(h.rebatePercent),
                       h.rebate, QString::number(h.tributePercent), h.tribute, QString::number(h.servicePercent),
                       h.service, h.paid, h.chequeNumber, h.bank, h.chequeDue.toString(Qt::ISODate),
                       QString::number(h.fromOtherShop)}
        .join(u'|');
}

// All a restore gives back, as one text: the lines as the grid shows them, the header, the units.
QString restoredText(const SaleDraftRows& d) {
    QStringList out;
    for (const QStringList& row : d.rows) out << row.join(u'|');
    // The words "no header" keep a draft without a header apart from one whose header has all its
    // fields at their defaults.
    out << (d.header ? headerText(*d.header) : QStringLiteral("no header"));
    out << unitTextsOf(d.serials);
    return out.join(u'\n');
}

// The same of an invoice as the form holds it, its amounts written as the grid shows them.
QString contentText(const SaleDraftContent& c) {
    SaleDraftRows d;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        QStringList row = c.rows[r];
        // Numbers come from the position, as they do after a load; the serial key in cell 8 is
        // left as it is.
        row[0] = QString::number(r + 1);
        // The draft stores the cell texts as typed, and a load formats price, total and buying
        // total: "50" comes back as "50.00". The same three cells are formatted here so that both
        // texts can be equal.
        for (int column : {4, 6, 7}) row[column] = FormatAmount(row[column]);
        d.rows.push_back(row);
    }
    // The draft keeps no header without lines, so an invoice without lines is expected to come
    // back as "no header".
    if (!c.rows.empty()) d.header = c.header;
    d.serials = c.serials;
    return restoredText(d);
}

// Those of `statements` that write a row.
QStringList rowWrites(const QStringList& statements) {
    QStringList out;
    for (const QString& sql : statements)
        if (sql.startsWith(u"INSERT") || sql.startsWith(u"UPDATE") || sql.startsWith(u"DELETE")) out << sql;
    return out;
}

// A change as a form makes it, on an invoice of `lines` lines of one unit each (keys 1..lines),
// and the invoice after it.
enum class DraftEdit { Scan, FirstLineChanged, LastLineChanged, HeaderChanged, SerialTyped, FirstLineRemoved };

SaleDraftContent invoiceOf(int lines) {
    SaleDraftContent c;
    for (int k = 1; k <= lines; ++k) {
        c.rows.push_back(gridRow(QString::number(k), QStringLiteral("9"), QStringLiteral("فأرة"), QStringLiteral("1"),
                                 QStringLiteral("100.00"), QStringLiteral("100.00"), QStringLiteral("80.00"),
                                 QString::number(k)));
        c.serials << unitOf(k, 9, QStringLiteral("فأرة"));
    }
    c.header.customerName = QStringLiteral("عميل نقدي");
    c.header.tribute = QStringLiteral("15");
    return c;
}

// A unit put with its line's others, as the form lists them by line.
void insertUnit(QList<WorkingSerialRow>& units, const WorkingSerialRow& unit) {
    // Finds the first unit of a higher key and inserts before it, so a new unit lands last among
    // those of its own line. With keys 1, 1, 4 a unit of key 1 goes to index 2, and one of key 5
    // goes to the end. The list must already be in ascending key order.
    const auto at = std::find_if(units.begin(), units.end(),
                                 [&](const WorkingSerialRow& r) { return r.cmp_index > unit.cmp_index; });
    units.insert(at, unit);
}

// Makes the edit in `c` and returns the matching change, so the caller holds both the invoice
// after the edit and the description of what moved. In a change, lines and removedRow go by line
// number counted from 1, while units go by serial key. The invoice needs at least one line, and
// for SerialTyped at least one unit.
SaleDraftChange editOf(DraftEdit edit, SaleDraftContent& c) {
    SaleDraftChange change;
    const int lines = int(c.rows.size());
    // A change carries all units of the line it names, as they stand after the edit, and not just
    // the one that differs. It must therefore be called after `c` was altered.
    const auto unitsOf = [&](int key) {
        QList<WorkingSerialRow> out;
        for (const WorkingSerialRow& r : c.serials)
            if (r.cmp_index == key) out << r;
        return out;
    };
    const auto keyOf = [&](int row) { return c.rows[std::size_t(row - 1)][8].toInt(); };
    switch (edit) {
    case DraftEdit::Scan: {
        // The new key is the highest in use plus one, not the line count plus one. With keys 1, 3,
        // 4 the new line is number 4 but gets key 5; key 4 would mix its units with those of the
        // line before it.
        int key = 0;
        for (const QStringList& row : c.rows) key = std::max(key, row[8].toInt());
        ++key;
        c.rows.push_back(gridRow(QString::number(lines + 1), QStringLiteral("10"), QStringLiteral("شاشة"),
                                 QStringLiteral("1"), QStringLiteral("900.00"), QStringLiteral("900.00"),
                                 QStringLiteral("700.00"), QString::number(key)));
        insertUnit(c.serials, unitOf(key, 10, QStringLiteral("شاشة")));
        change.lines = {{lines + 1, c.rows.back()}};
        change.units = {{key, unitsOf(key)}};
        break;
    }
    case DraftEdit::FirstLineChanged:
    case DraftEdit::LastLineChanged: {
        // One unit more on the line.
        const int row = edit == DraftEdit::FirstLineChanged ? 1 : lines;
        // A reference into the invoice, so the new quantity and total land in `c` itself. A line
        // of 1 at 100.00 becomes 2 at a total of 200.00, and its second unit is added without a
        // serial, which keeps quantity and unit count equal.
        QStringList& cells = c.rows[std::size_t(row - 1)];
        const int units = cells[3].toInt() + 1;
        cells[3] = QString::number(units);
        cells[6] = FormatAmount(units * ParseAmount(cells[4]));
        insertUnit(c.serials, unitOf(keyOf(row), cells[1].toLongLong(), cells[2]));
        change.lines = {{row, cells}};
        change.units = {{keyOf(row), unitsOf(keyOf(row))}};
        break;
    }
    case DraftEdit::HeaderChanged:
        // Counting up makes each call a real change: an empty rebate reads as 0 and becomes "1",
        // then "2". A fixed value would leave the second edit with nothing to write.
        c.header.rebate = QString::number(c.header.rebate.toInt() + 1);
        break;
    case DraftEdit::SerialTyped: {
        WorkingSerialRow& unit = c.serials[0];
        // mid(3) cuts off "SN-", so "SN-1" turns into "SN-2"; a unit without a serial starts at
        // "SN-1". Repeated edits thus keep giving a new text.
        unit.serial = QStringLiteral("SN-%1").arg(unit.serial ? unit.serial->mid(3).toInt() + 1 : 1);
        change.units = {{unit.cmp_index, unitsOf(unit.cmp_index)}};
        break;
    }
    case DraftEdit::FirstLineRemoved: {
        // The key must be read before the erase, since afterwards row 1 is the next line.
        const int key = keyOf(1);
        c.rows.erase(c.rows.begin());
        // The lines behind move up by one number but keep their keys. The change does not list
        // them, because the draft stores line order and a load numbers the lines afresh.
        for (std::size_t r = 0; r < c.rows.size(); ++r) c.rows[r][0] = QString::number(r + 1);
        c.serials.removeIf([&](const WorkingSerialRow& r) { return r.cmp_index == key; });
        change.removedRow = 1;
        // An empty unit list under a key tells the draft to delete the units of that key.
        change.units = {{key, {}}};
        break;
    }
    }
    // The header goes with every edit, changed or not. That a scan then writes no Sell_Draft row,
    // as aChangeCostsTheSameAtAnyLength checks, shows that an equal header is skipped.
    change.header = c.header;
    return change;
}

// Restored texts run over several lines, and the child reports one state per line of output, so
// each state is sent as a hash. It serves for comparing for equality and nothing else.
QByteArray fingerprint(const QString& text) { return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex(); }

// The child: types an invoice into the draft as a form does, change after change, then (by `mode`)
// goes on typing until killed, or stops and waits for the draft's sync ("timer"), or syncs it at
// once as the form's ways out do ("leave"), and is killed with no event delivered after that.
// It prints what the draft should hold before ("next") and after ("state") each change.
int runDraftChild(const QString& folder, const QString& value) {
    openChildShop(folder);
    ScopedTestPlatform platform;
    // The value is the mode and the seed joined by a colon, such as "timer:12345". The same seed
    // gives the same run of edits.
    const QString mode = value.section(u':', 0, 0);
    QRandomGenerator random(value.section(u':', 1).toUInt());
    WrittenSaleDraft w;
    // The rounds of the parent test share one folder, so the draft of the round before is still
    // there and has to go first.
    w.empty(db());
    SaleDraftContent c = invoiceOf(1 + int(random.bounded(4)));
    w.write(db(), c);
    const int changes = mode == u"typing" ? 1000000 : 20 + int(random.bounded(30));
    for (int n = 0; n < changes; ++n) {
        // The bound is the number of DraftEdit values; a value added to the enum is not drawn
        // until it is raised.
        DraftEdit edit = DraftEdit(random.bounded(6));
        // With one line left a removal would empty the invoice, and a later SerialTyped edit would
        // find no unit to take. A scan takes its place, so at least one line stays.
        if (edit == DraftEdit::FirstLineRemoved && c.rows.size() < 2) edit = DraftEdit::Scan;
        SaleDraftContent next = c;
        const SaleDraftChange change = editOf(edit, next);
        std::printf("next %s\n", fingerprint(contentText(next)).constData());
        // Output to a pipe is buffered, and a kill loses what is in the buffer. Flushing "next"
        // before the write means the parent knows the new state even if the kill falls inside
        // apply.
        std::fflush(stdout);
        // The edit was made on a copy, so `c` still holds the last written invoice until apply has
        // succeeded. A refused write ends the child with code 2.
        if (!w.apply(db(), change, [&] { return next; })) return 2;
        c = std::move(next);
        std::printf("state %s\n", fingerprint(contentText(c)).constData());
        std::fflush(stdout);
        // The delayed sync needs the event loop, which this child does not otherwise run; without
        // this call it could not happen while the edits go on.
        QCoreApplication::processEvents();
        QThread::msleep(random.bounded(6));
    }
    if (mode == u"leave") w.sync(db());
    if (mode == u"timer") {
        QElapsedTimer waited;
        waited.start();
        // Events are delivered for 300 ms beyond the sync delay, so that the sync due after the
        // last change has run before "settled" is printed.
        while (waited.elapsed() < WrittenSaleDraft::kSyncAfterMs + 300) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    std::printf("settled\n");
    std::fflush(stdout);
    for (;;) QThread::msleep(50);
}

}  // namespace

Q_DECLARE_METATYPE(DraftEdit)

class TestSaleDraft : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;

    // A new SaleDraft at each call, so a check reads what the database holds and takes the
    // connection open at that moment, also after a test has reopened it.
    SaleDraft draft() { return SaleDraft(db()); }
    // The whole invoice: the three lines, a header as typed, and their units: typed, never typed,
    // erased to an empty text, and as a transfer file gave it.
    SaleDraftContent wholeInvoice() {
        // Units 0 to 2 belong to the line with key 1 and unit 3 to the line with key 4; the
        // service line, key 3, has none. Tests rely on this order: serials.mid(3) is "all but the
        // first line's units", and serials[1] is the untyped one.
        SaleDraftContent c;
        c.rows = threeRows();
        SaleDraftHeader& h = c.header;
        h.customerId = 42;
        h.customerName = QStringLiteral("عميل 2");
        h.saleDate = QDate(2026, 3, 14);
        h.payKind = 1;
        h.creditDays = QStringLiteral("30");
        h.payed = true;
        h.rebate = QStringLiteral("100");
        h.tributePercent = true;
        h.tribute = QStringLiteral("15");
        h.paid = QStringLiteral("1,000.00");
        h.chequeNumber = QStringLiteral("C-7");
        h.bank = QStringLiteral("بنك");
        h.fromOtherShop = true;
        c.serials = {unitOf(1, 7, QStringLiteral("حاسب محمول"), QStringLiteral("SN-1"), false),
                     unitOf(1, 7, QStringLiteral("حاسب محمول"), std::nullopt, false),
                     unitOf(1, 7, QStringLiteral("حاسب محمول"), QStringLiteral(""), false),
                     unitOf(4, 9, QStringLiteral("فأرة"), QStringLiteral("M 1"), true)};
        return c;
    }
    static QStringList unitTexts(const QList<WorkingSerialRow>& rows) { return unitTextsOf(rows); }
    // A table name cannot be bound as a parameter, so it is put into the statement's text; the
    // callers pass literals.
    qint64 rowsOf(const char* table) { return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong(); }

    std::vector<QStringList> threeRows() {
        // Rows as the grid holds them after a line was removed: numbers 1..3, keys 1, 3, 4.
        return {gridRow("1", "7", "حاسب محمول", "3", "1,250.00", "3,750.00", "3,000.00", "1", "0", "562.5"),
                gridRow("2", "8", "صيانة", "1", "50", "50", "0", "3", "1"),
                gridRow("3", "9", "فأرة", "2", "100.5", "201", "80", "4")};
    }

private slots:
    void init() {
        // The folder comes first because the products are written into its database; cleanup takes
        // things down in the reverse order.
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        addDraftProducts();
    }
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    void restoresTheRowsNumberedAndFormatted() {
        QVERIFY(draft().save(threeRows()));
        const SaleDraftRows d = draft().load();
        QVERIFY(d.ok);
        QCOMPARE(d.rows.size(), std::size_t(3));
        QCOMPARE(d.rows[0], gridRow("1", "7", "حاسب محمول", "3", "1,250.00", "3,750.00", "3,000.00", "1", "0", "562.5"));
        QCOMPARE(d.rows[1], gridRow("2", "8", "صيانة", "1", "50.00", "50.00", "0.00", "3", "1"));
        QCOMPARE(d.rows[2], gridRow("3", "9", "فأرة", "2", "100.50", "201.00", "80.00", "4"));
        // 3,750 + 50 + 201 = 4,001, without the 562.5 of VAT on the first line; the buying total
        // is 3,000 + 0 + 80 = 3,080.
        QCOMPARE(d.total, QStringLiteral("4,001.00"));
        QCOMPARE(d.buyingTotal, QStringLiteral("3,080.00"));
        // The highest key, not the number of lines. A form that went on from 3 would give its next
        // line key 4, which the last line already has.
        QCOMPARE(d.highestSerialKey, 4);
        // Stored as the cell texts, one row per line in grid order.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Price || '/' || Serial_Count, ';') FROM "
                                            "(SELECT * FROM Comin_Detail_Temp1 ORDER BY rowid)"))
                     .toString(),
                 QStringLiteral("1,250.00/1;50/3;100.5/4"));
    }

    // The header and the units come back as written, an untyped serial apart from an erased one;
    // a later header or serial write replaces just its part.
    void bringsBackTheWholeInvoice() {
        const SaleDraftContent c = wholeInvoice();
        QVERIFY(draft().save(c));
        SaleDraftRows d = draft().load();
        QCOMPARE(d.rows.size(), std::size_t(3));
        QVERIFY(d.header);
        QVERIFY(*d.header == c.header);
        QCOMPARE(unitTexts(d.serials), unitTexts(c.serials));
        QCOMPARE(unitTexts(d.serials).at(1), QStringLiteral("1/7/حاسب محمول/none/0"));

        SaleDraftHeader later = c.header;
        // Customer 0 with a typed name and an invalid date are the header's "none" values, and
        // must come back as such, not as the values they replace.
        later.customerId = 0;
        later.customerName = QStringLiteral("عميل جديد");
        later.saleDate = QDate();
        QVERIFY(draft().saveHeader(later));
        QVERIFY(draft().saveSerials(c.serials.mid(3)));
        d = draft().load();
        QVERIFY(*d.header == later);
        QCOMPARE(unitTexts(d.serials), unitTexts(c.serials.mid(3)));
        // Still one row: a header write replaces the row there and does not add a second one.
        QCOMPARE(rowsOf("Sell_Draft"), qint64(1));
        QCOMPARE(d.rows.size(), std::size_t(3));
    }

    // A draft is its lines: without them no header or serial is kept or written.
    void noLinesNoHeader_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("last line removed") << 0;
        QTest::newRow("emptied") << 1;
        QTest::newRow("the whole rewritten without lines") << 2;
    }
    void noLinesNoHeader() {
        QFETCH(int, how);
        QVERIFY(draft().save(wholeInvoice()));
        // The type is spelled out so that the overload taking rows is chosen and not the one
        // taking a whole SaleDraftContent.
        if (how == 0) QVERIFY(draft().save(std::vector<QStringList>{}));
        if (how == 1) QVERIFY(draft().empty());
        if (how == 2) QVERIFY(draft().save(SaleDraftContent{{}, wholeInvoice().header, wholeInvoice().serials}));
        for (const char* table : {"Comin_Detail_Temp1", "Sell_Draft", "Sell_Draft_Serials"}) QCOMPARE(rowsOf(table), qint64(0));
        // Without lines these writes report success and store nothing, so a form may call them
        // before its first line is in.
        QVERIFY(draft().saveHeader(wholeInvoice().header));
        QVERIFY(draft().saveSerials(wholeInvoice().serials));
        QCOMPARE(rowsOf("Sell_Draft") + rowsOf("Sell_Draft_Serials"), qint64(0));
        QVERIFY(!draft().load().header);
    }

    void emptyDraftRestoresNothing() {
        const SaleDraftRows d = draft().load();
        QVERIFY(d.ok);
        QVERIFY(d.rows.empty());
        // With no rows the totals are the plain "0", not the formatted "0.00".
        QCOMPARE(d.total, QStringLiteral("0"));
        QCOMPARE(d.buyingTotal, QStringLiteral("0"));
        QCOMPARE(d.highestSerialKey, 0);
    }

    // A change written as what it changed leaves the draft as a whole rewrite of the same invoice does,
    // also where the draft was emptied or rewritten elsewhere in between, or was just brought back.
    void aChangeLeavesWhatAWholeWriteLeaves_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("a line added") << 0;
        QTest::newRow("the middle line changed") << 1;
        QTest::newRow("the first line removed") << 2;
        QTest::newRow("the header changed alone") << 3;
        QTest::newRow("a serial typed in the middle") << 4;
        QTest::newRow("every serial removed") << 5;
        QTest::newRow("a line added to a draft emptied since") << 6;
        QTest::newRow("no line left") << 7;
        QTest::newRow("nothing changed") << 8;
        QTest::newRow("a line added over another program's draft") << 9;
        QTest::newRow("a serial typed into a draft brought back") << 10;
        QTest::newRow("a line replaced by another product") << 11;
    }
    void aChangeLeavesWhatAWholeWriteLeaves() {
        QFETCH(int, change);
        const SaleDraftContent written = wholeInvoice();
        // `now` becomes the invoice after the change. It is first saved whole to get the expected
        // text; then the draft is set back to `written` and brought to the same state by the
        // change alone.
        SaleDraftContent now = written;
        std::vector<SaleDraftChange> changes(1);
        SaleDraftChange& c = changes.front();
        const auto unitsOf = [&](int key) {
            QList<WorkingSerialRow> out;
            for (const WorkingSerialRow& r : now.serials)
                if (r.cmp_index == key) out << r;
            return out;
        };
        switch (change) {
        case 0:
        case 6:
        case 9:
            // Line number 4 but key 5, as the keys in use are 1, 3 and 4.
            now.rows.push_back(gridRow("4", "10", "شاشة", "1", "900", "900", "700", "5"));
            now.serials.push_back(unitOf(5, 10, QStringLiteral("شاشة")));
            c.lines = {{4, now.rows.back()}};
            c.units = {{5, unitsOf(5)}};
            break;
        case 1:
            // The middle line is a service without units, so the change names the line alone: 2 at
            // 50 make 100.
            now.rows[1][3] = QStringLiteral("2");
            now.rows[1][6] = QStringLiteral("100");
            c.lines = {{2, now.rows[1]}};
            break;
        case 2:
            now.rows.erase(now.rows.begin());
            for (std::size_t r = 0; r < now.rows.size(); ++r) now.rows[r][0] = QString::number(r + 1);
            // The three units dropped are those of key 1, the removed line.
            now.serials = now.serials.mid(3);
            c.removedRow = 1;
            c.units = {{1, {}}};
            break;
        case 3:
            now.header.bank = QStringLiteral("بنك آخر");
            c.header = now.header;
            break;
        case 4:
        case 10:
            // The unit that had no serial gets one; the change still lists all three units of key
            // 1.
            now.serials[1].serial = QStringLiteral("SN-2");
            c.units = {{1, unitsOf(1)}};
            break;
        case 5:
            now.serials.clear();
            // Both keys that have units are named, each with an empty list; the lines themselves
            // stay.
            c.units = {{1, {}}, {4, {}}};
            break;
        case 7:
            // Line by line, as the removal button takes them.
            changes = {SaleDraftChange{}, SaleDraftChange{}, SaleDraftChange{}};
            for (SaleDraftChange& each : changes) each.removedRow = 1;
            // The removals meet keys 1, 3 and 4 in turn. Key 3 is the service line without units,
            // so the second change names none.
            changes[0].units = {{1, {}}};
            changes[2].units = {{4, {}}};
            now.rows.clear();
            now.serials.clear();
            break;
        case 11:
            // The mouse line becomes two printers: its units start afresh.
            now.rows[2] = gridRow("3", "11", "طابعة", "2", "300", "600", "400", "4");
            // The old unit carried the serial "M 1" from a transfer file. It is replaced whole,
            // since that serial belongs to the mouse and must not pass to a printer under the same
            // key 4.
            now.serials[3] = unitOf(4, 11, QStringLiteral("طابعة"));
            now.serials << unitOf(4, 11, QStringLiteral("طابعة"));
            c.lines = {{3, now.rows[2]}};
            c.units = {{4, unitsOf(4)}};
            break;
        default: break;
        }
        QVERIFY(draft().save(now));
        const QString whole = restoredText(draft().load());

        WrittenSaleDraft w;
        QVERIFY(w.write(db(), written));
        if (change == 6) QVERIFY(draft().empty());
        if (change == 9) {
            SaleDraftContent other = wholeInvoice();
            other.rows.resize(1);
            other.header.customerName = QStringLiteral("عميل آخر");
            QVERIFY(draft().save(other));
        }
        // After a restore `w` has written nothing itself; restored() tells it what the draft
        // holds, so that the next change can build on it.
        if (change == 10) w.restored(draft().load());
        for (const SaleDraftChange& each : changes)
            QVERIFY(w.apply(db(), each, [&] { return now; }));
        QCOMPARE(restoredText(draft().load()), whole);
        QCOMPARE(rowsOf("Sell_Draft"), change == 7 ? qint64(0) : qint64(1));
        if (change == 7) QCOMPARE(rowsOf("Sell_Draft_Serials"), qint64(0));
        // The next change finds it as written too.
        if (change != 7) {
            // A second change through the same `w` shows that its own record of the draft is still
            // right after the first one, also where it had to write the whole.
            now.header.rebate = QStringLiteral("5");
            SaleDraftChange header;
            header.header = now.header;
            QVERIFY(w.apply(db(), header, [&] { return now; }));
            QCOMPARE(restoredText(draft().load()), contentText(now));
        }
    }

    // A change writes the rows it touched and nothing else: the same statements at 1 (a removal: 2),
    // 20 and 100 lines.
    void aChangeCostsTheSameAtAnyLength_data() {
        QTest::addColumn<DraftEdit>("edit");
        QTest::addColumn<QStringList>("writes");  // the start of each row write, in order
        QTest::newRow("a scan") << DraftEdit::Scan
                                << QStringList{"INSERT INTO Comin_Detail_Temp1", "INSERT INTO Sell_Draft_Serials"};
        QTest::newRow("the first line changed")
            << DraftEdit::FirstLineChanged << QStringList{"UPDATE Comin_Detail_Temp1", "INSERT INTO Sell_Draft_Serials"};
        QTest::newRow("the last line changed")
            << DraftEdit::LastLineChanged << QStringList{"UPDATE Comin_Detail_Temp1", "INSERT INTO Sell_Draft_Serials"};
        QTest::newRow("the header changed") << DraftEdit::HeaderChanged << QStringList{"UPDATE Sell_Draft SET"};
        QTest::newRow("a serial typed") << DraftEdit::SerialTyped << QStringList{"UPDATE Sell_Draft_Serials"};
        QTest::newRow("the first line removed")
            << DraftEdit::FirstLineRemoved
            << QStringList{"DELETE FROM Comin_Detail_Temp1", "DELETE FROM Sell_Draft_Serials"};
    }
    void aChangeCostsTheSameAtAnyLength() {
        QFETCH(DraftEdit, edit);
        QFETCH(QStringList, writes);
        QList<qsizetype> statements;
        // A removal starts at two lines: taking the only line empties the whole draft, header
        // included, which needs other statements than removing one line among several.
        for (int lines : {edit == DraftEdit::FirstLineRemoved ? 2 : 1, 20, 100}) {
            SaleDraftContent c = invoiceOf(lines);
            WrittenSaleDraft w;
            QVERIFY(w.write(db(), c));
            // editOf alters `c` too, so the callback below and the final comparison both see the
            // invoice after the edit.
            const SaleDraftChange change = editOf(edit, c);
            bool written = false;
            const QStringList seen = statementsRun([&] { written = w.apply(db(), change, [&] { return c; }); });
            QVERIFY(written);
            QStringList started;
            // Each write is cut to the length of the expected start at its position. A write
            // beyond the expected ones is cut to an empty text but still counts, so the lists
            // differ in length and the comparison fails.
            for (const QString& sql : rowWrites(seen)) started << sql.left(writes.value(started.size()).size());
            QCOMPARE(started, writes);
            statements << seen.size();
            QCOMPARE(restoredText(draft().load()), contentText(c));
        }
        QCOMPARE(statements, (QList<qsizetype>(3, statements.front())));
    }

    // Each rewrite replaces the whole draft; no rows (the last line removed) empties it.
    void rewritesReplaceTheDraft_data() {
        QTest::addColumn<int>("keep");
        QTest::newRow("two lines left") << 2;
        QTest::newRow("one line left") << 1;
        QTest::newRow("last line removed") << 0;
    }
    void rewritesReplaceTheDraft() {
        QFETCH(int, keep);
        QVERIFY(draft().save(threeRows()));
        std::vector<QStringList> rows = threeRows();
        rows.resize(std::size_t(keep));
        QVERIFY(draft().save(rows));
        QCOMPARE(draft().load().rows.size(), std::size_t(keep));
        QCOMPARE(draft().isEmpty(), keep == 0);
    }

    void anEditedInvoiceIsNeverDrafted() {
        QVERIFY(draft().save(threeRows()));
        // With newInvoice false the save reports success and leaves the draft alone: one row is
        // handed over, three remain. Below, the same call does not start a draft either.
        QVERIFY(draft().save({threeRows()[0]}, /*newInvoice=*/false));
        QCOMPARE(draft().load().rows.size(), std::size_t(3));
        QVERIFY(draft().empty());
        QVERIFY(draft().save(threeRows(), false));
        QVERIFY(draft().isEmpty());
    }

    void survivesARestart() {
        QVERIFY(draft().save(wholeInvoice()));
        // The program ends and starts again: a new connection on the same file.
        session().DbConnection.reset();
        session().DbConnection = Database::open(databasePath(), folder->key());
        const SaleDraftRows d = draft().load();
        QCOMPARE(d.rows.size(), std::size_t(3));
        QCOMPARE(d.rows[2][2], QStringLiteral("فأرة"));
        QCOMPARE(d.total, QStringLiteral("4,001.00"));
        QVERIFY(d.header && *d.header == wholeInvoice().header);
        QCOMPARE(unitTexts(d.serials), unitTexts(wholeInvoice().serials));
    }

    void aFailedRewriteKeepsTheDraftAsItWas() {
        QVERIFY(draft().save(threeRows()));
        const std::vector<QStringList> before = draft().load().rows;
        db().execScript(QStringLiteral("CREATE TRIGGER refuse_draft BEFORE INSERT ON Comin_Detail_Temp1 WHEN "
                                       "NEW.Product = 'bad' BEGIN SELECT RAISE(ABORT, 'draft refused'); END"));
        std::vector<QStringList> rows = threeRows();
        // The second row is refused when the first is already written, so the old draft survives
        // just if the whole rewrite is rolled back.
        rows[1][2] = QStringLiteral("bad");
        QVERIFY(!draft().save(rows));
        QCOMPARE((*platform)->texts(), QStringList{kDatabaseRefusedText});
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
        QCOMPARE(draft().load().rows, before);
        // A transaction left open by the failure would take in the next save and hold its rows
        // back from the file.
        QVERIFY(!db().inTransaction());
    }

    // The draft's writes skip the wait for the disk; every other write of the connection keeps it,
    // whether the draft's write went through or failed, and a draft emptied inside a caller's
    // transaction neither fails nor changes it.
    void theDraftLeavesTheSavesDurable_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("rewrite") << 0;
        QTest::newRow("emptied") << 1;
        QTest::newRow("failed rewrite") << 2;
        QTest::newRow("inside a transaction") << 3;
    }
    void theDraftLeavesTheSavesDurable() {
        QFETCH(int, how);
        // SQLite reports synchronous as a number, and 2 is FULL. The setting belongs to the
        // connection, so a lower level left behind by the draft would also apply to the invoices
        // saved after it.
        constexpr qint64 full = 2;
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA synchronous")).toLongLong(), full);
        std::vector<QStringList> rows = threeRows();
        switch (how) {
        case 0: QVERIFY(draft().save(rows)); break;
        case 1: QVERIFY(draft().empty()); break;
        case 2:
            db().execScript(QStringLiteral("CREATE TRIGGER refuse_draft BEFORE INSERT ON Comin_Detail_Temp1 WHEN "
                                           "NEW.Product = 'bad' BEGIN SELECT RAISE(ABORT, 'draft refused'); END"));
            rows[1][2] = QStringLiteral("bad");
            QVERIFY(!draft().save(rows));
            break;
        default: {
            QVERIFY(draft().save(rows));
            // SQLite does not allow the synchronous level to be changed inside a transaction, so
            // here the draft has to be emptied at the caller's level and leave the commit to the
            // caller.
            Transaction tx(db());
            QVERIFY(draft().empty());
            tx.commit();
            QVERIFY(draft().isEmpty());
            break;
        }
        }
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA synchronous")).toLongLong(), full);
        QVERIFY(!db().inTransaction());
    }

    // A line whose product was deleted since the draft was written is dropped with its units, and
    // named; the rest comes back, and the draft then holds what was brought back.
    void aGoneProductsLineIsDropped_data() {
        QTest::addColumn<QList<int>>("gone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("the first line's") << QList<int>{7} << QStringList{"حاسب محمول"};
        QTest::newRow("two of three") << QList<int>{7, 9} << QStringList{"حاسب محمول", "فأرة"};
        QTest::newRow("every line's") << QList<int>{7, 8, 9} << QStringList{"حاسب محمول", "صيانة", "فأرة"};
        QTest::newRow("none") << QList<int>{} << QStringList{};
    }
    void aGoneProductsLineIsDropped() {
        QFETCH(QList<int>, gone);
        QFETCH(QStringList, named);
        QVERIFY(draft().save(wholeInvoice()));
        for (int id : gone) db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {id});
        const SaleDraftRows d = draft().load();
        QVERIFY(d.ok);
        QCOMPARE(d.goneProducts, named);
        QStringList products, keys;
        for (const QStringList& row : d.rows) {
            products << row[2];
            // These are the line numbers from cell 0, not the serial keys; they must run from 1
            // without gaps after a line was dropped.
            keys << row[0];
        }
        QStringList kept;
        for (const QStringList& row : threeRows())
            if (!gone.contains(row[1].toInt())) kept << row[2];
        QCOMPARE(products, kept);
        for (int i = 0; i < keys.size(); ++i) QCOMPARE(keys[i], QString::number(i + 1));
        for (const WorkingSerialRow& unit : d.serials) QVERIFY(!gone.contains(int(unit.product_id)));
        // The draft itself holds what came back.
        QCOMPARE(restoredText(draft().load()), restoredText(d));
        QCOMPARE(rowsOf("Comin_Detail_Temp1"), qint64(kept.size()));
        if (kept.isEmpty()) QCOMPARE(rowsOf("Sell_Draft") + rowsOf("Sell_Draft_Serials"), qint64(0));
        if (!named.isEmpty()) {
            QString text = goneDraftProductsText(named);
            for (const QString& name : named) QVERIFY(text.contains(isolated(name)));
            // The names are Arabic themselves, so they are cut out together with the isolating
            // marks around them; the letters left must come from the sentence. The cut alters
            // `text`, so the check for the names has to come before it.
            QVERIFY(hasArabicLetter(text.remove(QRegularExpression(QStringLiteral("\u2068[^\u2069]*\u2069")))));
        }
    }

    // A change is on the disk within about a second of the first one the disk has not seen, while the
    // typing goes on, by a commit that waits for the disk; and at once when the form is left.
    void theChangesAreSyncedWithinASecond() {
        SaleDraftContent c = invoiceOf(3);
        WrittenSaleDraft w;
        QVERIFY(w.write(db(), c));
        QVERIFY(w.syncPending());
        QElapsedTimer since;
        since.start();
        int changes = 0, written = 0;
        const QStringList seen = statementsRun([&] {
            // The time limit turns a sync that does not come into a failed check below instead of
            // an endless loop.
            while (w.syncPending() && since.elapsed() < 3000) {
                written += w.apply(db(), editOf(DraftEdit::HeaderChanged, c), [&] { return c; }) ? 1 : 0;
                ++changes;
                // qWait runs the event loop, so the sync can fall due between changes. The changes
                // come far closer together than the sync delay: a delay restarted by each change
                // would not run out while this goes on.
                QTest::qWait(50);
            }
        });
        QCOMPARE(written, changes);
        QVERIFY2(!w.syncPending(), "typing on keeps the draft off the disk");
        // The clock starts a little after the write that began the delay, so the measured time may
        // fall slightly short of it.
        QVERIFY(since.elapsed() >= WrittenSaleDraft::kSyncAfterMs - 100);
        QVERIFY(since.elapsed() < WrittenSaleDraft::kSyncAfterMs + 700);
        QVERIFY(changes > 5);
        const qsizetype synced = seen.indexOf(QStringLiteral("UPDATE Sell_Draft SET CustomerId = CustomerId"));
        QVERIFY(synced > 0);
        const QStringList before = seen.mid(0, synced);
        const auto lastPragma = std::find_if(before.rbegin(), before.rend(),
                                             [](const QString& sql) { return sql.startsWith(u"PRAGMA synchronous"); });
        QVERIFY(lastPragma != before.rend());
        QCOMPARE(*lastPragma, QStringLiteral("PRAGMA synchronous=FULL"));
        QCOMPARE(restoredText(draft().load()), contentText(c));

        // The next change waits again; leaving syncs it at once.
        QVERIFY(w.apply(db(), editOf(DraftEdit::Scan, c), [&] { return c; }));
        QVERIFY(w.syncPending());
        w.sync(db());
        QVERIFY(!w.syncPending());
        QCOMPARE(restoredText(draft().load()), contentText(c));
    }

    // A kill while typing loses at most the change under way; a power cut a second after the last
    // change, or once the form was left, loses nothing: the next start brings the draft back whole.
    void aKillOrAPowerCutKeepsTheDraft_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("powerCut");
        QTest::addColumn<QByteArray>("armWord");
        QTest::addColumn<int>("killWindowMs");
        // While typing, the child's first "state" line is the word to wait for, as one finished
        // change is enough; the other modes wait for "settled", when the sync has been done.
        QTest::newRow("killed while typing") << QStringLiteral("typing") << false << QByteArray("state") << 300;
        QTest::newRow("power cut a second after the last change") << QStringLiteral("timer") << true << QByteArray("settled") << 50;
        QTest::newRow("power cut after leaving") << QStringLiteral("leave") << true << QByteArray("settled") << 50;
    }
    void aKillOrAPowerCutKeepsTheDraft() {
        QFETCH(QString, mode);
        QFETCH(bool, powerCut);
        QFETCH(QByteArray, armWord);
        QFETCH(int, killWindowMs);
        // The test gives up its own connection so that the child alone works on the file; each
        // round opens it again to look at what is left.
        session().DbConnection.reset();
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        for (int round = 0; round < 3; ++round) {
            ChildRun run{{QStringLiteral("--draft"), folder->path(), QStringLiteral("%1:%2").arg(mode).arg(random.generate())},
                         killWindowMs, armWord};
            QByteArray out;
            runChildThroughCut(run, random, out,
                               powerCut ? std::optional(QStringLiteral(TIRVEX_POWERCUT_SHIM)) : std::nullopt);
            // A failed check inside the helper returns from the helper alone, so the test has to
            // ask for it and stop itself.
            if (QTest::currentTestFailed()) return;
            // What the child said the draft holds: after its last change, or the change under way.
            QByteArray last, underWay;
            for (const QByteArray& line : out.split('\n')) {
                // A "state" line confirms the change announced before it, so nothing is under way
                // until the next "next" line. The numbers 6 and 5 are the lengths of the two words
                // with their blank.
                if (line.startsWith("state ")) last = line.mid(6), underWay.clear();
                if (line.startsWith("next ")) underWay = line.mid(5);
            }
            QVERIFY(!last.isEmpty());
            session().DbConnection = Database::open(databasePath(), folder->key());
            QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const QByteArray found = fingerprint(restoredText(draft().load()));
            // A kill while typing may fall before or after the commit of the change under way, so
            // either state is right. In the other modes typing had stopped, and the draft must be
            // the last state reported.
            if (mode != u"typing" || found != underWay) QCOMPARE(found, last);
            session().DbConnection.reset();
        }
        session().DbConnection = Database::open(databasePath(), folder->key());
    }

    void savingTheInvoiceEmptiesTheDraft_data() {
        QTest::addColumn<bool>("withLines");
        QTest::newRow("invoice with lines") << true;
        QTest::newRow("save pressed with no line") << false;
    }
    void savingTheInvoiceEmptiesTheDraft() {
        QFETCH(bool, withLines);
        const SaleShop shop = makeSaleShop();
        SaleInvoice inv = threeLineInvoice(shop);
        if (!withLines) inv.lines.clear();
        std::vector<QStringList> rows;
        for (const SaleLine& l : inv.lines) rows.push_back(SaleLineCells(l, int(rows.size()) + 1));
        SaleDraftContent whole = wholeInvoice();
        // Without invoice lines the draft keeps its three usual rows; an empty draft at the start
        // would make the checks after the save pass for nothing.
        if (!rows.empty()) whole.rows = rows;
        QVERIFY(draft().save(whole));
        (*platform)->defaultAnswer = MsgAnswer::Ok;
        const SaleSaveResult r = SaleStore(db()).save(inv);
        // The draft is emptied by the closing steps of a save, which run also when the invoice has
        // no line.
        QVERIFY(r.closingStepsRan());
        QVERIFY(draft().isEmpty());
        QVERIFY(draft().load().rows.empty());
        QCOMPARE(rowsOf("Sell_Draft") + rowsOf("Sell_Draft_Serials"), qint64(0));
    }
};

int main(int argc, char** argv) {
    // The program starts itself again with --draft as the child, so this has to be settled before
    // the tests' QApplication exists: a process may hold one application object at a time. The
    // child needs the event loop but no windows, hence QCoreApplication.
    if (const auto call = childCall(argc, argv, "--draft")) {
        QCoreApplication app(argc, argv);
        return runDraftChild(call->folder, call->value);
    }
    QApplication app(argc, argv);
    TestSaleDraft test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_sale_draft.moc"

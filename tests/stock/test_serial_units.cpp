// The serial register and the stock agree whatever documents meet each other's units: after every
// step of each scenario (purchases, sales, both returns and transfers saved, edited and deleted in
// turn, goods bought with serials and without), for every product and place the units in stock,
// numbered or not, never exceed the stock rounded up (none at or below zero; only numbered units
// brought where earlier documents left the stock short may stand beyond it), every serial has one row,
// no unit or move names a document that is gone, and a refused step leaves the register and the stock
// as they were.
#include <QtTest>

#include <QMap>
#include <QRandomGenerator>
#include <cmath>
#include <map>
#include <set>
#include <sqlcipher/sqlite3.h>

#include "FreshShop.h"
#include "QueryPlan.h"
#include "ShopRows.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/Session.h"
#include "documents/SerialUnits.h"
#include "documents/StockMover.h"
#include "documents/TypedSerial.h"
#include "documents/UnitsInStock.h"
#include "purchases/PurchaseStore.h"
#include "returns/ReturnStore.h"
#include "sales/SaleStore.h"
#include "settings/PeriodClose.h"
#include "transfers/TransferStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// A document a scenario saved: its kind letter and what an edit or delete needs.
struct Saved {
    QChar kind;  // p purchase, s sale, r sales return, b purchase return, t transfer
    qint64 id = 0;
    QString number;
    DocumentSnapshot snapshot;
    qint64 from = 0, to = 0;
    qint64 customer = 0;
    qint64 product = 0;
    double quantity = 0;
};

// The shop's stock as its standing documents make it, kept apart from the stores: a transfer makes a
// store's row it takes from or gives to, a purchase only where its goods come in.
struct StockModel {
    std::map<std::pair<qint64, qint64>, double> stock;  // product, place
    std::set<std::pair<qint64, qint64>> rows;             // the stores' rows that exist
    void add(qint64 product, qint64 place, double quantity, bool create) {
        if (place == 0 || rows.count({product, place})) stock[{product, place}] += quantity;
        else if (create) {
            rows.insert({product, place});
            stock[{product, place}] = quantity;
        }
    }
    // What a stored document did to the stock, or (`back`) its give-back at an edit or a delete.
    void apply(const Saved& s, bool back) {
        const double q = back ? -s.quantity : s.quantity;
        switch (s.kind.unicode()) {
        case 'p': add(s.product, s.to, q, !back); break;
        case 's':
        case 'b': add(s.product, 0, -q, false); break;
        case 'r': add(s.product, 0, q, false); break;
        case 't':
            add(s.product, s.from, -q, true);
            add(s.product, s.to, q, true);
            break;
        }
    }
};

}  // namespace

class TestSerialUnits : public QObject {
    Q_OBJECT

    FreshShop shop;
    qint64 staff = 0;
    qint64 laptop = 0, old = 0;
    qint64 supplier = 0;
    qint64 customers[3] = {0, 0, 0};
    QMap<QString, qint64> places;
    QMap<QString, Saved> saved;
    QMap<QString, QString> marks;
    int counts[128] = {};
    // The serials the next saves name as a transfer file gave them: taken as stored.
    QStringList fromFile;
    StockModel model;
    // The transfer saved now came from another shop's file, beyond its source where it says so, confirmed.
    bool beyond = false;

    // The register and the stock, as text, to tell that a refused step changed nothing.
    QString state() {
        QString out;
        Query q = db().query(QStringLiteral(
            "SELECT product_id, serial, COALESCE(BranchID, 0), COALESCE(PicStatus, 0), COALESCE(Comp_in_id, 0), "
            "COALESCE(Sell_id, 0), COALESCE(ReSellid, 0), COALESCE(ReBuyid, 0), COALESCE(Out_id, 0) FROM Serial_Table "
            "ORDER BY serial, id"));
        while (q.next()) {
            for (int c = 0; c < 9; ++c) out += q.toText(c) + QLatin1Char(',');
            out += QLatin1Char('\n');
        }
        Query s = db().query(QStringLiteral("SELECT id, COALESCE(Available, 0) FROM Products ORDER BY id"));
        while (s.next()) out += QStringLiteral("P%1=%2 ").arg(s.toInt(0)).arg(s.toDouble(1));
        Query b = db().query(QStringLiteral("SELECT Product, BranchID, Available FROM SProducts WHERE COALESCE(Available, 0) <> 0 ORDER BY Product, BranchID"));
        while (b.next()) out += QStringLiteral("S%1/%2=%3 ").arg(b.toInt(0)).arg(b.toInt(1)).arg(b.toDouble(2));
        return out;
    }

    // Why the register and the stock disagree; empty when they agree.
    QString broken() {
        Query twice = db().query(QStringLiteral(
            "SELECT serial FROM Serial_Table WHERE serial <> '' GROUP BY serial HAVING count(*) > 1 LIMIT 1"));
        if (twice.next()) return QStringLiteral("serial %1 has two rows").arg(twice.toText(0));
        Query odd = db().query(QStringLiteral("SELECT serial FROM Serial_Table WHERE COALESCE(PicStatus, 0) NOT IN (0, 1)"));
        if (odd.next()) return QStringLiteral("serial %1 is neither in stock nor gone").arg(odd.toText(0));
        // No unit and no move names a document that is gone.
        Query orphan = db().query(QStringLiteral(
            "SELECT id FROM Serial_Table s WHERE (Comp_in_id IS NOT NULL AND Comp_in_id NOT IN (SELECT id FROM Comp_in)) "
            "OR (Sell_id IS NOT NULL AND Sell_id NOT IN (SELECT id FROM Sell_Computer)) "
            "OR (ReSellid IS NOT NULL AND ReSellid NOT IN (SELECT id FROM ReSComp_in)) "
            "OR (ReBuyid IS NOT NULL AND ReBuyid NOT IN (SELECT id FROM ReComp_in)) "
            "OR (Out_id IS NOT NULL AND Out_id NOT IN (SELECT id FROM OutComp_in)) LIMIT 1"));
        if (orphan.next()) return QStringLiteral("unit %1 names a document that is gone").arg(orphan.toInt(0));
        Query gone = db().query(QStringLiteral(
            "SELECT id FROM Serial_Moves m WHERE unit_id NOT IN (SELECT id FROM Serial_Table) OR NOT EXISTS ("
            "SELECT 1 FROM Comp_in WHERE m.DocKind = 1 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM Sell_Computer WHERE m.DocKind = 2 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM ReSComp_in WHERE m.DocKind = 3 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM ReComp_in WHERE m.DocKind = 4 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM OutComp_in WHERE m.DocKind = 5 AND id = m.DocId) LIMIT 1"));
        if (gone.next()) return QStringLiteral("move %1 names a unit or a document that is gone").arg(gone.toInt(0));
        // The link a move replaced, which its undo puts back, names a document that stands.
        Query goneBefore = db().query(QStringLiteral(
            "SELECT id FROM Serial_Moves m WHERE Link_before IS NOT NULL AND NOT EXISTS ("
            "SELECT 1 FROM Sell_Computer WHERE m.DocKind = 2 AND id = m.Link_before UNION ALL "
            "SELECT 1 FROM ReSComp_in WHERE m.DocKind = 3 AND id = m.Link_before UNION ALL "
            "SELECT 1 FROM ReComp_in WHERE m.DocKind = 4 AND id = m.Link_before UNION ALL "
            "SELECT 1 FROM OutComp_in WHERE m.DocKind = 5 AND id = m.Link_before) LIMIT 1"));
        if (goneBefore.next()) return QStringLiteral("move %1 would give back a link to a document that is gone").arg(goneBefore.toInt(0));
        // A unit out of stock went out with a sale or a return to the supplier.
        Query unheld = db().query(QStringLiteral("SELECT id FROM Serial_Table WHERE PicStatus = 1 AND COALESCE(Sell_id, 0) = 0 "
                                                 "AND COALESCE(ReBuyid, 0) = 0 LIMIT 1"));
        if (unheld.next()) return QStringLiteral("unit %1 is out of stock by no document").arg(unheld.toInt(0));
        Query products = db().query(QStringLiteral("SELECT id FROM Products"));
        std::vector<qint64> all;
        while (products.next()) all.push_back(products.toInt(0));
        for (qint64 p : all)
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                const qint64 place = it.value();
                const double stock =
                    place == 0 ? db().scalar(QStringLiteral("SELECT COALESCE(Available, 0) FROM Products WHERE id = ?"), {p}).toDouble()
                               : db().scalar(QStringLiteral("SELECT COALESCE(sum(Available), 0) FROM SProducts WHERE "
                                                            "Product = ? AND BranchID = ?"),
                                             {p, place})
                                     .toDouble();
                const int units = int(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? "
                                                                 "AND COALESCE(PicStatus, 0) = 0 AND COALESCE(BranchID, 0) = ?"),
                                                  {p, place})
                                          .toLongLong());
                // A place the register counted keeps its count.
                const QVariant counted = db().scalar(QStringLiteral("SELECT Units FROM Serial_Stock WHERE product_id = ? AND "
                                                                    "BranchID = ?"),
                                                     {p, place});
                if (!counted.isNull() && counted.toInt() != units)
                    return QStringLiteral("product %1 at %2: %3 units in stock, counted %4").arg(p).arg(it.key()).arg(units).arg(counted.toInt());
                // Units in stock never exceed the stock rounded up (none at or below zero), but for numbered
                // units brought where earlier documents left the stock short: no serial is dropped for it.
                const int cover = stock <= 0 ? 0 : int(std::ceil(stock - 1e-9));
                const int numbered = int(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? "
                                                                    "AND PicStatus = 0 AND BranchID = ? AND serial <> ''"),
                                                     {p, place})
                                             .toLongLong());
                if (units > std::max(cover, numbered))
                    return QStringLiteral("product %1 at %2: stock %3, units in stock %4 (%5 numbered)")
                        .arg(p).arg(it.key()).arg(stock).arg(units).arg(numbered);
            }
        return {};
    }

    // The name the next stored document of the kind takes; a refused one takes none.
    QString label(QChar kind) { return QString(kind) + QString::number(counts[kind.unicode()] + 1); }

    // Runs one step; true when the store stored it.
    bool run(const QString& step, QString& error) {
        QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = words.takeFirst();
        double quantity = -1;
        qint64 customer = customers[1];
        bool customerGiven = false;
        qint64 product = laptop;
        qint64 movedTo = -1;    // an edit that sends the document's units elsewhere
        qint64 movedFrom = -1;  // an edit that takes a transfer's units from elsewhere
        QStringList rest;
        for (const QString& w : words) {
            if (w.startsWith(QLatin1String("q="))) quantity = w.mid(2).toDouble();
            else if (w.startsWith(QLatin1String("c="))) {
                customer = customers[w.mid(2).toInt()];
                customerGiven = true;
            }
            else if (w == QLatin1String("@old")) product = old;
            // "beyond": a transfer's line read from a file, moved beyond its source once confirmed.
            else if (w == QLatin1String("beyond")) beyond = true;
            else if (w.startsWith(QLatin1String("to="))) movedTo = places.value(w.mid(3), -1);
            else if (w.startsWith(QLatin1String("from="))) movedFrom = places.value(w.mid(5), -1);
            // "_": a unit named without a serial, where the list of a purchase's units says so.
            else if (w == QLatin1String("_")) rest << QString();
            else rest << shown(w);
        }
        auto placeOf = [&](const QString& name) { return places.value(name, -1); };
        auto units = [&](const QStringList& s) { return quantity >= 0 ? quantity : double(s.size()); };
        // Only a transfer's save takes the mark.
        if (verb != QLatin1String("move") && !(verb == QLatin1String("edit") && saved.value(rest.value(0)).kind == u't')) beyond = false;
        if (verb == QLatin1String("buy")) {
            const qint64 to = placeOf(rest.takeFirst());
            return savePurchase(label('p'), {}, product, to, rest, units(rest), error);
        }
        if (verb == QLatin1String("sell")) return saveSale(label('s'), {}, product, customer, rest, units(rest), error);
        if (verb == QLatin1String("sret"))
            return saveReturn(label('r'), {}, SalesReturnVariant(), product, customer, rest, units(rest), error);
        if (verb == QLatin1String("pret"))
            return saveReturn(label('b'), {}, PurchaseReturnVariant(), product, supplier, rest, units(rest), error);
        if (verb == QLatin1String("move")) {
            const qint64 from = placeOf(rest.takeFirst());
            const qint64 to = placeOf(rest.takeFirst());
            return saveTransfer(label('t'), {}, product, from, to, rest, units(rest), error);
        }
        if (verb == QLatin1String("edit")) {
            const QString name = rest.takeFirst();
            const Saved s = saved.value(name);
            switch (s.kind.unicode()) {
            case 'p': return savePurchase(name, s, product, movedTo >= 0 ? movedTo : s.to, rest, units(rest), error);
            case 's': return saveSale(name, s, product, s.customer, rest, units(rest), error);
            case 'r':
                return saveReturn(name, s, SalesReturnVariant(), product, customerGiven ? customer : s.customer, rest,
                                  units(rest), error);
            case 'b': return saveReturn(name, s, PurchaseReturnVariant(), product, supplier, rest, units(rest), error);
            case 't':
                return saveTransfer(name, s, product, movedFrom >= 0 ? movedFrom : s.from, movedTo >= 0 ? movedTo : s.to, rest,
                                    units(rest), error);
            }
        }
        if (verb == QLatin1String("del")) return remove(rest.first(), error);
        // "rows p2 4": the purchase still holds that many unit rows, wherever they went since.
        if (verb == QLatin1String("rows")) {
            const int rows = db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Comp_in_id = ?"),
                                         {saved.value(rest.at(0)).id})
                                 .toInt();
            if (rows == rest.at(1).toInt()) return true;
            error = QStringLiteral("%1 holds %2 unit rows").arg(rest.at(0)).arg(rows);
            return false;
        }
        // "units H 1": that many units of the product stand in stock at the place.
        if (verb == QLatin1String("units")) {
            const int units = db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND "
                                                         "PicStatus = 0 AND BranchID = ?"),
                                          {product, placeOf(rest.at(0))})
                                  .toInt();
            if (units == rest.at(1).toInt()) return true;
            error = QStringLiteral("%1 units stand at %2").arg(units).arg(rest.at(0));
            return false;
        }
        // "twin B Z1#2": the unit B holds the serial the upgrade gave a later twin of Z1, "Z1 (2)".
        if (verb == QLatin1String("twin")) {
            db().exec(QStringLiteral("UPDATE Serial_Table SET serial = ? WHERE serial = ?"), {shown(rest.at(1)), rest.at(0)});
            return true;
        }
        // "unit Z1#2 S2 0": the unit of that serial stands at the place, in stock (0) or gone (1).
        if (verb == QLatin1String("unit")) {
            Query q = db().query(QStringLiteral("SELECT COALESCE(BranchID, 0), COALESCE(PicStatus, 0) FROM Serial_Table WHERE "
                                                "serial = ?"));
            q.bindAll({shown(rest.at(0))});
            if (q.next() && q.toInt(0) == placeOf(rest.at(1)) && q.toInt(1) == rest.at(2).toInt()) return true;
            error = QStringLiteral("%1 stands elsewhere").arg(rest.at(0));
            return false;
        }
        // "file M^7": the next saves name these serials as a transfer file gave them; "file" alone: none.
        if (verb == QLatin1String("file")) {
            fromFile = rest;
            return true;
        }
        // "forget t1": the document's moves go, as a program older than the move log left them.
        if (verb == QLatin1String("forget")) {
            const Saved s = saved.value(rest.at(0));
            const int kind = s.kind == u'p' ? 1 : s.kind == u's' ? 2 : s.kind == u'r' ? 3 : s.kind == u'b' ? 4 : 5;
            db().exec(QStringLiteral("DELETE FROM Serial_Moves WHERE DocKind = ? AND DocId = ?"), {kind, s.id});
            return true;
        }
        if (verb == QLatin1String("close")) {
            Transaction tx(db());
            SerialUnits::closePeriod(db());
            tx.commit();
            return true;
        }
        error = QStringLiteral("unknown step ") + step;
        return false;
    }

    // "Z1#2" is the serial the upgrade gave a later twin of Z1; "M^7" is M, a line break, 7; "T%1" is T, a
    // tab, 1; "M*120" is M 120 times, as a transfer file may store them.
    static QString shown(const QString& serial) {
        if (const qsizetype star = serial.indexOf(u'*'); star > 0) return QString(serial.mid(star + 1).toInt(), serial.at(0));
        const qsizetype hash = serial.indexOf(u'#');
        QString out = hash < 0 ? serial : MarkedSerial(serial.left(hash), serial.mid(hash + 1).toInt());
        return out.replace(u'^', u'\n').replace(u'%', u'\t');
    }

    // A document stored: the model gives back its stored version, then takes the new one.
    void keep(const QString& name, const Saved& s) {
        if (saved.contains(name)) model.apply(saved.value(name), true);
        model.apply(s, false);
        saved[name] = s;
    }

    // Where the stock the stores left differs from the model's; empty when they agree.
    QString offModel() {
        StockModel shop;
        Query hall = db().query(QStringLiteral("SELECT id, COALESCE(Available, 0) FROM Products"));
        while (hall.next()) shop.stock[{hall.toInt(0), 0}] = hall.toDouble(1);
        Query stores = db().query(QStringLiteral("SELECT Product, BranchID, COALESCE(sum(Available), 0) FROM SProducts GROUP BY 1, 2"));
        while (stores.next()) {
            shop.rows.insert({stores.toInt(0), stores.toInt(1)});
            shop.stock[{stores.toInt(0), stores.toInt(1)}] = stores.toDouble(2);
        }
        if (shop.rows != model.rows) return QStringLiteral("the stores' rows differ from the model's");
        for (const auto& [key, stock] : shop.stock) {
            const auto found = model.stock.find(key);
            const double expected = found == model.stock.end() ? 0 : found->second;
            if (std::abs(stock - expected) > 1e-6)
                return QStringLiteral("product %1 at %2: stock %3, the model %4").arg(key.first).arg(key.second).arg(stock).arg(expected);
        }
        return {};
    }

    QString lastMessage() const { return shop.tp->messages.isEmpty() ? QString() : shop.tp->messages.last().text; }

    bool savePurchase(const QString& name, const Saved& s, qint64 product, qint64 to, const QStringList& serials,
                      double quantity, QString& error) {
        PurchaseInvoice p;
        p.staffId = staff;
        p.editId = s.id;
        p.header.supplierId = supplier;
        p.header.supplierName = QStringLiteral("مورد");
        p.header.branchId = to;
        p.header.date = QDate(2026, 12, 1);
        p.header.payKind = PayKind::Credit;
        PurchaseLine l;
        l.productId = product;
        l.quantity = quantity;
        l.price = Currency::fromDouble(100);
        l.total = Currency::fromDouble(100 * quantity);
        l.units = serials;
        // The form writes a unit row without a serial for every unit whose serial was not typed.
        while (l.units.size() < WorkingSerials::unitsOf(quantity, WorkingSerials::UnitRule::NearestEven))
            l.units << QString();
        p.lines.push_back(l);
        p.storedSerials = fromFile;
        p.header.total = l.total;
        const PurchaseSaveResult r = PurchaseStore(db()).save(p, s.snapshot);
        if (!r.stored()) {
            error = r.error;
            return false;
        }
        if (!saved.contains(name)) ++counts['p'];
        keep(name, {'p', r.purchaseId, r.number, r.snapshot, 0, to, 0, product, quantity});
        return true;
    }

    bool saveSale(const QString& name, const Saved& s, qint64 product, qint64 customer, const QStringList& serials,
                  double quantity, QString& error) {
        SaleInvoice inv;
        inv.staffId = staff;
        inv.editId = s.id;
        inv.header.customerId = customer;
        inv.header.customerName = QStringLiteral("عميل");
        inv.header.saleDate = QDate(2026, 12, 2);
        inv.header.dueDate = inv.header.saleDate;
        inv.header.payKind = SalePayKind::Credit;
        SaleLine l;
        l.productId = product;
        l.quantity = quantity;
        l.price = Currency::fromDouble(150);
        l.total = Currency::fromDouble(150 * quantity);
        l.serials = serials;
        inv.lines.push_back(l);
        inv.storedSerials = fromFile;
        inv.header.total = l.total;
        inv.header.net = l.total;
        const SaleSaveResult r = SaleStore(db()).save(inv, s.snapshot);
        if (r.outcome != SaleSaveOutcome::Saved && r.outcome != SaleSaveOutcome::Edited) {
            error = r.error;
            return false;
        }
        if (!saved.contains(name)) ++counts['s'];
        keep(name, {'s', r.invoiceId, r.number, r.snapshot, 0, 0, customer, product, quantity});
        return true;
    }

    bool saveReturn(const QString& name, const Saved& s, const ReturnVariant& v, qint64 product, qint64 party,
                    const QStringList& serials, double quantity, QString& error) {
        ReturnDocument d;
        d.staffId = staff;
        d.editId = s.id;
        d.header.partyId = party;
        d.header.partyName = QStringLiteral("طرف");
        d.header.date = QDate(2026, 12, 3);
        d.header.credit = true;
        ReturnLine l;
        l.productId = product;
        l.quantity = quantity;
        l.price = Currency::fromDouble(100);
        l.total = Currency::fromDouble(100 * quantity);
        l.serials = serials;
        d.lines.push_back(l);
        d.header.total = l.total;
        const ReturnSaveResult r = ReturnStore(db(), v).save(d, s.snapshot);
        if (r.outcome != ReturnSaveOutcome::Saved && r.outcome != ReturnSaveOutcome::Edited) {
            error = r.error;
            return false;
        }
        if (!saved.contains(name)) ++counts[name.at(0).unicode()];
        keep(name, {name.at(0), r.id, r.number, r.snapshot, 0, 0, party, product, quantity});
        return true;
    }

    bool saveTransfer(const QString& name, const Saved& s, qint64 product, qint64 from, qint64 to,
                      const QStringList& serials, double quantity, QString& error) {
        TransferDocument t;
        t.staffId = staff;
        t.editId = s.id;
        TransferHeader& h = t.header;
        h.opt = from == 0 ? 2 : to == 0 ? 1 : 3;
        h.branchId = from;
        h.toBranchId = to;
        h.date = QDate(2026, 12, 4);
        TransferLine l;
        l.productId = product;
        l.quantity = quantity;
        l.price = Currency::fromDouble(100);
        l.total = Currency::fromDouble(100 * quantity);
        l.serials = serials;
        l.fromFile = std::exchange(beyond, false);
        if (l.fromFile) t.mayGoBelowZero.insert(product);
        t.lines.push_back(l);
        t.storedSerials = fromFile;
        h.total = l.total;
        const TransferSaveResult r = TransferStore(db()).save(t);
        if (!r.stored()) {
            error = r.error;
            return false;
        }
        if (!saved.contains(name)) ++counts['t'];
        keep(name, {'t', r.id, r.number, {}, from, to, 0, product, quantity});
        return true;
    }

    bool remove(const QString& name, QString& error) {
        const Saved s = saved.value(name);
        bool done = false;
        switch (s.kind.unicode()) {
        case 'p': done = PurchaseStore(db()).remove(s.id, s.number, s.snapshot, staff) == PurchaseDeleteOutcome::Deleted; break;
        case 's':
            done = SaleStore(db()).remove(s.id, s.number, s.snapshot, staff).outcome == SaleDeleteOutcome::Deleted;
            break;
        case 'r':
            done = ReturnStore(db(), SalesReturnVariant()).remove(s.id, s.number, s.snapshot, staff) ==
                   ReturnDeleteOutcome::Deleted;
            break;
        case 'b':
            done = ReturnStore(db(), PurchaseReturnVariant()).remove(s.id, s.number, s.snapshot, staff) ==
                   ReturnDeleteOutcome::Deleted;
            break;
        case 't': done = TransferStore(db()).remove(s.id, s.number, staff) == TransferDeleteOutcome::Deleted; break;
        }
        if (!done) error = lastMessage();
        else model.apply(s, true);
        return done;
    }

private slots:
    void cleanup() {
        shop.platform.reset();
        shop.folder.reset();
    }

    void init() {
        shop.openShop();
        staff = shop.signInWithEveryRight(QStringLiteral("admin"));
        laptop = addItem({QStringLiteral("حاسب محمول")});
        old = addItem({QStringLiteral("هاتف قديم"), 0, {}, 2});
        supplier = addSupplier(QStringLiteral("مورد"));
        for (int c = 1; c <= 2; ++c) {
            db().exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {QStringLiteral("عميل %1").arg(c)});
            customers[c] = db().lastInsertId();
        }
        places.clear();
        places[QStringLiteral("H")] = kSalesHall;
        places[QStringLiteral("S2")] = addStore(QStringLiteral("02"), QStringLiteral("مخزن 2"));
        places[QStringLiteral("S3")] = addStore(QStringLiteral("03"), QStringLiteral("مخزن 3"));
        saved.clear();
        marks.clear();
        fromFile.clear();
        beyond = false;
        std::fill(std::begin(counts), std::end(counts), 0);
        // The model starts from the fixture's stock.
        model = {};
        Query hall = db().query(QStringLiteral("SELECT id, COALESCE(Available, 0) FROM Products"));
        while (hall.next()) model.stock[{hall.toInt(0), 0}] = hall.toDouble(1);
        Query stores = db().query(QStringLiteral("SELECT Product, BranchID, COALESCE(sum(Available), 0) FROM SProducts GROUP BY 1, 2"));
        while (stores.next()) {
            model.rows.insert({stores.toInt(0), stores.toInt(1)});
            model.stock[{stores.toInt(0), stores.toInt(1)}] = stores.toDouble(2);
        }
    }

    // Each step is "verb args"; "!" before it: the store must refuse it, and the message must name the
    // serial after "~" when one is given. "mark m" keeps the register's state, "same m" compares with it.
    void scenarios_data() {
        QTest::addColumn<QStringList>("steps");
        auto row = [](const char* name, QStringList steps) { QTest::newRow(name) << steps; };
        // A transfer naming a sold unit, or repeating a serial.
        row("transfer of a sold unit", {"buy H A B", "sell A", "!move H S2 A ~A", "!move H S2 B B ~B", "move H S2 B",
                                        "del t1", "del s1", "move H S2 A"});
        row("sale of a transferred unit", {"buy H A", "move H S2 A", "!sell A ~A", "del t1", "sell A"});
        // Large moves of unnumbered units, then the documents that took them first deleted or edited: no
        // later move keeps the link of a document that is gone.
        row("large move then its transfer deleted", {"buy H q=40", "move H S2 q=30", "move S2 S3 q=20", "del t1", "units S3 20",
                                                     "del t2", "move H S3 q=5", "del p1", "del t3"});
        row("large move edited under its follower", {"buy H q=40", "move H S2 q=30", "move S2 S3 q=20", "edit t1 q=10",
                                                     "edit t1 q=35", "edit t1 from=S3 to=H q=5", "del t2", "del t1"});
        row("large move beyond its source", {"buy H q=10", "move H S2 q=25 beyond", "move S2 S3 q=20", "del t1",
                                             "edit t2 q=5 beyond", "del t2", "del p1"});
        row("purchase moved then deleted", {"buy S2 q=30", "move S2 H q=25", "move H S3 q=10", "del p1", "del t1",
                                            "buy H q=5", "del t2"});
        row("sale of moved units, transfers deleted", {"buy H q=30", "move H S2 q=25", "move S2 H q=20", "sell q=25",
                                                       "del t1", "del t2", "del s1", "del p1"});
        row("sales return of moved units", {"buy H q=30", "sell q=20", "sret q=15", "move H S2 q=20", "del r1", "del t1",
                                            "sret q=5", "move H S3 q=10", "del s1", "del t2", "del r2"});
        row("purchase return after moves", {"buy H q=30", "move H S2 q=25", "move S2 H q=20", "pret q=20", "del t2",
                                            "del b1", "del t1", "del p1"});
        // The same, the first documents saved before moves were kept.
        row("transfer saved before moves, followed, deleted", {"buy H q=40", "move H S2 q=30", "forget t1", "move S2 S3 q=20",
                                                                "del t1", "del t2"});
        row("transfer saved before moves, followed wholly", {"buy H q=40", "move H S2 q=30", "forget t1", "move S2 S3 q=30",
                                                             "edit t1 q=10", "del t1", "del t2"});
        row("sales return saved before moves, sold and returned again", {"buy H A", "sell A", "sret A", "forget p1", "forget s1",
                                                                         "forget r1", "sell A", "sret A", "del r1", "del r2",
                                                                         "del s2"});
        // A transfer from one place naming a unit that stands in another.
        row("transfer from the hall of a store's unit", {"buy S2 A", "buy H B", "!move H S3 A ~A", "move S2 S3 A",
                                                         "!move S2 H A ~A", "move S3 H A", "sell A"});
        row("transfer from a store of the hall's unit", {"buy H A", "buy S2 B", "!move S2 S3 A ~A", "move H S2 A",
                                                         "move S2 S3 A B", "!move S2 H A ~A"});
        // A unit moved by two transfers: the later must go first.
        row("two transfers undone latest first", {"buy H A", "mark m0", "move H S2 A", "mark m1", "move S2 S3 A",
                                                  "del t2", "same m1", "del t1", "same m0"});
        row("two transfers undone earliest first", {"buy H A", "move H S2 A", "move S2 S3 A", "!del t1 ~A",
                                                    "!edit t1 q=1 ~A", "del t2", "del t1", "sell A"});
        // Stock bought before serials were kept: a serial the register does not know, while it lasts.
        row("transfer of a unit never registered", {"mark m0", "move H S2 X @old", "move H S2 Y @old",
                                                    "!move H S2 Z @old ~Z", "del t2", "del t1", "same m0"});
        row("sale of a unit never registered", {"sell X @old", "!move H S2 X @old ~X", "del s1", "move H S2 X @old",
                                                "!sell X @old ~X"});
        row("transfer of a unit registered under another product", {"buy H A", "!move H S2 A @old ~A"});
        // A purchase return takes only a hall unit.
        row("purchase return of a store's unit", {"buy S2 A", "buy H B", "!pret A ~A", "pret B", "del b1", "move S2 H A",
                                                  "pret A"});
        row("transfer of a unit sent back", {"buy H A", "pret A", "!move H S2 A ~A", "!sell A ~A", "del b1",
                                             "move H S2 A"});
        // A sales return takes only a unit a sale holds.
        row("sales return of a unit sent back", {"buy H A", "pret A", "!sret A ~A", "del b1", "sell A", "sret A",
                                                 "!sret A ~A"});
        row("sent back after a sales return", {"buy H A", "sell A", "sret A", "pret A", "!sret A ~A", "!del r1 ~A",
                                               "del b1", "del r1", "sret A"});
        row("sales return of a unit never sold", {"buy H A", "!sret A ~A"});
        row("sales return from another customer", {"buy H A", "sell A c=1", "!sret A c=2 ~A", "sret A c=1"});
        // A return edited to release a unit, which is then moved again.
        row("purchase return edited, unit sold, return deleted",
            {"buy H A B", "pret A B", "edit b1 B", "sell A", "del b1", "!sell A ~A", "sell B"});
        row("purchase return edited, unit sold, return saved again",
            {"buy H A B", "pret A B", "edit b1 B", "sell A", "edit b1 B", "!edit b1 A B ~A"});
        row("sales return edited, unit returned again, return deleted",
            {"buy H A B", "sell A B", "sret A B", "edit r1 B", "sret A", "!del s1", "del r1", "del r2", "del s1"});
        row("sales return edited, unit sold again", {"buy H A B", "sell A B", "sret A B", "sell A", "!edit r1 B ~A",
                                                     "del s2", "edit r1 B", "!del s1 ~B"});
        // A sales return is judged by the sale it took each unit from, whatever became of the unit since.
        row("sales return edited after its unit was sold again",
            {"buy H A", "sell A c=1", "sret A c=1", "sell A c=2", "edit r1 A", "edit r1 c=1 A", "!edit r1 c=2 A ~A",
             "del s2", "!edit r1 c=2 A ~A", "del r1", "sret A c=1"});
        // Edits and deletes of the documents that hold a unit now.
        row("purchase deleted after a sale", {"buy H A B", "sell A", "!del p1 ~A", "!edit p1 B ~A", "edit p1 A B C",
                                              "del s1", "del p1"});
        row("purchase moved to a store after a transfer", {"mark m0", "buy H A", "move H S2 A", "!edit p1 to=S3 A ~A",
                                                           "del t1", "edit p1 to=S3 A", "!move H S2 A ~A", "del p1",
                                                           "same m0"});
        row("sale edited to another unit", {"buy H A B", "sell A", "edit s1 B", "sell A", "!edit s1 A ~A", "del s2",
                                            "edit s1 A"});
        // Goods bought without serials typed: a serial typed later numbers one of their units, at the
        // document's own place; lines without serials take the units left.
        row("sale, transfer and return to the supplier typing serials of goods bought without",
            {"buy H q=3", "sell X", "move H S2 Y", "pret W", "!sell V ~V", "del s1", "sell V", "move S2 H Y", "sell Y"});
        row("typed serial of a store's unnumbered unit", {"buy S2 q=1", "buy H A", "!move H S3 Z ~Z", "move S2 S3 Z",
                                                          "move S3 H Z", "sell Z"});
        row("mixed purchase", {"buy H q=3 A", "sell Z", "sell A", "sell q=1", "!sell Q ~Q", "del s3", "sell Q"});
        row("lines without serials take unnumbered units", {"buy H q=3", "sell q=2", "move H S2 q=1", "del s1",
                                                            "pret q=2", "edit b1 q=1 X", "del t1", "!sell X ~X", "sell q=2"});
        // Units bought without serials are as good as each other: a purchase gives back or moves any
        // that stand where it put them, and where none stands, the later document keeps its own.
        row("purchase edited and deleted after a serial was typed on its goods",
            {"buy H q=3", "sell X", "edit p1 q=2", "del p1", "del s1", "buy H q=1", "sell X"});
        row("purchase moved after a serial was typed on its goods",
            {"buy H q=3", "sell X", "edit p1 q=3 to=S2", "move S2 H q=1", "del s1", "sell X", "del t1", "del p1"});
        row("purchase deleted after a sale without serials", {"buy H q=2", "sell q=1", "del p1", "del s1", "sell q=1"});
        row("purchase deleted after goods were sent back", {"buy H q=4", "pret q=1", "del p1", "del b1"});
        row("purchase edited down after goods were sent back", {"buy H q=4", "pret q=2", "edit p1 q=1", "edit p1 q=3",
                                                                "del b1", "del p1"});
        // A purchase put at another place moves the units standing as it left them together, and keeps
        // what later documents hold as it would unit by unit.
        row("purchase moved whole from place to place", {"mark m0", "buy H q=3 A", "edit p1 q=3 A to=S2", "units S2 3",
                                                         "units H 0", "edit p1 q=3 A to=S3", "units S3 3", "units S2 0",
                                                         "!sell A ~A", "edit p1 q=3 A to=H", "sell A", "del s1", "del p1",
                                                         "same m0"});
        row("purchase moved and given a serial at once", {"buy H q=3", "edit p1 q=3 B to=S2", "units S2 3", "rows p1 3",
                                                          "!sell B ~B", "move S2 H B", "sell B", "del s1", "del t1", "del p1"});
        row("purchase moved while a sale holds one of its units", {"buy H q=3 A", "sell A", "mark m1",
                                                                   "!edit p1 q=3 A to=S2 ~A", "same m1", "del s1",
                                                                   "edit p1 q=3 A to=S2", "units S2 3"});
        row("purchase moved whole, its units apart in the register", {"buy H q=2", "buy H q=1", "edit p1 q=3",
                                                                       "edit p1 q=3 to=S2", "units S2 3", "units H 1",
                                                                       "rows p1 3", "rows p2 1", "del p1", "units H 1",
                                                                       "del p2"});
        row("purchase moved after a sale without serials", {"buy H q=3", "sell q=1", "edit p1 q=3 to=S2", "units S2 3",
                                                            "units H 0", "del s1", "del p1"});
        row("purchase moved after a sale and its return",
            {"buy H q=2", "sell q=1", "sret q=1", "edit p1 q=2 to=S2", "del r1", "del s1", "del p1"});
        // A purchase of many units is read by the range its units were received in.
        row("large purchase moved after sales numbered some of its units",
            {"buy H q=100", "sell X", "sell Y", "edit p1 q=100 to=S2", "units S2 100", "units H 0", "del s1", "del s2",
             "edit p1 q=100 to=H", "units H 100", "del p1"});
        row("large purchase moved while a sale holds one of its units",
            {"buy H q=100 A", "sell A", "mark m1", "!edit p1 q=100 A to=S2 ~A", "same m1", "del s1",
             "edit p1 q=100 A to=S2", "units S2 100", "!sell A ~A", "del p1"});
        row("large purchase moved after a transfer took its units away and back",
            {"buy H q=100", "move H S2 q=5", "move S2 H q=5", "edit p1 q=100 to=S3", "units S3 100", "units H 0",
             "edit p1 q=90 to=S3", "units S3 90"});
        row("purchase deleted beside a second purchase", {"buy H q=4", "buy H q=4", "sell q=1", "del p1", "rows p2 4",
                                                          "del s1", "sell q=4", "!sell X ~X", "del s2", "del p2"});
        row("purchase edited down beside a second purchase", {"buy H q=4", "buy H q=2", "sell q=3", "edit p1 q=1",
                                                              "rows p1 1", "rows p2 2", "del s1", "del p1", "rows p2 2",
                                                              "del p2"});
        row("purchase moved beside a second purchase", {"buy H q=2", "buy H q=2", "sell q=1", "edit p1 q=2 to=S2",
                                                        "rows p1 2", "rows p2 2", "move S2 H q=2", "del s1", "del t1",
                                                        "del p1", "rows p2 2", "del p2"});
        row("transfer deleted after its goods were sold where it sent them",
            {"buy S2 q=2", "buy S2 q=1", "move S2 H q=2", "sell q=1", "del t1", "rows p1 2", "rows p2 1", "move S2 H q=1",
             "del s1", "del t2", "del p1", "rows p2 1", "del p2"});
        // A transfer deleted whose units found stand-ins one after the other: a move traded to another unit
        // by the first trade goes back from the unit that holds it now.
        row("transfer deleted through stand-ins that traded its moves",
            {"buy H q=1", "buy H q=2.5", "buy H q=2.5", "buy S2 q=2.5", "buy H q=1.5", "edit p4 q=2.5 to=H",
             "buy S2 q=3", "buy H q=1.5", "del p6", "buy H q=1", "buy H q=2.5", "buy H q=3", "buy S3 q=2.5",
             "buy S3 q=2.5", "move S3 H q=1.5", "move S3 S2 q=1", "move S2 H q=1", "move S3 S2 q=2.5",
             "move S2 S3 q=2.5", "edit p11 q=1 to=S3", "buy S2 q=1.5", "del t4"});
        // Transfers read from another shop's file, moved beyond their source, deleted or edited after their
        // goods moved on.
        row("transfer beyond its source deleted under a later one beyond its own",
            {"buy H q=2", "move H S2 q=5 beyond", "move S2 S3 q=3 beyond", "del t1", "del t2"});
        row("transfer edited down under a later one beyond its source",
            {"buy H q=2", "move H S2 q=2", "move S2 S3 q=6 beyond", "edit t1 q=1", "del t1", "del t2"});
        row("transfer edited down after its goods moved on", {"buy H q=3", "move H S2 q=3", "move S2 S3 q=2", "edit t1 q=1",
                                                              "del t2", "del t1", "del p1"});
        // Serials typed on a purchase number its own units that still stand; one that would stand for a
        // unit a later document took is refused, naming what stands, unless another unit can go back.
        row("purchase given serials after a sale took one of its units",
            {"buy H q=2", "sell q=1", "!edit p1 A B ~حاسب محمول", "edit p1 q=2 A", "rows p1 2", "units H 1", "!sret A ~A",
             "sell A", "del s2", "del s1", "edit p1 A B", "units H 2"});
        row("purchase given serials after a transfer took one of its units",
            {"buy H q=2", "move H S2 q=1", "!edit p1 A B ~حاسب محمول", "edit p1 q=2 A", "units H 1", "move S2 H q=1",
             "sell A", "sell q=1", "units H 0"});
        row("purchase given serials with another unit to go back in its place",
            {"buy H q=2", "buy H q=1", "sell q=1", "edit p1 A B", "rows p1 2", "rows p2 1", "units H 2", "sell A B",
             "units H 0", "del s2", "del s1", "del p2"});
        // However a purchase's unit came back where the purchase put it, unnamed, the purchase numbers it;
        // never one standing at another place.
        row("purchase given serials after its unit moved away and back",
            {"buy H q=2", "move H S2 q=1", "move S2 H q=1", "edit p1 A B", "rows p1 2", "units H 2", "edit p1 C B",
             "unit C H 0", "edit p1 q=2", "units H 2", "rows p1 2", "edit p1 A B", "del t2", "unit A S2 0", "sell B",
             "del t1", "unit A H 0", "del s1", "del p1", "units H 0"});
        row("purchase given serials after its unit moved away and back, then deleted",
            {"buy H q=2", "move H S2 q=1", "move S2 H q=1", "edit p1 A B", "edit p1 q=1 B", "units H 1", "del p1",
             "units H 0", "del t2", "del t1", "units S2 0", "units H 0"});
        row("purchase given serials after a sale and its return",
            {"buy H q=2", "sell q=1", "sret q=1", "edit p1 A B", "units H 2", "sell A B", "units H 0"});
        row("purchase given serials after a sale was deleted",
            {"buy H q=2", "sell q=1", "del s1", "edit p1 A B", "units H 2", "move H S2 A B"});
        row("purchase given serials while a unit stands at another place",
            {"buy S2 q=2", "move S2 H q=1", "sell X1", "edit t1 q=0.5", "del s1", "units H 1",
             "!edit p1 Y1 Y2 ~صالة المبيعات", "!move H S2 q=1", "move H S2 q=0.5", "edit p1 Y1 Y2", "units S2 2",
             "move S2 H Y1", "unit Y1 H 0"});
        // Its only unit stands where a move let go put it: the purchase moved whole leaves it there.
        row("purchase moved whole while its unit stands where a move let go put it",
            {"buy S2 q=1", "move S2 H q=1", "sell X1", "edit t1 q=0.5", "del s1", "units H 1", "edit p1 q=1 to=S3",
             "units H 1", "units S3 1", "rows p1 1", "del p1", "units S3 0", "units H 1"});
        // A serial typed reaches the unit the upgrade told apart from it, of the same product only.
        row("sale of the twin", {"buy H Z1 B", "twin B Z1#2", "sell Z1", "unit Z1 H 1", "sell Z1", "unit Z1#2 H 1",
                                 "!sell Z1 ~Z1", "edit s2 Z1", "unit Z1#2 H 1", "del s1", "sell Z1", "unit Z1 H 1"});
        row("sales return of the twin", {"buy H Z1 B", "twin B Z1#2", "sell Z1 c=1", "sell Z1 c=2", "sret Z1 c=2",
                                         "unit Z1#2 H 0", "unit Z1 H 1", "!sret Z1 c=2 ~Z1", "sret Z1 c=1", "unit Z1 H 0",
                                         "!edit r2 c=2 Z1 ~Z1", "edit r1 Z1", "unit Z1#2 H 0", "del r1", "unit Z1#2 H 1"});
        row("transfer of the twin", {"buy H Z1 B", "twin B Z1#2", "sell Z1", "move H S2 Z1", "unit Z1#2 S2 0",
                                     "!move H S2 Z1 ~Z1", "move S2 H Z1", "unit Z1#2 H 0"});
        row("twin of another product", {"buy H Z2 @old", "buy H B", "twin B Z2#2", "sell Z2", "unit Z2#2 H 1",
                                        "unit Z2 H 0", "!sell Z2 ~Z2", "sell Z2 @old", "unit Z2 H 1"});
        row("twin past another number", {"buy H Z1 B C", "twin B Z1#2", "twin C Z1#3", "sell Z1", "move H S2 Z1#2",
                                         "sell Z1", "unit Z1#3 H 1", "!sell Z1 ~Z1"});
        // An edit that takes no more than before answers only for what it adds to numbered units beyond
        // the stock; one that gives a numbered unit back beyond the stock is refused.
        row("edit beside numbered units beyond the stock",
            {"buy H q=5", "sell q=7", "buy H A7 B7", "edit s1 q=7", "edit s1 q=6", "!sell q=1 ~حاسب محمول", "sell q=1 A7",
             "!edit s1 q=7 ~حاسب محمول"});
        row("edit that gives a numbered unit back", {"buy H q=2", "buy H A B", "sell q=3 A", "!edit s1 q=3 ~حاسب محمول",
                                                     "edit s1 q=3 B", "units H 1"});
        // A part of a unit keeps its unit; the last part takes it.
        row("part of a unit keeps its unit", {"buy H q=1", "sell q=0.5", "units H 1", "sell q=0.5", "units H 0", "del s1",
                                              "units H 0", "del s2", "units H 1"});
        // A unit standing in for another trades its moves in their order: the chain still undoes.
        row("stand-in trades its moves in order", {"buy H q=1", "buy S2 q=1", "sell q=1", "move S2 H q=1", "del p1",
                                                   "units H 0", "del s1", "units H 1", "del t1", "units S2 1", "del p2"});
        // A numbered unit stands where the last document that named it put it: an earlier transfer that
        // moved it unnamed, deleted, goes back through an unnumbered stand-in or lets go of it, and the
        // unit keeps its serial, its sale or its return to the supplier.
        const QStringList numberedAfterItsRoundTrip = {"buy S3 q=1", "move S3 H q=1", "move H S3 q=1", "edit p1 ZZ1",
                                                       "move S3 H ZZ1"};
        row("earlier transfer deleted under a unit sold by its serial, a stand-in there",
            numberedAfterItsRoundTrip + QStringList{"sell ZZ1", "buy H q=1", "del t1", "unit ZZ1 H 1", "units S3 1",
                                                    "units H 0", "!move S3 H ZZ1 ~ZZ1", "!sell ZZ1 ~ZZ1", "del s1",
                                                    "unit ZZ1 H 0", "sell ZZ1", "del s2", "del t3", "unit ZZ1 S3 0"});
        row("earlier transfer deleted under a unit sold by its serial, none to stand in",
            numberedAfterItsRoundTrip + QStringList{"sell ZZ1", "del t1", "unit ZZ1 H 1", "units S3 0", "!move S3 H ZZ1 ~ZZ1",
                                                    "!sell ZZ1 ~ZZ1", "del s1", "unit ZZ1 H 0", "del t3", "unit ZZ1 S3 0"});
        row("earlier transfer deleted under a unit sent back by its serial, a stand-in there",
            numberedAfterItsRoundTrip + QStringList{"pret ZZ1", "buy H q=1", "del t1", "unit ZZ1 H 1", "units S3 1",
                                                    "!move S3 H ZZ1 ~ZZ1", "!pret ZZ1 ~ZZ1", "!sell ZZ1 ~ZZ1", "del b1",
                                                    "unit ZZ1 H 0"});
        row("earlier transfer deleted under a unit moved by its serial, a stand-in there",
            numberedAfterItsRoundTrip + QStringList{"buy H q=1", "del t1", "unit ZZ1 H 0", "units S3 1", "units H 1",
                                                    "!move S3 H ZZ1 ~ZZ1", "sell ZZ1", "unit ZZ1 H 1", "del s1",
                                                    "del t3", "unit ZZ1 S3 0", "units S3 2", "units H 0"});
        row("earlier transfer deleted under a unit moved by its serial, none to stand in",
            numberedAfterItsRoundTrip + QStringList{"del t1", "unit ZZ1 H 0", "units S3 0", "!move S3 H ZZ1 ~ZZ1",
                                                    "sell ZZ1", "unit ZZ1 H 1"});
        // An unnamed transfer deleted beside numbered units: only unnumbered ones stand in.
        row("unnamed transfer deleted beside a numbered unit",
            {"buy S2 q=1", "move S2 H q=1", "move H S2 q=1", "edit p1 A", "move S2 S3 A", "buy H q=1", "del t1",
             "unit A S3 0", "units S2 1", "units H 0", "del t3", "unit A S2 0", "move S2 H A", "sell A"});
        // A serial a transfer file brought, as the register holds it, passes every later edit of the
        // documents that name it, as typed here; typed anew, the same text is still refused.
        row("file serials edited by the transfer that brought them",
            {"buy H q=3", "file M^7 M*120", "move H S2 M^7 M*120", "file", "edit t1 M^7 M*120", "edit t1 M*120 M^7",
             "edit t1 q=3 M^7 M*120", "unit M^7 S2 0", "unit M*120 S2 0", "move S2 H M^7", "sell M^7", "edit s1 M^7",
             "sret M^7", "edit r1 M^7", "pret M^7", "edit b1 M^7", "!buy H M^8", "!buy H M*121", "del b1", "del r1",
             "del s1", "del t2", "edit t1 q=2 M^7", "!edit t1 q=2 M^7 M*120", "del t1"});
        // Every edit of the transfer that holds them: another destination, another source, a neighbour
        // dropped, the same again (a price); a serial typed anew is still read as typed.
        row("file serials through every edit of the transfer that holds them",
            {"buy H q=4", "buy S2 q=3", "file M^7 M*120 T%1 L*255", "move H S2 M^7 M*120 T%1 L*255", "file",
             "edit t1 to=S3 M^7 M*120 T%1 L*255", "unit M^7 S3 0", "unit L*255 S3 0", "edit t1 q=3 M^7 T%1 L*255",
             "unit T%1 S3 0", "units H 1", "edit t1 q=3 L*255 M^7", "units H 1", "units S3 3",
             "edit t1 q=3 from=S2 M^7 L*255", "unit M^7 S3 0", "units S2 0", "units H 4",
             "edit t1 q=3 from=S2 to=H M^7 L*255", "unit L*255 H 0", "edit t1 q=2 from=S2 to=S3 M^7", "unit M^7 S3 0",
             "units S2 1", "!edit t1 q=2 from=S2 to=S3 M^7 M*121",
             "!edit t1 q=2 from=S2 to=H M^7 T%2", "move S3 H M^7", "sell M^7", "del s1", "del t2", "del t1"});
        // A purchase put at another place unit by unit (a sale holds one of its units) keeps its file serials.
        row("file serials of a purchase put elsewhere unit by unit",
            {"file P^1 P*101 P%2", "buy S2 q=4 P^1 P*101 P%2", "file", "move S2 H q=1", "sell q=1",
             "edit p1 q=4 to=S3 P*101 P%2 P^1", "unit P^1 S3 0", "edit p1 q=4 to=S2 P%2 P^1", "unit P%2 S2 0",
             "!edit p1 q=4 P%2 P^1 P*102"});
        row("file serials edited by the purchase that brought them",
            {"file P^1 P*101", "buy S2 P^1 P*101", "file", "edit p1 P^1 P*101", "edit p1 q=2 P*101 P^1", "move S2 H P^1",
             "edit t1 P^1", "edit p1 P^1 P*101", "del t1", "edit p1 q=2 to=S3 P^1 P*101", "unit P^1 S3 0"});
        // A line without serials takes numbered units only by their serials.
        row("line without serials on numbered goods", {"buy H A B C", "!sell q=1 ~حاسب محمول", "sell q=1 A",
                                                       "move H S2 B C", "!move S2 H q=1 ~مخزن 2", "!move S2 H q=2 B ~مخزن 2",
                                                       "move S2 H B", "!sell q=1 ~صالة المبيعات", "sell q=1 B", "del s1",
                                                       "sret B"});
        row("line without serials beside unnumbered units", {"buy H q=2 A", "sell q=1", "!sell q=1 ~حاسب محمول",
                                                             "sell A", "buy H q=1", "sell q=1"});
        row("line without serials beside stock without units", {"buy H A @old", "sell q=2 @old", "!sell q=1 @old ~هاتف قديم",
                                                                "sell q=1 A @old", "sell q=3 @old"});
        // Parts of a unit: the units left follow the stock left, rounded up.
        row("parts of units", {"buy S2 q=10", "move S2 H q=2.5", "move S2 H q=2.5", "move S2 H q=2.5", "move S2 H q=2.5",
                               "sell q=2.5", "sell q=7.5", "buy H q=1.5", "sell q=1.5", "buy H q=2.5", "sell q=0.5",
                               "del s4", "del s3", "del t2", "del p1"});
        row("sale edited away from a numbered unit", {"buy H q=2", "sell X", "edit s1 q=1", "sell X", "del s2",
                                                      "del s1", "sell X Y"});
        // Stock no unit covers takes a serial only while it covers the units left where the document
        // takes it from, its own moves and what an edit gives back counted.
        row("known and unknown serials in one transfer", {"buy H A B @old", "!move H S2 A Z Y W @old ~Z",
                                                          "move H S2 A Z Y @old", "!move H S2 W @old ~W", "move H S2 B @old"});
        row("known and unknown serials in one sale", {"buy H A B @old", "!sell A Z Y W @old ~Z", "sell A Z Y @old",
                                                      "!sell W @old ~W"});
        row("sale edited to add an unknown serial", {"buy H A B @old", "sell A @old", "edit s1 A Z @old",
                                                     "edit s1 A Z Y @old", "!edit s1 A Z Y W @old ~W", "del s1",
                                                     "sell B Z Y @old"});
        row("transfer edited to add an unknown serial", {"buy H q=1 @old", "move H S2 Z @old", "edit t1 Z Y @old",
                                                         "!edit t1 Z Y W V @old ~W", "del t1", "sell Z Y W @old"});
        // Returns follow their customer, also when an edit changes it; a serial the register does not
        // hold is taken back without a mark.
        row("return edited to another customer", {"buy H A B", "sell A c=1", "sell B c=2", "sret A c=1",
                                                  "!edit r1 c=2 A ~A", "edit r1 c=1 A", "!edit r1 c=2 B A ~A",
                                                  "del r1", "!sret A B c=1 ~B"});
        row("return after a period close", {"buy H A @old", "sell A @old", "close", "sret A @old", "sret Z @old",
                                            "sell A @old"});
        row("return of a serial never registered", {"sret Z @old", "del r1", "buy H A", "!sret A ~A"});
        // The stores check their own input.
        row("more serials than units", {"!buy H q=2 A B C", "!sell q=1 A B", "buy H A B", "!move H S2 q=1 A B",
                                        "!pret q=1 A B", "sell A B", "!sret q=1 A B"});
        row("serial repeated in one document", {"!buy H A A ~A", "buy H A B", "!sell A A ~A", "!pret B B ~B"});
        row("line over the limit", {"!buy H q=20000", "!sell q=20000 @old", "!move H S2 q=20000 @old",
                                    "!pret q=20000 @old", "!sret q=20000 @old"});
        // A part of a unit on numbered goods names the unit it comes from, or goes without a serial where
        // the stock left covers the units left.
        row("part of a unit with serials", {"!buy H q=1.5 A", "buy H A B", "!sell q=0.5 A B", "sell q=1.5 A", "units H 1",
                                            "!sell q=0.5 A ~A", "sell q=0.5 B", "units H 0", "!sret q=0.5 B"});
        row("half a numbered unit", {"buy H A B", "sell q=0.5", "units H 2", "!sell q=0.5 ~حاسب محمول", "sell q=0.5 A",
                                     "units H 1", "sell q=1 B", "units H 0", "del s2", "units H 1"});
    }

    void scenarios() {
        QFETCH(QStringList, steps);
        for (const QString& raw : steps) {
            QString step = raw;
            if (step.startsWith(QLatin1String("mark "))) {
                marks[step.mid(5)] = state();
                continue;
            }
            if (step.startsWith(QLatin1String("same "))) {
                QCOMPARE(state(), marks.value(step.mid(5)));
                continue;
            }
            const bool refused = step.startsWith(QLatin1Char('!'));
            if (refused) step.remove(0, 1);
            QString named;
            if (const qsizetype tilde = step.indexOf(QLatin1Char('~')); tilde >= 0) {
                named = step.mid(tilde + 1).trimmed();
                step = step.left(tilde).trimmed();
            }
            const QString before = state();
            const qsizetype shown = shop.tp->messages.size();
            QString error;
            const bool stored = run(step, error);
            QVERIFY2(stored != refused, qPrintable(raw + QStringLiteral(": ") + (stored ? QStringLiteral("stored") : error)));
            if (refused) {
                QCOMPARE(state(), before);
                QVERIFY2(shop.tp->messages.size() > shown, qPrintable(raw + QStringLiteral(": no message shown")));
                if (!named.isEmpty())
                    QVERIFY2(lastMessage().contains(QStringLiteral(" ' ") + isolated(named) + QStringLiteral(" ' ")),
                             qPrintable(raw + QStringLiteral(": ") + lastMessage()));
            }
            const QString fault = broken() + offModel();
            QVERIFY2(fault.isEmpty(), qPrintable(raw + QStringLiteral(": ") + fault));
        }
    }

    // Everything the register keeps, ids of moves left out: the units, their moves and counts, the stock.
    QString wholeRegister() {
        QString out = state();
        Query u = db().query(QStringLiteral("SELECT id, COALESCE(cmp_index, 0) FROM Serial_Table ORDER BY id"));
        while (u.next()) out += QStringLiteral("U%1:%2 ").arg(u.toInt(0)).arg(u.toInt(1));
        Query m = db().query(QStringLiteral(
            "SELECT unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, Link_before, BranchID_after, "
            "Serial_before, Unnamed FROM Serial_Moves ORDER BY unit_id, id"));
        while (m.next()) {
            out += QLatin1Char('\n');
            for (int c = 0; c < 10; ++c) out += (m.isNull(c) ? QStringLiteral("-") : m.toText(c)) + QLatin1Char(',');
        }
        Query c = db().query(QStringLiteral("SELECT product_id, BranchID, Units FROM Serial_Stock ORDER BY 1, 2"));
        while (c.next()) out += QStringLiteral(" C%1/%2=%3").arg(c.toInt(0)).arg(c.toInt(1)).arg(c.toInt(2));
        return out;
    }

    // A purchase put at another place whole (its units named as it holds them, in their order) moves by
    // set only the units standing where it left them; it ends exactly as the edit that takes the way
    // unit by unit (the same units named in another order), whatever later documents did to its units.
    void wholeMoveEndsAsUnitByUnit_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("byUnit");
        QTest::addColumn<QStringList>("after");  // steps that hold after either edit
        QTest::newRow("every unit standing where the purchase left it")
            << QStringList{"buy S2 q=3 A"} << "edit p1 q=3 A to=S3" << "edit p1 q=3 _ A to=S3"
            << QStringList{"units S3 3", "units S2 0", "rows p1 3"};
        // The transfer let go of the sold unit; the sale deleted, the unit stands in the hall, where the
        // transfer put it: it stays there, no longer the purchase's, and the purchase takes a new unit.
        QTest::newRow("a unit a later move let go stands elsewhere")
            << QStringList{"buy S2 q=3 A", "move S2 H q=1", "sell X1", "edit t1 q=0.5", "del s1", "units H 1"}
            << "edit p1 q=3 A to=S3" << "edit p1 q=3 _ A to=S3"
            << QStringList{"units H 1", "units S3 3", "units S2 0", "rows p1 3", "move H S2 q=0.5", "units H 0"};
        QTest::newRow("a unit a sale holds")
            << QStringList{"buy S2 q=3 A", "move S2 H q=1", "sell q=1"} << "edit p1 q=3 A to=S3"
            << "edit p1 q=3 _ A to=S3" << QStringList{"units S3 3", "units H 0", "del s1", "units H 1"};
        QTest::newRow("a unit moved away and back")
            << QStringList{"buy S2 q=2 A", "move S2 H q=1", "move H S2 q=1"} << "edit p1 q=2 A to=S3"
            << "edit p1 q=2 _ A to=S3" << QStringList{"units S3 2", "units S2 0", "del t2", "units H 0"};
    }
    void wholeMoveEndsAsUnitByUnit() {
        QFETCH(QStringList, steps);
        QFETCH(QString, whole);
        QFETCH(QString, byUnit);
        QFETCH(QStringList, after);
        QString ends[2];
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                cleanup();
                init();
            }
            QString error;
            for (const QString& step : steps + QStringList{pass == 0 ? whole : byUnit})
                QVERIFY2(run(step, error), qPrintable(step + QStringLiteral(": ") + error));
            ends[pass] = wholeRegister();
            QVERIFY2(broken().isEmpty(), qPrintable(broken()));
            for (const QString& step : after) {
                QVERIFY2(run(step, error), qPrintable(step + QStringLiteral(": ") + error));
                QVERIFY2(broken().isEmpty(), qPrintable(step + QStringLiteral(": ") + broken()));
            }
        }
        QCOMPARE(ends[0], ends[1]);
    }

    // Every statement of the register a purchase's move to another place runs, by set or unit by unit,
    // searches by an index: none reads a table or an index whole.
    void purchaseMoveSearchesByIndex() {
        QString error;
        for (const char* step : {"buy S2 q=3 A", "buy S2 q=3", "move S2 H q=1", "sell q=1"})
            QVERIFY2(run(QString::fromLatin1(step), error), qPrintable(error));
        QStringList statements;
        const auto collect = [](unsigned, void* out, void* statement, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            auto* list = static_cast<QStringList*>(out);
            if ((sql.contains(QLatin1String("Serial_Table")) || sql.contains(QLatin1String("Serial_Moves"))) &&
                !sql.startsWith(QLatin1String("INSERT")) && !list->contains(sql))
                list->append(sql);
            return 0;
        };
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, collect, &statements);
        // The first purchase moves whole; the second has a unit a sale took.
        const bool moved = run(QStringLiteral("edit p1 q=3 A to=S3"), error) && run(QStringLiteral("edit p2 q=3 to=S3"), error);
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        QVERIFY2(moved, qPrintable(error));
        QVERIFY(!statements.isEmpty());
        for (const QString& sql : statements) {
            const QString plan = queryPlan(sql).join(u'\n');
            QVERIFY2(!plan.contains(QRegularExpression(QStringLiteral("(^|\n)SCAN (TABLE )?Serial_"))),
                     qPrintable(sql + QStringLiteral("\n") + plan));
        }
    }

    // Serials typed on a purchase whose units later documents took: the refusal names the document that
    // holds one and where the others stand.
    void purchaseSerialRefusalNamesTheHolder_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("elsewhere");  // the place named beside the sale; empty: none
        QTest::newRow("a sale alone") << QStringList{"buy S2 q=2", "move S2 H q=1", "sell X1"} << "";
        QTest::newRow("a transfer, then a sale of one of its units")
            << QStringList{"buy S2 q=2", "move S2 H q=2", "sell X1"} << QString::fromUtf8("صالة المبيعات");
        QTest::newRow("a sale, then a transfer of another")
            << QStringList{"buy S2 q=2", "move S2 H q=1", "sell X1", "move S2 S3 q=1"} << QString::fromUtf8("مخزن 3");
    }
    void purchaseSerialRefusalNamesTheHolder() {
        QFETCH(QStringList, steps);
        QFETCH(QString, elsewhere);
        QString error;
        for (const QString& step : steps) QVERIFY2(run(step, error), qPrintable(step + QStringLiteral(": ") + error));
        const QString before = state();
        QVERIFY(!run(QStringLiteral("edit p1 Y1 Y2"), error));
        QCOMPARE(state(), before);
        const QString sale = QStringLiteral("فاتورة المبيعات رقم ' ") + isolated(saved[QStringLiteral("s1")].number) +
                             QStringLiteral(" ' ");
        const QString standing = elsewhere.isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(lastMessage(), SerialUnits::unitsTakenText(elsewhere.isEmpty() ? QStringLiteral("Y2") : QStringLiteral("Y1"),
                                                            QStringLiteral("حاسب محمول"), QStringLiteral("مخزن 2"),
                                                            standing.toInt(), sale, elsewhere));
    }

    // The refusal of an undo names the document that holds the unit now.
    void refusalNamesTheHolder() {
        QString error;
        QVERIFY(run(QStringLiteral("buy H A"), error));
        QVERIFY(run(QStringLiteral("sell A"), error));
        QVERIFY(!run(QStringLiteral("del p1"), error));
        QCOMPARE(lastMessage(), SerialUnits::heldText(QStringLiteral("A"), QStringLiteral("فاتورة المبيعات رقم ' ") +
                                                                             isolated(saved[QStringLiteral("s1")].number) +
                                                                             QStringLiteral(" ' ")));
        // The serial reads as typed inside the Arabic.
        QVERIFY(lastMessage().contains(QStringLiteral(" ' \u2068A\u2069 ' ")));
    }

    // A return moved to a customer who never bought the unit names the invoice that sold it; a typed
    // serial no stock covers names its product and place.
    void refusalsNameWhatHoldsTheUnit() {
        QString error;
        for (const char* step : {"buy H A", "sell A c=1", "sret A c=1"})
            QVERIFY2(run(QString::fromLatin1(step), error), qPrintable(error));
        QVERIFY(!run(QStringLiteral("edit r1 c=2 A"), error));
        QCOMPARE(lastMessage(), SerialUnits::notSoldToCustomerText(QStringLiteral("A"), saved[QStringLiteral("s1")].number));
        QVERIFY(lastMessage().contains(saved[QStringLiteral("s1")].number));
        // Sold again to another customer since, the unit still came from the first sale.
        QVERIFY2(run(QStringLiteral("sell A c=2"), error), qPrintable(error));
        QVERIFY2(run(QStringLiteral("edit r1 c=1 A"), error), qPrintable(error));
        QVERIFY(!run(QStringLiteral("edit r1 c=2 A"), error));
        QCOMPARE(lastMessage(), SerialUnits::notSoldToCustomerText(QStringLiteral("A"), saved[QStringLiteral("s1")].number));
        QVERIFY(!run(QStringLiteral("move S2 S3 Z"), error));
        QCOMPARE(lastMessage(), SerialUnits::uncoveredText(QStringLiteral("Z"), QStringLiteral("حاسب محمول"),
                                                            QStringLiteral("مخزن 2")));
    }

    // Documents saved before moves were recorded are undone from their links: the steps run, then the
    // moves are forgotten as an older program would have left the register, then the last step runs.
    void documentsSavedBeforeMovesWereKept_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("last");
        // The unit after the last step: place, status, and whether each of Sell_id, ReBuyid, ReSellid,
        // Out_id links it; "refused" when the last step must be refused.
        QTest::addColumn<QString>("expected");
        QTest::newRow("sale deleted") << QStringList{"buy H A", "sell A"} << "del s1" << "H,0,0,0,0,0";
        QTest::newRow("sale edited away") << QStringList{"buy H A B", "sell A"} << "edit s1 B" << "H,0,0,0,0,0";
        QTest::newRow("purchase deleted") << QStringList{"buy S2 A"} << "del p1" << "";
        QTest::newRow("purchase of a sold unit") << QStringList{"buy H A", "sell A"} << "del p1" << "refused";
        QTest::newRow("purchase return deleted") << QStringList{"buy H A", "pret A"} << "del b1" << "H,0,0,0,0,0";
        QTest::newRow("sales return deleted") << QStringList{"buy H A", "sell A", "sret A"} << "del r1" << "H,1,1,0,0,0";
        QTest::newRow("sale of a returned unit") << QStringList{"buy H A", "sell A", "sret A"} << "del s1" << "refused";
        QTest::newRow("transfer deleted") << QStringList{"buy S2 A", "move S2 H A"} << "del t1" << "S2,0,0,0,0,0";
        QTest::newRow("return of a unit sold before") << QStringList{"buy H A", "sell A"} << "sret A" << "H,0,1,0,1,0";
    }
    void documentsSavedBeforeMovesWereKept() {
        QFETCH(QStringList, steps);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        QString error;
        for (const QString& step : steps) QVERIFY2(run(step, error), qPrintable(step + QStringLiteral(": ") + error));
        db().exec(QStringLiteral("DELETE FROM Serial_Moves"));
        const QString before = state();
        const bool stored = run(last, error);
        if (expected == QLatin1String("refused")) {
            QVERIFY(!stored);
            QCOMPARE(state(), before);
            QVERIFY2(lastMessage().contains(QStringLiteral(" ' ") + isolated(QStringLiteral("A")) + QStringLiteral(" ' ")),
                     qPrintable(lastMessage()));
            return;
        }
        QVERIFY2(stored, qPrintable(error));
        const QString row = db().scalar(QStringLiteral(
                                            "SELECT CASE COALESCE(BranchID, 0) WHEN 0 THEN 'H' WHEN ?1 THEN 'S2' ELSE 'S3' END "
                                            "|| ',' || COALESCE(PicStatus, 0) || ',' || (COALESCE(Sell_id, 0) <> 0) || ',' || "
                                            "(COALESCE(ReBuyid, 0) <> 0) || ',' || (COALESCE(ReSellid, 0) <> 0) || ',' || "
                                            "(COALESCE(Out_id, 0) <> 0) FROM Serial_Table WHERE serial = 'A'"),
                                        {places[QStringLiteral("S2")]})
                                .toString();
        QCOMPARE(row, expected);
        const QString fault = broken();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Random walks of documents, saved, edited and deleted in any order. Goods without serials are
    // never refused, whatever became of their units; with serials typed, a refused step changes
    // nothing. After every step the register and the stock agree.
    // TIRVEX_LONG_WALKS=1 walks 24 seeds of each of 2,000 steps, too long for every run (and for QtTest's
    // five minutes a walk: run it with QTEST_FUNCTION_TIMEOUT=3600000).
    static bool longWalks() { return qEnvironmentVariableIntValue("TIRVEX_LONG_WALKS") != 0; }
    void randomWalks_data() {
        QTest::addColumn<bool>("withSerials");
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("withTwins");
        for (int seed = 1; seed <= (longWalks() ? 24 : 12); ++seed) {
            QTest::newRow(qPrintable(QStringLiteral("without serials %1").arg(seed))) << false << seed << false;
            QTest::newRow(qPrintable(QStringLiteral("with serials %1").arg(seed))) << true << seed << false;
        }
        // Now and then a unit takes the serial an upgrade gives a later twin of a serial named before.
        for (int seed = 1; seed <= 6; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("with twins %1").arg(seed))) << true << seed << true;
    }
    void randomWalks() {
        QFETCH(bool, withSerials);
        QFETCH(int, seed);
        QFETCH(bool, withTwins);
        QRandomGenerator random{quint32(seed)};
        const QStringList placeNames = {QStringLiteral("H"), QStringLiteral("S2"), QStringLiteral("S3")};
        const QStringList quantities = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("0.5"), QStringLiteral("1.5"), QStringLiteral("2.5")};
        QStringList live, steps;
        int nextSerial = 0;
        const auto pick = [&](const QStringList& from) { return from.at(int(random.bounded(quint32(from.size())))); };
        // Serials a step names: new ones, or ones used before, so that documents meet each other's units.
        const auto serials = [&](int& count) {
            QStringList out;
            if (!withSerials || random.bounded(3) == 0) return out;
            count = 1 + int(random.bounded(2));
            for (int k = 0; k < count; ++k)
                out << (nextSerial == 0 || random.bounded(3) == 0 ? QStringLiteral("N%1").arg(++nextSerial)
                                                                   : QStringLiteral("N%1").arg(1 + random.bounded(quint32(nextSerial))));
            return out;
        };
        for (int n = 0, length = longWalks() ? 2000 : 120; n < length; ++n) {
            if (withTwins && n % 4 == 3) {
                // A unit in stock takes the mark of a serial whose unit is gone, or of any other.
                QStringList held, gone;
                Query q = db().query(QStringLiteral("SELECT serial, PicStatus FROM Serial_Table WHERE serial GLOB 'N*' AND "
                                                    "serial NOT GLOB '* (*' ORDER BY id"));
                while (q.next()) (q.toInt(1) == 0 ? held : gone) << q.toText(0);
                if (!held.isEmpty() && held.size() + gone.size() > 1) {
                    const QString base = !gone.isEmpty() ? pick(gone) : held.takeFirst();
                    if (held.isEmpty()) held = gone;
                    int number = 2;
                    while (!db().scalar(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ?"), {MarkedSerial(base, number)})
                                .isNull())
                        ++number;
                    const QString step = QStringLiteral("twin ") + pick(held) + QLatin1Char(' ') + base + QLatin1Char('#') +
                                         QString::number(number);
                    steps << step;
                    QString error;
                    QVERIFY(run(step, error));
                }
            }
            int count = 0;
            const QStringList named = serials(count);
            const QString q = named.isEmpty() ? QStringLiteral(" q=") + pick(quantities)
                                              : QStringLiteral(" q=%1").arg(count + int(random.bounded(2)));
            const QString tail = q + (named.isEmpty() ? QString() : QStringLiteral(" ") + named.join(u' '));
            QString step;
            const int what = int(random.bounded(live.isEmpty() ? 5 : 9));
            if (what == 0) step = QStringLiteral("buy ") + pick(placeNames) + tail;
            else if (what == 1) step = QStringLiteral("sell") + tail;
            else if (what == 2) step = QStringLiteral("sret") + tail;
            else if (what == 3) step = QStringLiteral("pret") + tail;
            else if (what == 4) {
                const QString from = pick(placeNames);
                QString to = pick(placeNames);
                while (to == from) to = pick(placeNames);
                step = QStringLiteral("move ") + from + QLatin1Char(' ') + to + tail;
                if (random.bounded(4) == 0) step += QStringLiteral(" beyond");
            } else if (what <= 6) {
                const QString name = pick(live);
                step = QStringLiteral("edit ") + name + tail;
                if (name.startsWith(u't') && random.bounded(4) == 0) step += QStringLiteral(" beyond");
                if (name.startsWith(u'p') && random.bounded(3) == 0) step += QStringLiteral(" to=") + pick(placeNames);
            } else {
                const QString name = pick(live);
                step = QStringLiteral("del ") + name;
            }
            steps << step;
            const QString before = state();
            QString error;
            const QString name = step.startsWith(QLatin1String("buy")) ? label('p')
                                 : step.startsWith(QLatin1String("sell")) ? label('s')
                                 : step.startsWith(QLatin1String("sret")) ? label('r')
                                 : step.startsWith(QLatin1String("pret")) ? label('b')
                                 : step.startsWith(QLatin1String("move")) ? label('t')
                                                                          : QString();
            const bool stored = run(step, error);
            const QString walk = QStringLiteral("\n") + steps.join(QStringLiteral("\n"));
            // Serials or none, a transfer never takes more than its source holds.
            const bool beyondTheSource = error == TransferStore::notEnoughText(QStringLiteral("حاسب محمول"));
            if (!withSerials && !beyondTheSource) QVERIFY2(stored, qPrintable(step + QStringLiteral(": ") + error + walk));
            if (stored && !name.isEmpty()) live << name;
            if (stored && step.startsWith(QLatin1String("del "))) live.removeAll(step.mid(4));
            if (!stored) QVERIFY2(state() == before, qPrintable(step + QStringLiteral(": a refused step changed the register") + walk));
            const QString fault = broken() + offModel();
            QVERIFY2(fault.isEmpty(), qPrintable(step + QStringLiteral(": ") + fault + walk));
        }
    }

    // A typed serial is read as the user means it by every store: blanks around it dropped, blanks
    // alone no serial; a line break, another control character or more than 100 characters refused
    // with the serial shown readably, changing nothing.
    void typedSerialsAreReadAsMeant_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");     // the register's serial of the unit bought; "" unnumbered
        QTest::addColumn<QString>("refusal");  // a text the refusal shows; empty: stored
        QTest::newRow("blanks around") << " Z1 " << "Z1" << "";
        QTest::newRow("right-to-left marks around, pasted from an Arabic text") << "\u200fR1\u200f" << "R1" << "";
        QTest::newRow("a no-break space and a zero-width no-break space") << "\u00a0Z1\ufeff" << "Z1" << "";
        QTest::newRow("isolates and an Arabic letter mark around") << "\u2068\u061cZ1\u2069" << "Z1" << "";
        QTest::newRow("direction and zero-width marks inside") << "R\u200e-\u202b1\u200b2" << "R-12" << "";
        QTest::newRow("marks alone") << "\u200f\u200b" << "" << "";
        QTest::newRow("a tab and a space around") << "\tZ1 " << "Z1" << "";
        QTest::newRow("blanks alone") << "   " << "" << "";
        QTest::newRow("a tab alone") << "\t" << "" << "";
        QTest::newRow("100 characters") << QString(100, u'Z') << QString(100, u'Z') << "";
        QTest::newRow("a line break") << "Z\n1" << "" << QString::fromUtf8("Z\u240A1");
        QTest::newRow("a carriage return") << "Z\r1" << "" << QString::fromUtf8("Z\u240D1");
        QTest::newRow("another control character") << "Z\x07" "1" << "" << QString::fromUtf8("Z\u24071");
        QTest::newRow("over 100 characters") << QString(300, u'Z') << "" << "300";
    }
    void typedSerialsAreReadAsMeant() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        QString error;
        const QString before = state();
        const qsizetype shown = shop.tp->messages.size();
        const bool bought = savePurchase(QStringLiteral("p1"), {}, laptop, kSalesHall, {typed}, 1, error);
        if (!refusal.isEmpty()) {
            QVERIFY(!bought);
            QCOMPARE(state(), before);
            QVERIFY2(lastMessage().contains(refusal), qPrintable(lastMessage()));
            QVERIFY(!lastMessage().contains(QChar(u'\n')));
            // A sale and a transfer of stock without units refuse it the same way.
            QVERIFY(!saveSale(QStringLiteral("s1"), {}, old, customers[1], {typed}, 1, error));
            QVERIFY(!saveTransfer(QStringLiteral("t1"), {}, old, kSalesHall, places[QStringLiteral("S2")], {typed}, 1, error));
            QCOMPARE(state(), before);
            QCOMPARE(shop.tp->messages.size(), shown + 3);
            // As another shop's register stored it (a transfer file) it is taken as stored, only trimmed:
            // bought, then sold as typed; a transfer of stock without units gives it to one.
            const QString stored = TrimmedSerial(typed), storedToo = stored + QStringLiteral("T");
            fromFile = {stored, storedToo};
            QVERIFY2(savePurchase(QStringLiteral("p1"), {}, laptop, kSalesHall, {QStringLiteral(" ") + typed}, 1, error),
                     qPrintable(error));
            QVERIFY2(saveTransfer(QStringLiteral("t1"), {}, old, kSalesHall, places[QStringLiteral("S2")], {storedToo}, 1, error),
                     qPrintable(error));
            fromFile.clear();
            QVERIFY2(saveSale(QStringLiteral("s1"), {}, laptop, customers[1], {typed}, 1, error), qPrintable(error));
            QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(serial || '@' || PicStatus, '|') FROM "
                                                "(SELECT serial, PicStatus FROM Serial_Table ORDER BY id)"))
                         .toString(),
                     stored + QStringLiteral("@1|") + storedToo + QStringLiteral("@0"));
            QCOMPARE(broken(), QString());
            return;
        }
        QVERIFY2(bought, qPrintable(error));
        QCOMPARE(db().scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE product_id = ?"), {laptop}).toString(), kept);
        // Typed again with other blanks, or as the shop sees it, the same serial names the same unit;
        // blanks alone name none.
        QVERIFY2(saveSale(QStringLiteral("s1"), {}, laptop, customers[1], {QStringLiteral(" ") + typed + QStringLiteral("\t")}, 1,
                          error),
                 qPrintable(error));
        QVERIFY2(saveSale(QStringLiteral("s1"), saved[QStringLiteral("s1")], laptop, customers[1], {kept}, 1, error),
                 qPrintable(error));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE PicStatus = 1")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table")).toInt(), 1);
        if (!kept.isEmpty()) {
            QVERIFY(!savePurchase(QStringLiteral("p2"), {}, laptop, kSalesHall, {kept}, 1, error));
            QVERIFY(lastMessage().contains(SerialUnits::registeredText(kept)));
        } else {
            // Two blank serials in one document are not one serial twice.
            QVERIFY2(savePurchase(QStringLiteral("p2"), {}, laptop, kSalesHall, {typed, typed}, 2, error), qPrintable(error));
        }
        QCOMPARE(broken(), QString());
    }

    // A serial the register already holds, as an older program or a scanner left it, is taken as it
    // stands wherever a document names it: kept by an edit, sold, returned, moved and sold again.
    // A serial an older program stored untrimmed is first rewritten by the upgrade's step, as the shop
    // then sees it.
    void storedSerialsAreTakenAsTheyStand_data() {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refusedAnew");  // the same text with a character more, typed on a purchase
        QTest::newRow("a line break") << "Z\n1" << "Z\n1" << true;
        QTest::newRow("another control character") << "Z\x07" "1" << "Z\x07" "1" << true;
        QTest::newRow("120 characters") << QString(120, u'Z') << QString(120, u'Z') << true;
        QTest::newRow("a no-break space at an edge and a line break") << "\u00a0Z\n1" << "Z\n1" << true;
        QTest::newRow("a no-break space before 120 characters") << "\u00a0" + QString(120, u'Z') << QString(120, u'Z') << true;
        QTest::newRow("marks around a line break") << "\u200fZ\n1\u200f" << "Z\n1" << true;
        // Typed anew, a mark inside is dropped: the purchase takes the serial without it.
        QTest::newRow("a mark inside") << "R\u200f1" << "R\u200f1" << false;
    }
    void storedSerialsAreTakenAsTheyStand() {
        QFETCH(QString, older);
        QFETCH(QString, stored);
        QFETCH(bool, refusedAnew);
        QString error;
        QVERIFY2(run(QStringLiteral("buy H A"), error), qPrintable(error));
        db().exec(QStringLiteral("UPDATE Serial_Table SET serial = ? WHERE serial = 'A'"), {older});
        SerialUnits::tellStoredSerialsApart(db());
        QCOMPARE(db().scalar(QStringLiteral("SELECT serial FROM Serial_Table")).toString(), stored);
        // The purchase saved again (a price correction), its serial as the form reads it back, then sold as picked.
        const Saved p1 = saved[QStringLiteral("p1")];
        QVERIFY2(savePurchase(QStringLiteral("p1"), p1, laptop, kSalesHall, {stored}, 1, error), qPrintable(error));
        QVERIFY2(saveSale(QStringLiteral("s1"), {}, laptop, customers[1], {stored}, 1, error), qPrintable(error));
        QVERIFY2(saveSale(QStringLiteral("s1"), saved[QStringLiteral("s1")], laptop, customers[1], {stored}, 1, error),
                 qPrintable(error));
        QVERIFY2(saveReturn(QStringLiteral("r1"), {}, SalesReturnVariant(), laptop, customers[1], {stored}, 1, error),
                 qPrintable(error));
        QVERIFY2(saveTransfer(QStringLiteral("t1"), {}, laptop, kSalesHall, places[QStringLiteral("S2")], {stored}, 1, error),
                 qPrintable(error));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE serial = ? AND PicStatus = 0 AND "
                                            "BranchID = ?"),
                             {stored, places[QStringLiteral("S2")]})
                     .toInt(),
                 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table")).toInt(), 1);
        // Typed anew, the same text is still refused.
        QCOMPARE(!savePurchase(QStringLiteral("p2"), {}, laptop, kSalesHall, {stored + QStringLiteral("2")}, 1, error), refusedAnew);
        QCOMPARE(broken(), QString());
    }

    // The kept count of units in stock is written once per product and place a document changes,
    // however many units it moves there.
    void aDocumentWritesEachCountOnce() {
        QString error;
        QVERIFY2(run(QStringLiteral("buy H q=2"), error), qPrintable(error));
        QStringList writes;
        const auto countWrites = [](unsigned, void* out, void* statement, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            if (sql.contains(QLatin1String("Serial_Stock")) && !sql.startsWith(QLatin1String("SELECT")))
                static_cast<QStringList*>(out)->append(sql);
            return 0;
        };
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, countWrites, &writes);
        QVERIFY2(run(QStringLiteral("buy H q=500"), error), qPrintable(error));
        const int purchase = int(writes.size());
        writes.clear();
        QVERIFY2(run(QStringLiteral("edit p2 q=500 to=S2"), error), qPrintable(error));
        const int moved = int(writes.size());
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        QCOMPARE(purchase, 1);
        QCOMPARE(moved, 2);
        QCOMPARE(broken(), QString());
    }

    // Counts of many places changed by one save are each written whole, across the statements that
    // carry them; a place the save did not change, or did not count, keeps its row as it was.
    void manyCountsWrittenTogether() {
        constexpr int kPlaces = 250;
        {
            Transaction tx(db());
            for (int p = 1; p <= kPlaces + 1; ++p)
                db().exec(QStringLiteral("INSERT INTO Serial_Stock (product_id, BranchID, Units) VALUES (?, ?, 10)"),
                          {100000 + p, p % 3});
            tx.commit();
        }
        const auto change = [](int p) { return p % 5 == 0 ? 0 : p % 7 - 3; };
        {
            Transaction tx(db());
            UnitsInStock counts(db());
            for (int p = 1; p <= kPlaces; ++p) {
                counts.keep(100000 + p, p % 3, 10);
                counts.change(100000 + p, p % 3, change(p));
            }
            counts.flush();
            tx.commit();
        }
        Query q = db().query(QStringLiteral("SELECT product_id - 100000, Units FROM Serial_Stock WHERE product_id > 100000 "
                                            "ORDER BY product_id"));
        int read = 0;
        while (q.next()) {
            const int p = int(q.toInt(0));
            QCOMPARE(q.toInt(1), p > kPlaces ? 10 : 10 + change(p));
            ++read;
        }
        QCOMPARE(read, kPlaces + 1);
    }

    // A sales return reads each unit it takes back once, with its latest move and its sale's customer,
    // then writes the unit and its move: three statements a unit; what it weighs it reads once.
    void aSalesReturnRunsThreeStatementsAUnit() {
        QString error;
        QVERIFY2(run(QStringLiteral("buy H A B C D E F"), error), qPrintable(error));
        QVERIFY2(run(QStringLiteral("sell A B C D E F"), error), qPrintable(error));
        const auto statementsOf = [&](const QString& step) {
            int statements = 0;
            const auto count = [](unsigned, void* out, void*, void*) {
                ++*static_cast<int*>(out);
                return 0;
            };
            sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, count, &statements);
            const bool saved = run(step, error);
            sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
            return saved ? statements : -1;
        };
        const int one = statementsOf(QStringLiteral("sret A"));
        const int five = statementsOf(QStringLiteral("sret B C D E F"));
        QVERIFY2(one > 0 && five > 0, qPrintable(error));
        QCOMPARE(five - one, 4 * 3);
        QCOMPARE(broken(), QString());
    }

    // The period close forgets the gone units with their moves; a transfer's moves stay and still undo.
    void periodCloseKeepsTransferMoves() {
        QString error;
        QVERIFY(run(QStringLiteral("buy H A B"), error));
        QVERIFY(run(QStringLiteral("sell A"), error));
        QVERIFY(run(QStringLiteral("move H S2 B"), error));
        Transaction tx(db());
        SerialUnits::closePeriod(db());
        tx.commit();
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Moves WHERE DocKind <> 5")).toInt(), 0);
        QVERIFY2(remove(QStringLiteral("t1"), error), qPrintable(error));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COALESCE(BranchID, 0) FROM Serial_Table WHERE serial = 'B'")).toInt(), 0);
    }
};

QTEST_MAIN(TestSerialUnits)
#include "test_serial_units.moc"

#include "documents/SerialUnits.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/Database.h"
#include "documents/DocumentStore.h"

namespace tirvex {

namespace {

// The kind as Serial_Moves.DocKind stores it.
int storedKind(SerialDocument kind) {
    switch (kind) {
    case SerialDocument::Purchase: return 1;
    case SerialDocument::Sale: return 2;
    case SerialDocument::SalesReturn: return 3;
    case SerialDocument::PurchaseReturn: return 4;
    case SerialDocument::Transfer: return 5;
    case SerialDocument::Quotation: break;
    }
    return 0;
}

// The register column that links a unit to the document of that kind; never built from a caller's text.
QString linkColumn(SerialDocument kind) {
    switch (kind) {
    case SerialDocument::Purchase: return QStringLiteral("Comp_in_id");
    case SerialDocument::Sale: return QStringLiteral("Sell_id");
    case SerialDocument::SalesReturn: return QStringLiteral("ReSellid");
    case SerialDocument::PurchaseReturn: return QStringLiteral("ReBuyid");
    case SerialDocument::Transfer: return QStringLiteral("Out_id");
    case SerialDocument::Quotation: break;
    }
    return QStringLiteral("Sell_id");
}

// The state a document of the kind leaves its units in: 0 in stock, 1 gone.
int statusAfter(SerialDocument kind) {
    return kind == SerialDocument::Sale || kind == SerialDocument::PurchaseReturn ? 1 : 0;
}

// Whether the kind sets the unit's place, and takes its units from one.
bool placesUnits(SerialDocument kind) {
    return kind == SerialDocument::Purchase || kind == SerialDocument::Transfer || kind == SerialDocument::SalesReturn;
}
bool takesFromStock(SerialDocument kind) {
    return kind == SerialDocument::Sale || kind == SerialDocument::PurchaseReturn || kind == SerialDocument::Transfer;
}

struct KindName {
    const char* table;
    const char* name;
};

KindName kindName(int stored) {
    switch (stored) {
    case 1: return {"Comp_in", "فاتورة المشتريات"};
    case 2: return {"Sell_Computer", "فاتورة المبيعات"};
    case 3: return {"ReSComp_in", "مرتجع المبيعات"};
    case 4: return {"ReComp_in", "مرتجع المشتريات"};
    default: return {"OutComp_in", "التحويل المخزني"};
    }
}

QString quotedSerial(const QString& serial) { return QStringLiteral(" ' ") + serial + QStringLiteral(" ' "); }

// Every refusal names the serial first, then says what is wrong with it.
QString serialRefusal(const QString& serial, const QString& what) {
    return QStringLiteral("الرقم التسلسلي") + quotedSerial(serial) + what;
}

const QString kUnitColumns = QStringLiteral(
    "id, product_id, COALESCE(serial, ''), COALESCE(cmp_index, 0), Comp_in_id, COALESCE(BranchID, 0), "
    "COALESCE(PicStatus, 0), COALESCE(Sell_id, 0), COALESCE(ReBuyid, 0), COALESCE(ReSellid, 0), COALESCE(Out_id, 0)");

}  // namespace

struct SerialUnits::Unit {
    qint64 id = 0;
    qint64 productId = 0;
    QString serial;
    int cmpIndex = 0;
    bool received = false;  // a purchase registered it
    qint64 branch = 0;
    int status = 0;
    qint64 sellId = 0, reBuyId = 0, reSellId = 0, outId = 0;

    qint64 link(SerialDocument kind) const {
        switch (kind) {
        case SerialDocument::Sale: return sellId;
        case SerialDocument::SalesReturn: return reSellId;
        case SerialDocument::PurchaseReturn: return reBuyId;
        case SerialDocument::Transfer: return outId;
        default: return 0;
        }
    }
    static Unit read(const Query& q) {
        Unit u;
        u.id = q.toInt(0);
        u.productId = q.toInt(1);
        u.serial = q.toText(2);
        u.cmpIndex = int(q.toInt(3));
        u.received = !q.isNull(4) && q.toInt(4) != 0;
        u.branch = q.toInt(5);
        u.status = int(q.toInt(6));
        u.sellId = q.toInt(7);
        u.reBuyId = q.toInt(8);
        u.reSellId = q.toInt(9);
        u.outId = q.toInt(10);
        return u;
    }
};

// A unit's move by one document: recorded (id > 0), or read from the links of a document saved before
// moves were recorded (id 0).
struct SerialUnits::Move {
    qint64 id = 0;
    qint64 unitId = 0;
    bool added = false;
    int statusBefore = 0;
    qint64 branchBefore = 0;
    QVariant linkBefore;
    qint64 branchAfter = 0;
    qint64 productId = 0;
    QString serial;
    bool standsAsLeft = true;  // saved before: the unit still stands as the document left it
};

QString SerialUnits::repeatedText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("مكرر في هذا المستند"));
}
QString SerialUnits::registeredText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("مسجل من قبل"));
}
QString SerialUnits::notInStockText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير موجود بالمخزن المختار لهذا الصنف"));
}
QString SerialUnits::notSoldText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير مباع لهذا الصنف"));
}
QString SerialUnits::notSoldToCustomerText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("لم يُبع لهذا العميل"));
}
QString SerialUnits::uncoveredText(const QString& serial) {
    return serialRefusal(serial, QStringLiteral("غير مسجل، ولا يوجد بالمخزن رصيد من الصنف بلا أرقام تسلسلية"));
}
QString SerialUnits::heldText(const QString& serial, const QString& holder) {
    return serialRefusal(serial, QStringLiteral("مسجل الآن على ") + holder + QStringLiteral("، عدّل ذلك المستند أو احذفه أولاً"));
}

std::optional<SerialUnits::Unit> SerialUnits::findUnit(qint64 productId, const QString& serial) {
    Query q = db_.query(QStringLiteral("SELECT %1 FROM Serial_Table WHERE product_id = ? AND serial = ? "
                                       "ORDER BY COALESCE(PicStatus, 0), id LIMIT 1").arg(kUnitColumns));
    q.bindAll({productId, serial});
    if (!q.next()) return std::nullopt;
    return Unit::read(q);
}

std::vector<SerialUnits::Move> SerialUnits::movesOf(SerialDocument kind, qint64 documentId) {
    std::vector<Move> moves;
    if (documentId == 0) return moves;
    {
        Query q = db_.query(QStringLiteral(
            "SELECT m.id, m.unit_id, COALESCE(m.Added, 0), COALESCE(m.PicStatus_before, 0), "
            "COALESCE(m.BranchID_before, 0), m.Link_before, COALESCE(m.BranchID_after, 0), s.product_id, "
            "COALESCE(s.serial, '') FROM Serial_Moves AS m JOIN Serial_Table AS s ON s.id = m.unit_id "
            "WHERE m.DocKind = ? AND m.DocId = ? ORDER BY m.id"));
        q.bindAll({storedKind(kind), documentId});
        while (q.next())
            moves.push_back({q.toInt(0), q.toInt(1), q.toInt(2) != 0, int(q.toInt(3)), q.toInt(4), q.value(5),
                             q.toInt(6), q.toInt(7), q.toText(8)});
    }
    // Units the document moved before moves were recorded: only their link tells.
    Query q = db_.query(QStringLiteral(
        "SELECT s.id, s.product_id, COALESCE(s.serial, ''), COALESCE(s.BranchID, 0), COALESCE(s.PicStatus, 0), "
        "COALESCE(s.Sell_id, 0) + COALESCE(s.ReBuyid, 0) + COALESCE(s.ReSellid, 0) + COALESCE(s.Out_id, 0) "
        "FROM Serial_Table AS s "
        "WHERE s.%1 = ?1 AND NOT EXISTS (SELECT 1 FROM Serial_Moves AS m WHERE m.unit_id = s.id AND m.DocKind = ?2 "
        "AND m.DocId = ?1) ORDER BY s.id").arg(linkColumn(kind)));
    q.bindAll({documentId, storedKind(kind)});
    while (q.next()) {
        Move m;
        m.unitId = q.toInt(0);
        m.productId = q.toInt(1);
        m.serial = q.toText(2);
        m.branchAfter = q.toInt(3);
        m.standsAsLeft = q.toInt(4) == statusAfter(kind) && (kind != SerialDocument::Purchase || q.toInt(5) == 0);
        moves.push_back(std::move(m));
    }
    return moves;
}

std::vector<StoredUnit> SerialUnits::unitsOf(SerialDocument kind, qint64 documentId) {
    std::vector<Move> moves = movesOf(kind, documentId);
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.unitId < b.unitId; });
    std::vector<StoredUnit> out;
    out.reserve(moves.size());
    Query cmp = db_.query(QStringLiteral("SELECT COALESCE(cmp_index, 0) FROM Serial_Table WHERE id = ?"));
    for (const Move& m : moves) {
        int index = 0;
        if (kind == SerialDocument::Purchase) {
            cmp.bindAll({m.unitId});
            if (cmp.next()) index = int(cmp.toInt(0));
        }
        out.push_back({m.productId, m.serial, index});
    }
    return out;
}

bool SerialUnits::held(SerialDocument kind, qint64 documentId, const Unit& unit, const Move& move) {
    const QVariant latest =
        db_.scalar(QStringLiteral("SELECT max(id) FROM Serial_Moves WHERE unit_id = ?"), {unit.id});
    if (unit.status != statusAfter(kind)) return false;
    if (kind != SerialDocument::Purchase && unit.link(kind) != documentId) return false;
    if (move.id > 0)
        return !latest.isNull() && latest.toLongLong() == move.id && (!placesUnits(kind) || unit.branch == move.branchAfter);
    if (!latest.isNull()) return false;
    // A purchase saved before holds its unit while no other document marked it.
    if (kind == SerialDocument::Purchase) return unit.sellId == 0 && unit.reBuyId == 0 && unit.reSellId == 0 && unit.outId == 0;
    return true;
}

QString SerialUnits::holderOf(const Unit& unit) {
    int kind = 0;
    qint64 doc = 0;
    Query q = db_.query(QStringLiteral("SELECT DocKind, DocId FROM Serial_Moves WHERE unit_id = ? ORDER BY id DESC LIMIT 1"));
    q.bindAll({unit.id});
    // The latest move names the holder while the unit stands as that move left it; else its links tell.
    const auto kindOf = [](int stored) {
        switch (stored) {
        case 1: return SerialDocument::Purchase;
        case 2: return SerialDocument::Sale;
        case 3: return SerialDocument::SalesReturn;
        case 4: return SerialDocument::PurchaseReturn;
        default: return SerialDocument::Transfer;
        }
    };
    const bool latestHolds = q.next() && unit.status == statusAfter(kindOf(int(q.toInt(0)))) &&
                             (q.toInt(0) == 1 ? unit.sellId == 0 && unit.reBuyId == 0 && unit.reSellId == 0 && unit.outId == 0
                                              : unit.link(kindOf(int(q.toInt(0)))) == q.toInt(1));
    if (latestHolds) {
        kind = int(q.toInt(0));
        doc = q.toInt(1);
    } else if (unit.status != 0) {
        if (unit.reBuyId) kind = 4, doc = unit.reBuyId;
        else kind = 2, doc = unit.sellId;
    } else if (unit.outId) {
        kind = 5, doc = unit.outId;
    } else if (unit.reSellId) {
        kind = 3, doc = unit.reSellId;
    }
    if (kind == 0 || doc == 0) return QStringLiteral("مستند آخر");
    const KindName k = kindName(kind);
    const QString number =
        db_.scalar(QStringLiteral("SELECT InvNo FROM %1 WHERE id = ?").arg(QLatin1String(k.table)), {doc}).toString();
    return QString::fromUtf8(k.name) + QStringLiteral(" رقم") + quotedSerial(number.isEmpty() ? QString::number(doc) : number);
}

double SerialUnits::uncovered(qint64 productId, qint64 place) {
    const double stock =
        place == 0 ? db_.scalar(QStringLiteral("SELECT COALESCE(Available, 0) FROM Products WHERE id = ?"), {productId}).toDouble()
                   : db_.scalar(QStringLiteral("SELECT COALESCE(sum(Available), 0) FROM SProducts WHERE Product = ? AND "
                                               "BranchID = ?"),
                                {productId, place})
                         .toDouble();
    const double units = db_.scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND "
                                                   "COALESCE(PicStatus, 0) = 0 AND COALESCE(BranchID, 0) = ?"),
                                    {productId, place})
                             .toDouble();
    return stock - units;
}

void SerialUnits::undo(SerialDocument kind, qint64 documentId, const Move& move) {
    Query q = db_.query(QStringLiteral("SELECT %1 FROM Serial_Table WHERE id = ?").arg(kUnitColumns));
    q.bindAll({move.unitId});
    if (!q.next()) return;
    const Unit unit = Unit::read(q);
    if (!held(kind, documentId, unit, move)) throw DocumentRefusal(heldText(unit.serial, holderOf(unit)));
    const QString link = linkColumn(kind);
    if (move.id > 0) {
        if (move.added) {
            db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {unit.id});
        } else {
            Query back = db_.query(
                QStringLiteral("UPDATE Serial_Table SET PicStatus = ?, BranchID = ?, %1 = ? WHERE id = ?").arg(link));
            back.bindAll({move.statusBefore, move.branchBefore, move.linkBefore, unit.id}).exec();
        }
        db_.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE id = ?"), {move.id});
        return;
    }
    // Saved before moves were recorded: back to the state the kind takes its units from.
    switch (kind) {
    case SerialDocument::Purchase:
        db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::Sale:
        if (!unit.received && unit.outId == 0 && unit.reSellId == 0)
            db_.exec(QStringLiteral("DELETE FROM Serial_Table WHERE id = ?"), {unit.id});  // the sale added it
        else
            db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 0, Sell_id = NULL WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::SalesReturn:
        db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 1, ReSellid = NULL WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::PurchaseReturn:
        db_.exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 0, ReBuyid = NULL WHERE id = ?"), {unit.id});
        break;
    case SerialDocument::Transfer: {
        Query route = db_.query(QStringLiteral("SELECT OPT, BranchID FROM OutComp_in WHERE id = ?"));
        route.bindAll({documentId});
        const qint64 source = route.next() && route.toInt(0) != 2 ? route.toInt(1) : 0;
        db_.exec(QStringLiteral("UPDATE Serial_Table SET BranchID = ?, Out_id = NULL WHERE id = ?"), {source, unit.id});
        break;
    }
    case SerialDocument::Quotation: break;
    }
}

void SerialUnits::take(SerialDocument kind, qint64 documentId, const DocumentUnits& where, const NamedUnit& unit,
                       std::vector<std::pair<qint64, qint64>>& uncoveredUsed) {
    Query addMove = db_.query(QStringLiteral(
        "INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, Link_before, "
        "BranchID_after) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const int stored = storedKind(kind);
    if (kind == SerialDocument::Purchase) {
        if (!unit.serial.isEmpty() &&
            !db_.scalar(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ? LIMIT 1"), {unit.serial}).isNull())
            throw DocumentRefusal(registeredText(unit.serial));
        Query add = db_.query(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, "
                                             "BranchID, PicStatus) VALUES (?, ?, ?, ?, ?, 0)"));
        add.bindAll({documentId, unit.cmpIndex, unit.productId, unit.serial.isNull() ? QStringLiteral("") : unit.serial,
                     where.to})
            .exec();
        addMove.bindAll({db_.lastInsertId(), stored, documentId, 1, QVariant(), QVariant(), QVariant(), where.to}).exec();
        return;
    }
    const std::optional<QString> refusal = refusalFor(kind, 0, where, unit);
    const std::optional<Unit> found = findUnit(unit.productId, unit.serial);
    if (!found) {
        // A serial the register does not know stands for stock received before serials were kept.
        if (refusal) throw DocumentRefusal(*refusal);
        const std::pair<qint64, qint64> key{unit.productId, where.from};
        const qint64 used = std::count(uncoveredUsed.begin(), uncoveredUsed.end(), key);
        if (uncovered(unit.productId, where.from) - double(used) < 1 - 1e-9)
            throw DocumentRefusal(uncoveredText(unit.serial));
        uncoveredUsed.push_back(key);
        const bool sale = kind == SerialDocument::Sale;
        Query add = db_.query(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus, %1) "
                                             "VALUES (?, ?, ?, ?, ?)").arg(linkColumn(kind)));
        add.bindAll({unit.productId, unit.serial, sale ? where.from : where.to, sale ? 1 : 0, documentId}).exec();
        addMove.bindAll({db_.lastInsertId(), stored, documentId, 1, QVariant(), QVariant(), QVariant(),
                         sale ? where.from : where.to})
            .exec();
        return;
    }
    if (refusal) throw DocumentRefusal(*refusal);
    const Unit& u = *found;
    const qint64 after = placesUnits(kind) ? where.to : u.branch;
    const QVariant linkBefore = u.link(kind) == 0 ? QVariant() : QVariant(u.link(kind));
    Query mark = db_.query(
        QStringLiteral("UPDATE Serial_Table SET PicStatus = ?, BranchID = ?, %1 = ? WHERE id = ?").arg(linkColumn(kind)));
    mark.bindAll({statusAfter(kind), after, documentId, u.id}).exec();
    addMove.bindAll({u.id, stored, documentId, 0, u.status, u.branch, linkBefore, after}).exec();
}

bool SerialUnits::moved(SerialDocument kind, qint64 documentId, const NamedUnit& unit) {
    for (const Move& m : movesOf(kind, documentId))
        if (m.productId == unit.productId && m.serial.compare(unit.serial, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::optional<QString> SerialUnits::refusalFor(SerialDocument kind, qint64 documentId, const DocumentUnits& where,
                                               const NamedUnit& unit) {
    if (unit.serial.isEmpty()) return std::nullopt;
    if (documentId != 0 && moved(kind, documentId, unit)) return std::nullopt;
    if (kind == SerialDocument::Purchase) {
        if (!db_.scalar(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ? LIMIT 1"), {unit.serial}).isNull())
            return registeredText(unit.serial);
        return std::nullopt;
    }
    const std::optional<Unit> found = findUnit(unit.productId, unit.serial);
    if (kind == SerialDocument::SalesReturn) {
        if (!found || found->status != 1 || found->sellId == 0) return notSoldText(unit.serial);
        // Sold means a sale holds it now, not a return to the supplier.
        Query q = db_.query(QStringLiteral("SELECT DocKind FROM Serial_Moves WHERE unit_id = ? ORDER BY id DESC LIMIT 1"));
        q.bindAll({found->id});
        if (q.next() ? q.toInt(0) != storedKind(SerialDocument::Sale) : found->reBuyId != 0) return notSoldText(unit.serial);
        if (where.customerId != 0) {
            const QVariant buyer =
                db_.scalar(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE id = ?"), {found->sellId});
            if (!buyer.isNull() && buyer.toLongLong() != where.customerId) return notSoldToCustomerText(unit.serial);
        }
        return std::nullopt;
    }
    if (!found) {
        // Known under another product: the same serial never stands for two units.
        if (!db_.scalar(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ? LIMIT 1"), {unit.serial}).isNull())
            return notInStockText(unit.serial);
        if (kind == SerialDocument::PurchaseReturn || kind == SerialDocument::Quotation) return notInStockText(unit.serial);
        return std::nullopt;
    }
    const bool fromPlace = takesFromStock(kind) || kind == SerialDocument::Quotation;
    if (found->status != 0 || (fromPlace && found->branch != where.from)) return notInStockText(unit.serial);
    return std::nullopt;
}

void SerialUnits::write(SerialDocument kind, qint64 documentId, const DocumentUnits& units) {
    {
        QSet<QString> seen;
        for (const NamedUnit& u : units.units) {
            if (u.serial.isEmpty()) continue;
            const QString key = u.serial.toCaseFolded();
            if (seen.contains(key)) throw DocumentRefusal(repeatedText(u.serial));
            seen.insert(key);
        }
    }
    const std::vector<Move> current = movesOf(kind, documentId);
    // Each unit the document names and already moved the same way stays as it is; the rest is undone
    // and taken anew.
    QHash<QPair<qint64, QString>, QList<int>> wantedOf;
    for (int i = 0; i < int(units.units.size()); ++i)
        wantedOf[{units.units[std::size_t(i)].productId, units.units[std::size_t(i)].serial.toCaseFolded()}] << i;
    std::vector<bool> kept(units.units.size(), false);
    std::vector<const Move*> undone;
    Query position = db_.query(QStringLiteral("UPDATE Serial_Table SET cmp_index = ?, serial = ? WHERE id = ?"));
    for (const Move& m : current) {
        auto it = wantedOf.find({m.productId, m.serial.toCaseFolded()});
        // The same way: to the same place, from the same place. A unit of a document saved before moves
        // were recorded tells only where it stands, and only while nothing later moved it.
        const bool sameWay = m.id == 0 ? !m.standsAsLeft || !placesUnits(kind) || m.branchAfter == units.to
                                       : (!placesUnits(kind) || m.branchAfter == units.to) &&
                                             (!takesFromStock(kind) || m.branchBefore == units.from);
        if (it == wantedOf.end() || it->isEmpty() || !sameWay) {
            undone.push_back(&m);
            continue;
        }
        const int w = it->takeFirst();
        kept[std::size_t(w)] = true;
        if (kind == SerialDocument::Purchase) {
            const NamedUnit& u = units.units[std::size_t(w)];
            position.bindAll({u.cmpIndex, u.serial.isNull() ? QStringLiteral("") : u.serial, m.unitId}).exec();
        }
    }
    // Newest first, so a unit a document moved twice goes back step by step.
    std::sort(undone.begin(), undone.end(), [](const Move* a, const Move* b) {
        return a->id == b->id ? a->unitId > b->unitId : a->id > b->id;
    });
    for (const Move* m : undone) undo(kind, documentId, *m);
    std::vector<std::pair<qint64, qint64>> uncoveredUsed;
    for (std::size_t i = 0; i < units.units.size(); ++i) {
        if (kept[i]) continue;
        const NamedUnit& u = units.units[i];
        if (u.serial.isEmpty() && kind != SerialDocument::Purchase) continue;
        take(kind, documentId, units, u, uncoveredUsed);
    }
}

void SerialUnits::closePeriod(Database& db) {
    // Units still in stock stay known, so that they can be sold next period; their links to the
    // emptied documents go (a transfer's link stays, transfers are kept), and so do those documents' moves.
    db.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE DocKind <> ? OR unit_id IN (SELECT id FROM Serial_Table "
                           "WHERE COALESCE(PicStatus, 0) <> 0)"),
            {storedKind(SerialDocument::Transfer)});
    db.exec(QStringLiteral("DELETE FROM Serial_Table WHERE COALESCE(PicStatus, 0) <> 0"));
    db.exec(QStringLiteral("UPDATE Serial_Table SET Comp_in_id = NULL, cmp_index = NULL, Sell_id = NULL, "
                           "ReBuyid = NULL, ReSellid = NULL"));
}

}  // namespace tirvex

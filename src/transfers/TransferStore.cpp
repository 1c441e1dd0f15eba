/*
 * Stores, opens and deletes transfers of stock between branches and the sales hall, and feeds the
 * form its lists of stores, customers and products. A save checks the document, then in one
 * transaction weighs the lines against the source's stock, registers serial units, moves stock and
 * writes the rows. An edit or delete gives back what the stored transfer moved, so both read the
 * stored route and lines before those rows change. A save can also end as a question about stock
 * going below zero, answered by saving again with the agreed products in mayGoBelowZero.
 */
#include "transfers/TransferStore.h"

#include <QLoggingCategory>
#include <map>
#include <set>

#include "core/Amount.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Rights.h"
#include "documents/DocumentStore.h"
#include "documents/LineRules.h"
#include "documents/PickedRows.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"
#include "documents/StockMover.h"
#include "documents/StoredTaking.h"
#include "documents/ValueMarks.h"

Q_LOGGING_CATEGORY(lcTransferStore, "tirvex.transfers.store")

namespace tirvex {

namespace {

// The header's columns after InvNo (and the insert's Company_id), in the order the insert names
// them and the update sets them.
const QString kHeaderColumns = QStringLiteral(
    "OPT, BranchID, ToBranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, Date_of_Payed, PayKind, CheckNo, "
    "Bank, CheckDue, CheckDueNo, TotalSum, Employee_ID");

bool storeExists(Database& db, qint64 id) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM Branches WHERE id = ?"), {id}).isNull();
}

// Gives nothing when the transfer row is gone, which save and remove turn into a refusal.
std::optional<TransferRoute> storedRoute(Database& db, qint64 id) {
    Query q = db.query(QStringLiteral("SELECT OPT, BranchID, ToBranchID FROM OutComp_in WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return TransferRoute::of(int(q.toInt(0)), q.toInt(1), q.toInt(2));
}

}  // namespace

QString TransferStore::numberFor(qint64 registerCount) { return DocumentNumberFor(registerCount); }

// Reads the register without reserving anything. save calls it again inside its transaction and
// adds the OutInvNo row there, so a number shown earlier can differ from the one saved.
QString TransferStore::nextNumber() { return numberFor(RegisterCount(db_, QStringLiteral("OutInvNo"))); }

std::vector<ListEntry> TransferStore::stores() { return NamedRows(db_, QStringLiteral("Branches"), QStringLiteral("Code, id")); }

std::vector<ListEntry> TransferStore::customers() { return NamedRows(db_, QStringLiteral("Customers"), QStringLiteral("id")); }

// A code shared by several stores resolves to the one with the lowest id.
std::optional<qint64> TransferStore::storeOfCode(const QString& code) {
    const QVariant id = db_.scalar(QStringLiteral("SELECT id FROM Branches WHERE Code = ? ORDER BY id LIMIT 1"), {code});
    if (id.isNull()) return std::nullopt;
    return id.toLongLong();
}

QString TransferStore::codeOfStore(qint64 storeId) {
    return db_.scalar(QStringLiteral("SELECT Code FROM Branches WHERE id = ?"), {storeId}).toString();
}

// The hall offers the whole product table by name; a store offers the products it has a shelf row
// for, in the order of those rows. Group 0 means no group filter.
std::vector<ListEntry> TransferStore::productsAt(qint64 source, qint64 groupId) {
    std::vector<ListEntry> list;
    QString sql;
    if (source == kSalesHall)
        sql = groupId ? QStringLiteral("SELECT id, Product FROM Products WHERE Group_id = ?2 ORDER BY Product")
                      : QStringLiteral("SELECT id, Product FROM Products ORDER BY Product");
    else
        sql = groupId ? QStringLiteral("SELECT p.id, p.Product FROM SProducts AS s JOIN Products AS p ON p.id = s.Product "
                                       "WHERE s.BranchID = ?1 AND p.Group_id = ?2 ORDER BY s.id")
                      : QStringLiteral("SELECT p.id, p.Product FROM SProducts AS s JOIN Products AS p ON p.id = s.Product "
                                       "WHERE s.BranchID = ?1 ORDER BY s.id");
    // The numbered marks keep ?2 for the group in both the hall's and the store's statements, so
    // its bind is the same for either; the hall's text has no ?1 to fill.
    Query q = db_.query(sql);
    if (source != kSalesHall) q.bind(1, source);
    if (groupId) q.bind(2, groupId);
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

// Nothing comes back when the store has no shelf row for the product, even if the product exists.
// The selling price is the product's own in both cases, and Available is passed on as stored, null
// included.
std::optional<TransferPick> TransferStore::pick(qint64 source, qint64 productId) {
    Query q = db_.query(source == kSalesHall
                            ? QStringLiteral("SELECT Available, Selling_Value FROM Products WHERE id = ?1")
                            : QStringLiteral("SELECT s.Available, p.Selling_Value FROM SProducts AS s JOIN Products AS p "
                                             "ON p.id = s.Product WHERE s.Product = ?1 AND s.BranchID = ?2"));
    q.bind(1, productId);
    if (source != kSalesHall) q.bind(2, source);
    if (!q.next()) return std::nullopt;
    return TransferPick{q.value(0), q.toDouble(1)};
}

QString TransferStore::deleteQuestion(const QString& number) {
    return DeleteQuestion(QStringLiteral("هل تريد حذف تحويل مخزني رقم "), number);
}

QString TransferStore::deletedMessage(const QString& number) {
    return DeletedMessage(QStringLiteral("تم حذف تحويل مخزني رقم "), number);
}

QString TransferStore::notEnoughText(const QString& product) {
    return QStringLiteral("الكمية المحولة من %1 أكبر مما في المخزن الخارج منه التحويل، قلل الكمية ثم احفظ التحويل")
        .arg(isolated(product));
}

QString TransferStore::beyondSourceQuestion(const QString& product) {
    return QStringLiteral("الكمية المحولة من %1 في الملف أكبر مما في المخزن الخارج منه التحويل، فيصبح رصيده فيه أقل من "
                          "الصفر. هل تريد حفظ التحويل؟")
        .arg(isolated(product));
}

// A missing header does not stop the reading: headerFound stays false while the lines are still
// fetched and ok is set, so a caller has to look at both flags.
TransferOpenResult TransferStore::open(qint64 id) {
    TransferOpenResult r;
    {
        Query q = db_.query(QStringLiteral(
            "SELECT c.InvNo, c.OPT, c.BranchID, c.ToBranchID, b1.id, b2.id, s.id, s.First_Name, s.Last_Name, s.UserName, "
            "c.Date_of_Purchase, c.PayKind, c.Payed, c.CheckNo, c.Bank, c.CheckDue, c.Date_of_Payed, c.TotalSum "
            "FROM OutComp_in AS c LEFT JOIN Branches AS b1 ON b1.id = c.BranchID "
            "LEFT JOIN Branches AS b2 ON b2.id = c.ToBranchID LEFT JOIN Staff AS s ON s.id = c.Employee_ID WHERE c.id = ?"));
        q.bind(1, id);
        if (q.next()) {
            r.headerFound = true;
            r.number = q.toText(0);
            r.opt = int(q.toInt(1));
            r.branchId = q.toInt(2);
            r.toBranchId = q.toInt(3);
            // The joined ids tell whether the branch still exists, while branchId keeps the stored
            // number either way. save writes 0 for the hall's side, so opt has to be considered
            // before a store counts as missing.
            r.branchFound = !q.isNull(4);
            r.toBranchFound = !q.isNull(5);
            r.userLine = AddedByLine(QStringLiteral("تم اضافة التحويل الخارج بواسطة المستخدم : "), q, 6);
            r.date = StoredDateOf(q, 10);
            // A stored value outside 0 and 1 is drawn to the nearer of the two: 5 reads as 1, and
            // -1 as 0.
            r.payKind = int(std::clamp<qint64>(q.toInt(11), 0, 1));
            r.payed = q.toInt(12) == 1;
            r.chequeNo = q.toText(13);
            r.bank = q.toText(14);
            r.chequeDue = StoredDateOf(q, 15);
            r.payedDate = StoredDateOf(q, 16);
            r.total = q.toDouble(17);
        }
    }
    Query q = db_.query(QStringLiteral(
        "SELECT l.Component_id, p.id, p.Product, l.Amount, l.Price, l.Cost, l.TotalSum FROM OutComp_in_data AS l "
        "LEFT JOIN Products AS p ON p.id = l.Component_id WHERE l.Comp_in_id = ? ORDER BY l.rowid"));
    q.bind(1, id);
    while (q.next()) {
        TransferOpenLine l;
        l.productId = q.toInt(0);
        // A line whose product row is gone is still returned, with its id and amounts but
        // productFound false.
        l.productFound = !q.isNull(1);
        l.product = q.toText(2);
        l.amount = q.value(3);
        l.price = q.value(4);
        l.cost = q.value(5);
        l.total = q.value(6);
        r.lines.push_back(std::move(l));
    }
    r.ok = true;
    return r;
}

// Gives one pair per stored line, so a product entered twice comes back twice; save adds them up
// for the weighing.
std::vector<std::pair<qint64, double>> TransferStore::storedLines(qint64 id) {
    Query lines = db_.query(QStringLiteral("SELECT Component_id, Amount FROM OutComp_in_data WHERE Comp_in_id = ? ORDER BY rowid"));
    lines.bind(1, id);
    std::vector<std::pair<qint64, double>> stored;
    while (lines.next()) stored.emplace_back(lines.toInt(0), lines.toDouble(1));
    return stored;
}

TransferStore::Weighing TransferStore::beyondTheSource(const TransferDocument& t, const TransferRoute& route,
                                                       const StoredTaking& storedTaking) {
    // Quantities are summed per product first, because two lines of 3 would each pass on a stock
    // of 5 but not together as 6. For a new transfer with 5 in stock, a file line of 4 and a typed
    // line of 3 make 7, more than is there; the typed 3 alone fits, so the product goes to toAsk.
    // With 6 typed the save is refused, and a refusal wins over questions already gathered.
    Weighing weighing;
    std::map<qint64, double> wanted, typed;
    std::set<qint64> fromFile;
    for (const TransferLine& l : t.lines) {
        wanted[l.productId] += l.quantity;
        if (l.fromFile) fromFile.insert(l.productId);
        else typed[l.productId] += l.quantity;
    }
    // The stock where the lines leave, by the product's key: the hall's row, or the store's row (none is
    // 0), read by set, a statement for up to a few hundred products; the name only for a refusal or a question.
    std::vector<qint64> products;
    products.reserve(wanted.size());
    for (const auto& [product, quantity] : wanted) products.push_back(product);
    std::map<qint64, double> shelves;
    InBatches(products.size(), [&](std::size_t first, std::size_t count) {
        const QString marks = ValueMarks(count);
        // The branch test sits in the join, not in WHERE, so a product without a shelf row in this
        // store still returns a row instead of looking unknown further down.
        Query shelf = db_.query(
            route.source == kSalesHall
                ? QStringLiteral("SELECT p.id, p.Available FROM Products AS p WHERE p.id IN (%1)").arg(marks)
                : QStringLiteral("SELECT p.id, s.Available FROM Products AS p LEFT JOIN SProducts AS s ON s.Product = p.id "
                                 "AND s.BranchID = ?1 WHERE p.id IN (%1)").arg(marks));
        // A plain ? takes the next number after the highest used so far. With three products, a
        // store binds itself at 1 and the products at 2 to 4; the hall binds the products at 1 to
        // 3.
        int at = 1;
        if (route.source != kSalesHall) shelf.bind(at++, route.source);
        for (std::size_t k = 0; k < count; ++k) shelf.bind(at++, products[first + k]);
        while (shelf.next()) shelves.emplace(shelf.toInt(0), shelf.toDouble(1));
    });
    const auto nameOf = [this](qint64 product) {
        return db_.scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"), {product}).toString();
    };
    for (const auto& [product, quantity] : wanted) {
        const auto found = shelves.find(product);
        if (found == shelves.end()) continue;  // an unknown product is refused before the weighing
        if (!storedTaking.exceeds(route.source, product, found->second, 0, quantity)) continue;
        // Another shop moved these lines: the source may go below zero, once the person says so. Lines
        // typed here never take it there.
        if (!fromFile.count(product) || storedTaking.exceeds(route.source, product, found->second, 0, typed[product])) {
            weighing.refusal = notEnoughText(nameOf(product));
            return weighing;
        }
        // A product the person already agreed to is not asked about again when the save is
        // repeated.
        if (!t.mayGoBelowZero.count(product)) weighing.toAsk.push_back({product, nameOf(product)});
    }
    return weighing;
}

// Gives the stored lines' stock back; returns the products whose stock the destination lost, with it.
std::vector<std::pair<qint64, qint64>> TransferStore::undoStored(qint64 id, const TransferRoute& stored,
                                                                 const std::vector<std::pair<qint64, double>>& stored_lines,
                                                                 DocumentUnits* units, bool dropLines) {
    // Works from lines read beforehand, so it does not depend on the rows it may delete. Stock
    // goes back along the stored route, which differs from the one being saved when an edit
    // changes a store or the direction.
    TransferMoves moves(db_);
    std::vector<std::pair<qint64, qint64>> places;
    for (const auto& [product, amount] : stored_lines) {
        moves.giveBack(stored, product, amount);
        places.emplace_back(product, stored.destination);
        if (units) units->tookBefore(product, stored.source, amount);
    }
    // save passes false, since WriteLinesOverStored later writes the new lines over these rows.
    if (dropLines) db_.exec(QStringLiteral("DELETE FROM OutComp_in_data WHERE Comp_in_id = ?"), {id});
    return places;
}

// Checks that need no stock figures come before the transaction; the rest runs inside it. A
// DocumentRefusal thrown in the work reaches FinishSave as the failure, while a plain return
// leaves just the work function, uncommitted, when there is a question to ask.
TransferSaveResult TransferStore::save(const TransferDocument& t) {
    Platform& platform = Platform::instance();
    TransferSaveResult result;
    const TransferHeader& h = t.header;
    if (t.lines.empty()) {
        result.outcome = TransferSaveOutcome::NothingToSave;
        result.id = t.editId;
        return result;
    }
    const std::optional<StoreFailure> failed = RunStoreWork(lcTransferStore(), "transfer save failed:", [&] {
        const TransferRoute route = TransferRoute::of(h.opt, h.branchId, h.toBranchId);
        if (!TransferRoute::isDirection(h.opt)) throw DocumentRefusal(kChooseSourceStoreText);
        // Directions 1 and 3 need a real source store, so the hall in its place is refused like a
        // store that does not exist. Directions 2 and 3 get the same test for the destination.
        if (h.opt != 2 && (route.source == kSalesHall || !storeExists(db_, route.source)))
            throw DocumentRefusal(kChooseSourceStoreText);
        if (h.opt != 1 && (route.destination == kSalesHall || !storeExists(db_, route.destination)))
            throw DocumentRefusal(kChooseDestinationStoreText);
        if (!HasRight(t.staffId, t.isNew() ? QStringLiteral("Check5_1") : QStringLiteral("Check5_2")))
            throw DocumentRefusal(kRefusedText);
        if (!h.total.isValid()) throw DocumentRefusal(AmountOutOfRangeMessage());
        {
            // The comparison after the loop allows 0.01 of slack: with lines summing to 100.00, a
            // total of 99.99 passes and 99.98 is refused.
            Currency linesSum;
            int n = 0;
            for (const TransferLine& l : t.lines) {
                ++n;
                if (!l.price.isValid() || !l.cost.isValid() || !l.total.isValid() || !InCurrencyRange(l.quantity))
                    throw DocumentRefusal(AmountOutOfRangeMessage());
                const LineRules::Fault fault = LineRules::CheckStored(SerialDocument::Transfer, l.quantity, l.price.toDouble(), l.cost.toDouble(), 0,
                                                                      TypedSerialCount(l.serials));
                if (fault != LineRules::Fault::None) throw DocumentRefusal(LineRules::DescribeLine(n, fault));
                linesSum += l.total;
            }
            // The total is the lines' sum with a VAT of 0 or more on top, never less.
            if (h.total + Currency::fromDouble(0.01) < linesSum) throw DocumentRefusal(kTransferTotalText);
        }

        const QString time = platform.now().time().toString(QStringLiteral("HH:mm:ss"));
        // Must stay in the order of kHeaderColumns, because the header update below picks values
        // by position: 13 is TotalSum, 5 is PTime and 14 is Employee_ID. The hall's side is
        // written as store 0 whatever the header carries: the source in direction 2, the
        // destination in direction 1.
        const std::vector<QVariant> columns = {
            h.opt, h.opt == 2 ? qint64(0) : h.branchId, h.opt == 1 ? qint64(0) : h.toBranchId, StoredDate(h.date),
            StoredDayNo(h.date), time, h.payed ? 1 : 0, StoredDate(h.payedDate), h.payKind, h.chequeNo, h.bank,
            StoredDate(h.chequeDue), StoredDayNo(h.chequeDue), h.total.toDouble(), t.staffId};

        // Opened before the stock is read, so the weighing and the moves that rely on it belong to
        // one unit of work.
        Transaction tx(db_);
        RefuseGoneProducts(db_, t.lines,
                           StoodInStored(db_, {QStringLiteral("OutComp_in"), QString(), QStringLiteral("OutComp_in_data"),
                                               QStringLiteral("Comp_in_id")},
                                         t.editId));
        qint64 id = t.editId;
        DocumentUnits units;
        units.from = route.source;
        units.to = route.destination;
        units.storedSerials = t.storedSerials;
        for (const TransferLine& l : t.lines) units.addLine(l.productId, l.quantity, l.serials);
        // A weighing that stops the save, after the register's refusals of named units: a refusal, or
        // the question the form asks (nothing written, the transaction rolled back).
        const auto stopsAt = [&](const Weighing& weighed) {
            if (weighed.refusal) throw DocumentRefusal(*weighed.refusal);
            if (weighed.toAsk.empty()) return false;
            result.beyond = weighed.toAsk;
            return true;
        };
        if (t.isNew()) {
            // Read before anything is written; a refusal that names a unit goes first.
            const Weighing beyond = beyondTheSource(t, route, StoredTaking());
            result.number = nextNumber();
            std::vector<QVariant> values = {result.number, h.customerId};
            values.insert(values.end(), columns.begin(), columns.end());
            id = InsertRow(db_, QStringLiteral("OutComp_in"), QStringLiteral("InvNo, Company_id, ") + kHeaderColumns, values);
            // Shares the transaction with the header, so a rollback takes the register row back
            // and the number is free again.
            db_.exec(QStringLiteral("INSERT INTO OutInvNo (Inv_id, Inv_No, BranchID) VALUES (?, ?, ?)"),
                     {id, result.number, route.source});
            SerialUnits(db_).write(SerialDocument::Transfer, id, units);
            if (stopsAt(beyond)) return;
        } else {
            const std::optional<TransferRoute> stored = storedRoute(db_, id);
            // Rewriting a transfer another window deleted would give its stock back twice.
            if (!stored) throw DocumentRefusal(kTransferGoneText);
            // Read before the give-back and summed per product: stored lines of 2 and 3 become 5
            // taken along the stored route, which the weighing has to take into account.
            const std::vector<std::pair<qint64, double>> took = storedLines(id);
            StoredTaking storedTaking;
            std::map<qint64, double> byProduct;
            for (const auto& [product, amount] : took) byProduct[product] += amount;
            storedTaking.keep(*stored, std::move(byProduct));
            // Weighed on the stock as the stored transfer left it, before its give-back.
            const Weighing beyond = beyondTheSource(t, route, storedTaking);
            // The old quantities go back here and the new lines are applied afterwards: a stored 5
            // edited to 7 on the same route leaves the source 2 lower than before the edit.
            units.givenBack = undoStored(id, *stored, took, &units, false);
            // Before the header changes: a transfer saved before moves were kept is undone from its route.
            SerialUnits(db_).write(SerialDocument::Transfer, id, units);
            if (stopsAt(beyond)) return;
            // An edit keeps its number; InvNo is not among the columns the update sets.
            result.number = db_.scalar(QStringLiteral("SELECT InvNo FROM OutComp_in WHERE id = ?"), {id}).toString();
        }
        // Over the stored lines: a save that changes nothing changes no stored row, who and when included.
        std::vector<std::vector<QVariant>> lines;
        TransferMoves moves(db_);
        for (const TransferLine& l : t.lines) {
            // Same order as the column list passed below, where positions 2, 3 and 4 are price,
            // cost and total.
            lines.push_back({l.productId, l.quantity, l.price.toDouble(), l.cost.toDouble(), l.total.toDouble()});
            moves.apply(route, l.productId, l.quantity);
        }
        const bool linesChanged = WriteLinesOverStored(db_, QStringLiteral("OutComp_in_data"), QStringLiteral("Comp_in_id"), id,
                                                       QStringLiteral("Component_id, Amount, Price, Cost, TotalSum"),
                                                       std::move(lines), {2, 3, 4});
        // A new transfer's header was already written by the insert. linesChanged is passed on
        // because a change in the lines alone also counts as a change of the document, whose time
        // and staff the header holds.
        if (!t.isNew())
            UpdateHeaderOverStored(db_, QStringLiteral("OutComp_in"), kHeaderColumns, columns, id, {13}, {5, 14}, linesChanged);
        tx.commit();
        // Set after the commit, so a commit that throws cannot leave a saved outcome behind.
        result.outcome = t.isNew() ? TransferSaveOutcome::Saved : TransferSaveOutcome::Edited;
        result.id = id;
    });
    // Reached when the work returned early with a question. The number a new transfer drew was
    // rolled back with its rows, so it is cleared rather than reported.
    if (!failed && !result.beyond.empty()) {
        result.outcome = TransferSaveOutcome::BeyondSource;
        result.number.clear();
        return result;
    }
    FinishSave(result, failed, kTransferSavedText, kTransferEditedText);
    return result;
}

TransferDeleteOutcome TransferStore::remove(qint64 id, const QString& number, qint64 staffId) {
    return RemoveDocument<TransferDeleteOutcome>(
        db_, QStringLiteral("Check5_3"), staffId, deleteQuestion(number), deletedMessage(number), lcTransferStore(),
        "deleting transfer failed:", [&] {
            const std::optional<TransferRoute> stored = storedRoute(db_, id);
            if (!stored) throw DocumentRefusal(kTransferGoneText);
            // storedLines runs first, being an argument, so the lines are in hand before
            // undoStored can delete them; the places it returns then go to the serial register.
            // The header row, the source of the route, is deleted last.
            SerialUnits(db_).release(SerialDocument::Transfer, id, undoStored(id, *stored, storedLines(id)));
            db_.exec(QStringLiteral("DELETE FROM OutComp_in WHERE id = ?"), {id});
        });
}

}  // namespace tirvex

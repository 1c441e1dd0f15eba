/*
 * Keeps repair cards in table Maint, keeps a card's incoming cheque in IncomeCheck in step with
 * it, and answers the lookups around a card: linked sales, sold lines, customers, device types and
 * models. One ordered column list serves the read, the insert and the update, so the code that
 * names the columns, lays out the values and reads them back must change together. The insert and
 * the update open a transaction, check the customer before writing and commit last. Replacing the
 * cheque is an optional last step of the update, inside that same transaction.
 */
#include "repairs/RepairStore.h"

#include <QStringList>

#include "database/Database.h"
#include "documents/DocumentStore.h"
#include "documents/PickedRows.h"
#include "repairs/DeviceStore.h"

namespace tirvex {

namespace {

// Money goes into the table as a floating-point number; read() turns it back with
// Currency::fromDouble.
QVariant amount(Currency c) { return c.toDouble(); }

// Every column of a card but id and InvNo, in the order of the table.
QStringList cardColumns() {
    // Position is the contract: cardValues() fills the same slots and read() counts through them.
    // Twenty-six fixed columns come first, then a flag and a text per component, then ten more. A
    // column added in one place alone shifts the ones after it into the wrong fields. ChequeId is
    // not listed, so rewriting a card leaves its cheque link as it was.
    QStringList columns = {QStringLiteral("refno"),        QStringLiteral("CustomerId"),   QStringLiteral("Device"),
                           QStringLiteral("DevModel"),     QStringLiteral("DevStatus"),    QStringLiteral("CardStatus"),
                           QStringLiteral("ReceiveDate"),  QStringLiteral("ReceiveDateno"), QStringLiteral("DelevaryDate"),
                           QStringLiteral("DelevaryDateno"), QStringLiteral("MTime"),      QStringLiteral("Payed"),
                           QStringLiteral("PayKind"),      QStringLiteral("CheckNo"),      QStringLiteral("Bank"),
                           QStringLiteral("CheckDue"),     QStringLiteral("CheckDueNo"),   QStringLiteral("Des"),
                           QStringLiteral("SerialNo"),     QStringLiteral("Problem"),      QStringLiteral("Amount"),
                           QStringLiteral("Pay"),          QStringLiteral("Rem"),          QStringLiteral("Maint"),
                           QStringLiteral("Comment"),      QStringLiteral("DelChk")};
    for (const ComponentColumns& c : componentColumns()) {
        columns << QLatin1String(c.flag) << QLatin1String(c.text);
    }
    columns << QStringLiteral("CHAchk") << QStringLiteral("Batchk") << QStringLiteral("CABLEchk")
            << QStringLiteral("MASAchk") << QStringLiteral("InstallWinchk") << QStringLiteral("InstallWintxt")
            << QStringLiteral("InstallProgchk") << QStringLiteral("InstallProgtxt") << QStringLiteral("WorkORNo")
            << QStringLiteral("EmployeeId");
    return columns;
}

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid.
const QStringList& columns() {
    static const QStringList list = cardColumns();
    return list;
}

// The same columns as the row writers name them.
const QString& columnList() {
    static const QString list = columns().join(QStringLiteral(", "));
    return list;
}

// Value n belongs to column n of cardColumns(). A date takes two slots, its text and its day
// number, both derived from the same date so that the pair agrees.
std::vector<QVariant> cardValues(const RepairCard& c) {
    std::vector<QVariant> v = {c.refno, c.CustomerId, c.Device, c.DevModel, int(c.devStatus), int(c.cardStatus),
                               StoredDateText(c.ReceiveDate), StoredDayNo(c.ReceiveDate), StoredDateText(c.DelevaryDate),
                               StoredDayNo(c.DelevaryDate), c.MTime.toString(QStringLiteral("HH:mm:ss")),
                               c.Payed ? 1 : 0, int(c.payKind), c.CheckNo, c.Bank, StoredDateText(c.CheckDue),
                               StoredDayNo(c.CheckDue), c.Des, c.SerialNo, c.Problem, amount(c.Amount), amount(c.Pay),
                               amount(c.Rem), c.Maint, c.Comment, c.DelChk ? 1 : 0};
    // The parts must be as many as componentColumns() has entries, flag before text: ten parts
    // would give twenty values.
    for (const CardPart& p : c.parts) {
        v.emplace_back(p.checked ? 1 : 0);
        v.emplace_back(p.text);
    }
    for (bool f : {c.CHAchk, c.Batchk, c.CABLEchk, c.MASAchk}) v.emplace_back(f ? 1 : 0);
    v.emplace_back(c.installWin.checked ? 1 : 0);
    v.emplace_back(c.installWin.text);
    v.emplace_back(c.installProg.checked ? 1 : 0);
    v.emplace_back(c.installProg.text);
    v.emplace_back(c.WorkORNo);
    v.emplace_back(c.EmployeeId);
    return v;
}

QString text(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }
// Just 1 counts as set; null, 0 and 2 read as false. cardValues() writes 1 or 0, so a stray 2
// becomes 0 once the card is saved again.
bool flag(const Query& q, int c) { return !q.isNull(c) && q.toInt(c) == 1; }

}  // namespace

// On an empty table the maximum is null, which becomes an empty text and then 0, so the first card
// gets CardNumberAfter(0).
QString RepairStore::nextCardNumber() {
    // The index on InvNo gives the highest number without a scan.
    return CardNumberAfter(db_.scalar(QStringLiteral("SELECT max(InvNo) FROM Maint")).toString().toLongLong());
}

std::optional<RepairCard> RepairStore::read(qint64 id) {
    // InvNo takes column 0 and the shared list follows from column 1, so the counter below has to
    // step through the fields in exactly that order.
    Query q = db_.query(QStringLiteral("SELECT InvNo, ") + columnList() + QStringLiteral(" FROM Maint WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    RepairCard c;
    int i = 0;
    c.InvNo = text(q, i++);
    c.refno = text(q, i++);
    c.CustomerId = q.toInt(i++);
    c.Device = q.toInt(i++);
    c.DevModel = q.toInt(i++);
    c.devStatus = DevStatus(q.toInt(i++));
    c.cardStatus = CardStatus(q.toInt(i++));
    // The counter stands on the date's text column; the step of two then passes both that and the
    // day number beside it.
    c.ReceiveDate = StoredDateOf(q, i);
    i += 2;
    c.DelevaryDate = StoredDateOf(q, i);
    i += 2;
    // Text that does not fit the pattern, an empty one included, gives an invalid time, which
    // cardValues() writes back as empty text.
    c.MTime = QTime::fromString(text(q, i++), QStringLiteral("HH:mm:ss"));
    c.Payed = flag(q, i++);
    c.payKind = RepairPayKind(q.toInt(i++));
    c.CheckNo = text(q, i++);
    c.Bank = text(q, i++);
    c.CheckDue = StoredDateOf(q, i);
    i += 2;
    c.Des = text(q, i++);
    c.SerialNo = text(q, i++);
    c.Problem = text(q, i++);
    c.Amount = Currency::fromDouble(q.toDouble(i++));
    c.Pay = Currency::fromDouble(q.toDouble(i++));
    c.Rem = Currency::fromDouble(q.toDouble(i++));
    c.Maint = text(q, i++);
    c.Comment = text(q, i++);
    c.DelChk = flag(q, i++);
    for (CardPart& p : c.parts) {
        p.checked = flag(q, i++);
        p.text = text(q, i++);
    }
    c.CHAchk = flag(q, i++);
    c.Batchk = flag(q, i++);
    c.CABLEchk = flag(q, i++);
    c.MASAchk = flag(q, i++);
    c.installWin.checked = flag(q, i++);
    c.installWin.text = text(q, i++);
    c.installProg.checked = flag(q, i++);
    c.installProg.text = text(q, i++);
    c.WorkORNo = int(q.toInt(i++));
    c.EmployeeId = q.toInt(i++);
    return c;
}

qint64 RepairStore::insert(const RepairCard& card) {
    Transaction t(db_);
    RefuseGoneParty(db_, PickedParty::Customer, card.CustomerId, card.customerName);
    std::vector<QVariant> values = cardValues(card);
    // InvNo heads the column list in the next statement, so its value must be put in front too;
    // otherwise the values would sit one column off.
    values.insert(values.begin(), card.InvNo);
    const qint64 id = InsertRow(db_, QStringLiteral("Maint"), QStringLiteral("InvNo, ") + columnList(), values);
    t.commit();
    return id;
}

// Missing is returned before the commit when no row has that id, and the cheque is then left alone
// as well. Without replaceCheque the card's own cheque columns still change, but IncomeCheck is
// not touched.
CardUpdate RepairStore::update(qint64 id, const RepairCard& card, bool replaceCheque, const QString& oldChequeNo) {
    Transaction t(db_);
    // The cheque link is fetched here and handed on, because the form's card does not supply it.
    const QVariant linked = db_.scalar(QStringLiteral("SELECT ChequeId FROM Maint WHERE id = ?"), {id});
    RefuseGoneParty(db_, PickedParty::Customer, card.CustomerId, card.customerName,
                    StoodInStored(db_, {QStringLiteral("Maint"), QStringLiteral("CustomerId"), {}, {}}, id));
    if (!UpdateRow(db_, QStringLiteral("Maint"), columnList(), cardValues(card), id)) return CardUpdate::Missing;
    if (replaceCheque) replaceCardCheque(id, card, linked, oldChequeNo);
    t.commit();
    return CardUpdate::Updated;
}

// Ends in one of three ways: a cleared cheque is kept as it is, an open one is rewritten under its
// id, or the old row is deleted and a new one inserted if the card has a number. Each way finishes
// by writing ChequeId, so a cheque first found by its number is found by id from then on. It
// relies on the caller's transaction, since a failure between the delete and the insert would lose
// the cheque.
void RepairStore::replaceCardCheque(qint64 cardId, const RepairCard& card, const QVariant& linked,
                                    const QString& oldChequeNo) {
    // The card's own row: the one it keeps the id of, or, for a card stored before cards kept it,
    // the first repair cheque of the number it was loaded with.
    QVariant own = linked;
    // Cheques that some card already links to are passed over, so two cards with the same cheque
    // number do not share a row. Sorting by Cleared puts open ones first: with row 7 cleared (1)
    // and row 9 open (0), row 9 is taken.
    if (own.isNull() && !oldChequeNo.isEmpty())
        own = db_.scalar(QStringLiteral("SELECT id FROM IncomeCheck WHERE CheckNo = ? AND Description = ? AND "
                                        "NOT EXISTS (SELECT 1 FROM Maint WHERE ChequeId = IncomeCheck.id) "
                                        "ORDER BY Cleared, id LIMIT 1"),
                         {oldChequeNo, kRepairChequeDescription});
    if (!own.isNull()) {
        // This is null when the linked row no longer exists. Both branches below are then skipped,
        // the delete finds nothing, and a fresh row is inserted if the card has a number.
        const QVariant cleared = db_.scalar(QStringLiteral("SELECT Cleared FROM IncomeCheck WHERE id = ?"), {own});
        // A cheque already cleared is the bank's record: neither taken away nor opened again.
        if (!cleared.isNull() && cleared.toLongLong() != 0) {
            db_.exec(QStringLiteral("UPDATE Maint SET ChequeId = ? WHERE id = ?"), {own, cardId});
            return;
        }
        // Its own open cheque is corrected in place and keeps its id.
        if (!cleared.isNull() && !card.CheckNo.trimmed().isEmpty()) {
            // Cleared is not among the columns set, so the cheque stays open.
            db_.exec(QStringLiteral("UPDATE IncomeCheck SET CheckNo = ?, Bank = ?, CheckDue = ?, CheckDueNo = ?, Amount = ?, "
                                    "Description = ? WHERE id = ?"),
                     {card.CheckNo, card.Bank, StoredDateText(card.CheckDue), StoredDayNo(card.CheckDue),
                      amount(card.Amount), kRepairChequeDescription, own});
            db_.exec(QStringLiteral("UPDATE Maint SET ChequeId = ? WHERE id = ?"), {own, cardId});
            return;
        }
        // Reached with an open cheque when the card's number is now blank, spaces counting as
        // blank.
        db_.exec(QStringLiteral("DELETE FROM IncomeCheck WHERE id = ?"), {own});
    }
    // A cheque without a number is no cheque the shop can present.
    QVariant written;
    if (!card.CheckNo.trimmed().isEmpty()) {
        db_.exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Bank, CheckDue, CheckDueNo, Amount, Description) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {card.CheckNo, card.Bank, StoredDateText(card.CheckDue), StoredDayNo(card.CheckDue), amount(card.Amount),
                  kRepairChequeDescription});
        // Must be read straight after the insert, before another statement can change the last id.
        written = db_.lastInsertId();
    }
    // With no cheque inserted the value is still null, which removes the link to the row deleted
    // above.
    db_.exec(QStringLiteral("UPDATE Maint SET ChequeId = ? WHERE id = ?"), {written, cardId});
}

namespace {
// A stored number as plain text: 100 is "100", 250.5 is "250.5".
QString plain(const Query& q, int c) {
    // Fifteen significant digits hide binary rounding: a stored 0.1 + 0.2 shows as 0.3 and not
    // 0.30000000000000004. Values that are not doubles keep their own text form.
    if (q.isNull(c)) return {};
    const QVariant v = q.value(c);
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
}  // namespace

// Grouping by sellid removes repeated links, and the smallest rowid keeps the order of first
// linking: links to sales 8, 5 and 8 again give 8, then 5. The left join keeps a link whose
// invoice is gone; it comes back with exists false and id 0.
std::vector<LinkedSale> RepairStore::linkedSales(qint64 cardId) {
    Query q = db_.query(QStringLiteral(
        "SELECT l.sellid, s.id, s.InvNo, s.Pure_Amount FROM "
        "(SELECT sellid, min(rowid) AS firstLink FROM maint_sales WHERE maintid = ? GROUP BY sellid) AS l "
        "LEFT JOIN Sell_Computer AS s ON s.id = l.sellid ORDER BY l.firstLink"));
    q.bind(1, cardId);
    std::vector<LinkedSale> sales;
    while (q.next()) {
        LinkedSale sale;
        sale.exists = !q.isNull(1);
        if (sale.exists) {
            sale.id = q.toInt(1);
            sale.number = text(q, 2);
            sale.net = plain(q, 3);
        }
        sales.push_back(sale);
    }
    return sales;
}

// Should several invoices share the number, the lowest id wins.
std::optional<qint64> RepairStore::saleByNumber(const QString& number) {
    const QVariant id = db_.scalar(QStringLiteral("SELECT id FROM Sell_Computer WHERE InvNo = ? ORDER BY id LIMIT 1"), {number});
    if (id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// The inner join drops a line whose product row is gone, so the totals returned can add up to less
// than the invoice. The query sets no order for the lines.
std::vector<SoldLine> RepairStore::soldLines(qint64 saleId) {
    Query q = db_.query(QStringLiteral(
        "SELECT p.Product, c.Amount, c.Price, c.TotalSum FROM Components AS c JOIN Products AS p ON p.id = c.Component_id "
        "WHERE c.SellComputer_id = ?"));
    q.bind(1, saleId);
    std::vector<SoldLine> lines;
    while (q.next()) lines.push_back({text(q, 0), plain(q, 1), plain(q, 2), q.toDouble(3)});
    return lines;
}

// Customers of the same name come back as separate rows, so a caller has to tell them apart by id.
std::vector<NamedRow> RepairStore::activeCustomers() {
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name"));
    std::vector<NamedRow> list;
    while (q.next()) list.push_back({q.toInt(0), text(q, 1)});
    return list;
}

namespace {
// Both callers must select id, Name, Address, Mobile and Active in this order, as the fields are
// read by position. Just the first row is used, and a null Active counts as inactive.
std::optional<RepairCustomer> customerFrom(Query& q) {
    if (!q.next()) return std::nullopt;
    return RepairCustomer{q.toInt(0), text(q, 1), text(q, 2), text(q, 3), !q.isNull(4) && q.toInt(4) == 1};
}
}  // namespace

std::optional<RepairCustomer> RepairStore::customer(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT id, Name, Address, Mobile, Active FROM Customers WHERE id = ?"));
    q.bind(1, id);
    return customerFrom(q);
}

std::optional<RepairCustomer> RepairStore::customerByMobile(const QString& mobile) {
    Query q = db_.query(QStringLiteral("SELECT id, Name, Address, Mobile, Active FROM Customers WHERE Mobile = ? LIMIT 1"));
    q.bind(1, mobile);
    return customerFrom(q);
}

std::vector<NamedRow> RepairStore::deviceTypes() { return DeviceStore(db_).types(); }

std::vector<NamedRow> RepairStore::models(qint64 deviceType) { return DeviceStore(db_).models(deviceType); }

}  // namespace tirvex

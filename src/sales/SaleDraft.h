#pragma once

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "documents/WorkingSerials.h"
#include "sales/SaleInvoice.h"

namespace tirvex {

class Database;

// The header boxes of the unsaved invoice, as the user left them: texts as typed, so the restore
// writes them back through the same handlers.
struct SaleDraftHeader {
    qint64 customerId = 0;  // the customer the box shows (0: none)
    QString customerName;   // the box's text: a typed name that matches nobody comes back as typed
    QDate saleDate;         // invalid: left at the day the form opens
    int payKind = 0;
    QString creditDays;
    bool payed = false;
    bool rebatePercent = false;
    QString rebate;
    bool tributePercent = false;
    QString tribute;
    bool servicePercent = false;
    QString service;
    QString paid;
    QString chequeNumber;
    QString bank;
    QDate chequeDue;  // invalid: left at the day the form opens

    bool operator==(const SaleDraftHeader&) const = default;
};

// The whole unsaved invoice: grid rows 1..n as kSaleGridColumns texts, its header and the working
// serial rows of its lines.
struct SaleDraftContent {
    std::vector<QStringList> rows;
    SaleDraftHeader header;
    QList<WorkingSerialRow> serials;
};

// What a restore gives the form: the grid rows and the sums it shows, the header and the serials.
struct SaleDraftRows {
    bool ok = true;
    QString error;
    // Grid rows 1..n as kSaleGridColumns texts: column 0 renumbered 1, 2, 3…, price, total and
    // buying value formatted "#,##0.00", the other cells as they were stored.
    std::vector<QStringList> rows;
    QString total;        // Totallbl: the sum of column 6, formatted
    QString buyingTotal;  // TotalBuyinglbl: the sum of column 7, formatted
    // The highest serial key (column 8) restored: the form's line counter goes on after it,
    // so a line added after the restore never shares a restored line's key.
    int highestSerialKey = 0;
    // Missing for a draft written before drafts kept their header.
    std::optional<SaleDraftHeader> header;
    // In the order written; the row ids are not kept.
    QList<WorkingSerialRow> serials;
};

// Whether two working serial rows keep the same draft row (their list ids are not kept).
bool sameDraftSerial(const WorkingSerialRow& a, const WorkingSerialRow& b);
bool sameDraftSerials(const QList<WorkingSerialRow>& a, const QList<WorkingSerialRow>& b);

// The unsaved-invoice draft: the lines in Comin_Detail_Temp1 (one row per grid line), the header in
// Sell_Draft and the lines' serials in Sell_Draft_Serials, written on every change of a NEW invoice
// and restored when the form opens for a new one. It lives in the database file, so it outlasts the
// form and the program. A draft without lines is no draft: its header and serials go with them.
class SaleDraft {
public:
    explicit SaleDraft(Database& db);

    // Rewrites the lines alone in one transaction (a failure leaves the draft as it was). No rows
    // empties the whole draft. An invoice being edited is never drafted: with `newInvoice` false
    // nothing is written. On failure shows the error and returns false.
    bool save(const std::vector<QStringList>& rows, bool newInvoice = true);
    // Rewrites the whole draft in one transaction; no rows empties it.
    bool save(const SaleDraftContent& content);
    // Writes what differs between `content` and `written`, the draft as this program last wrote it: the
    // lines from the first that changed, the header if it changed, the serials from the first that
    // changed. A draft that no longer holds as many rows as `written` says (emptied by a save or elsewhere)
    // is rewritten whole. One transaction; no rows empties the draft.
    bool update(const SaleDraftContent& written, const SaleDraftContent& content);
    // Rewrites only the header, or only the serials, of a draft that holds lines.
    bool saveHeader(const SaleDraftHeader& header);
    bool saveSerials(const QList<WorkingSerialRow>& serials);
    SaleDraftRows load();
    // The new buttons, the removal of the last line, No to a save question. On failure shows the
    // error, returns false.
    bool empty();
    bool isEmpty();
    // The statements that empty the draft, inside the caller's transaction (the invoice's save).
    static void emptyWithin(Database& db);

private:
    // One transaction that skips the wait for the disk; a failure is shown and leaves all as it was.
    bool write(const std::function<void()>& work);
    void writeRows(const std::vector<QStringList>& rows);
    void writeRowsFrom(const std::vector<QStringList>& rows, size_t first, size_t stored);
    void writeSerialsFrom(const QList<WorkingSerialRow>& serials, qsizetype first, qsizetype stored);
    void writeHeader(const SaleDraftHeader& header);
    void writeSerials(const QList<WorkingSerialRow>& serials);

    Database& db_;
};

// The draft as one form last wrote it, so that each write puts down only what changed; where that is
// unknown (emptied, just loaded, a write failed) the next write is whole.
class WrittenSaleDraft {
public:
    bool write(Database& db, SaleDraftContent content);
    // The header, or the serials, of a draft that holds lines; nothing when they are as written.
    bool writeHeader(Database& db, SaleDraftHeader header);
    bool writeSerials(Database& db, QList<WorkingSerialRow> serials);
    bool empty(Database& db);
    void forget() { written_.reset(); }

private:
    std::optional<SaleDraftContent> written_;
};

}  // namespace tirvex

#pragma once

#include <QDate>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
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
    // A sale read from another shop's file whose figures stand as the sender stated them (no line or
    // box changed since): its VAT and net as shown, so the restore shows and stores them again.
    // Empty: the figures are computed here (a typed sale, an older draft).
    QString carriedVat;
    QString carriedNet;
    bool fromOtherShop = false;  // read from another shop's file: never signed here

    bool operator==(const SaleDraftHeader&) const = default;
};

// The whole unsaved invoice: grid rows 1..n as kSaleGridColumns texts, its header and the working
// serial rows of its lines.
struct SaleDraftContent {
    std::vector<QStringList> rows;
    SaleDraftHeader header;
    QList<WorkingSerialRow> serials;
};

// Where a draft is written: the rows of its lines, its header and its units by line.
struct SaleDraftUnit {
    qint64 rowId = 0;
    WorkingSerialRow row;
};
struct SaleDraftPlaces {
    std::vector<qint64> lines;  // in grid order, which is the order of the row ids
    qint64 header = 0;
    SaleDraftHeader headerWritten;
    std::unordered_map<int, std::vector<SaleDraftUnit>> units;  // by serial key, each line's in order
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
    // By line, in the order written.
    QList<WorkingSerialRow> serials;
    // The products of lines dropped because the product is gone (deleted since), as the draft named them.
    QStringList goneProducts;
    // Where each part stands in the draft's tables (the rows above, the header, the serials), so
    // the next change writes just its rows.
    SaleDraftPlaces places;
};

// What one change of the form touched; the draft writes these and nothing else.
struct SaleDraftChange {
    // Grid rows (1-based) written with their cells: a row one past the lines written is appended,
    // any other rewritten in place.
    std::vector<std::pair<int, QStringList>> lines;
    int removedRow = 0;  // the grid row of a line removed (0: none), as it stood before the removal
    // The header as the boxes now stand: written where it differs from the one written.
    std::optional<SaleDraftHeader> header;
    // The lines, by serial key, whose units changed, with all their units as they now stand.
    std::vector<std::pair<int, QList<WorkingSerialRow>>> units;
    // The ways out of the form: the draft is found as written, else rewritten, where nothing changed too.
    bool check = false;
};

// What the restore tells of the lines it dropped: their products, as the draft named them, are gone.
QString goneDraftProductsText(const QStringList& products);
// What the restore tells of the customer it left unpicked: deleted since, named as the draft kept him.
QString goneDraftCustomerText(const QString& customer);

// Whether two working serial rows keep the same draft row (their list ids are not kept).
bool sameDraftSerial(const WorkingSerialRow& a, const WorkingSerialRow& b);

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
    using Unit = SaleDraftUnit;
    using Places = SaleDraftPlaces;

    // Rewrites the whole draft in one transaction; no rows empties it. `places` (when given) learns
    // where each part went.
    bool save(const SaleDraftContent& content, Places* places = nullptr);
    // Rewrites only the header, or only the serials, of a draft that holds lines.
    bool saveHeader(const SaleDraftHeader& header);
    bool saveSerials(const QList<WorkingSerialRow>& serials);
    // Brings the draft back. A line whose product is gone (deleted since) is dropped from it, its units
    // with it, and named in `goneProducts`.
    SaleDraftRows load();
    // The new buttons, the removal of the last line, No to a save question: on the disk when it returns,
    // so a dropped invoice never comes back. On failure shows the error, returns false.
    bool empty();
    bool isEmpty();
    // The statements that empty the draft, inside the caller's transaction (the invoice's save).
    static void emptyWithin(Database& db);

    // One transaction whose commit skips the wait for the disk (a draft's own writes, which a sync
    // puts on the disk within a second); a failure is shown and leaves all as it was.
    bool write(const std::function<void()>& work, const char* what = "saving the draft failed:");
    // The whole draft, where `places` (when given) learns where each part went.
    void writeWhole(const SaleDraftContent& content, Places* places = nullptr);
    // What `change` touched, over a draft written at `places`.
    void writeChange(const SaleDraftChange& change, Places& places);
    void writeUnitsOfLine(int key, const QList<WorkingSerialRow>& units, Places& places);
    // Over the header row `at` where it stands (one row), else as the one header row; its row id.
    qint64 writeHeader(const SaleDraftHeader& header, qint64 at = 0);
    void writeSerials(const QList<WorkingSerialRow>& serials, Places* places);
    // Whether the tables still hold the draft as written at `places` (not emptied or rewritten by
    // another window or program since): read at the two row ids the tables hand out last.
    bool holds(const Places& places);
    // Makes what the draft's writes left in the log durable; nothing when nothing waits.
    void sync();
    void dropGoneLines(const std::vector<qint64>& lines, const std::vector<std::pair<int, qint64>>& units,
                       bool nothingLeft);

    friend class WrittenSaleDraft;
    Database& db_;
};

// The draft as one form last wrote it, and where: each change writes only the rows it touched, the
// same few statements at 1 line as at 100. Where that is unknown (a write failed) or the draft is no
// longer as written (emptied or rewritten elsewhere), the next change rewrites it whole. What the
// changes write reaches the disk within a second of the first unsynced one, or at once by `sync`.
class WrittenSaleDraft {
public:
    WrittenSaleDraft();
    // Rewrites the whole draft; no rows empties it.
    bool write(Database& db, const SaleDraftContent& content);
    // Writes what `change` touched; where the draft is not as written, `whole()` rewritten instead.
    bool apply(Database& db, const SaleDraftChange& change, const std::function<SaleDraftContent()>& whole);
    bool empty(Database& db);
    // The draft just brought back is the draft as written.
    void restored(const SaleDraftRows& draft);
    void forget() { written_.reset(); }
    // Puts what was written on the disk now (the ways out of the form); else the timer does it.
    void sync(Database& db);
    bool syncPending() const { return unsynced_; }
    // How long a write may wait for the disk.
    static constexpr int kSyncAfterMs = 1000;

private:
    void wroteRelaxed();
    bool settle(bool written, SaleDraft::Places&& places);
    std::optional<SaleDraft::Places> written_;
    QTimer syncTimer_;
    bool unsynced_ = false;  // a write since the last sync
};

}  // namespace tirvex

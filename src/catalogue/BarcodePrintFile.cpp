/*
 * Exports a catalogue list into the separate database file of a label program.
 * WriteBarcodePrintFile checks the administrator right, then whether the catalogue holds a
 * product, and opens the file only past both. writeRows then swaps the old rows for the new ones.
 * Failures thrown as DbError or another std::exception are logged, shown and turned into an
 * outcome, so the caller has only that to look at.
 */
#include "catalogue/BarcodePrintFile.h"

#include <QDir>
#include <QLoggingCategory>

#include "core/Guarded.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "reports/ReportPrint.h"

Q_LOGGING_CATEGORY(lcBarcodeFile, "tirvex.catalogue.barcodefile")

namespace tirvex {

namespace {

bool catalogueIsEmpty(Database& database) {
    return !database.query(QStringLiteral("SELECT 1 FROM Products LIMIT 1")).next();
}

void writeRows(Database& file, const reports::GridText& list, const QString& company) {
    // The outside program reads one self-contained file: no write-ahead log beside it.
    file.keepInOneFile();
    // All or nothing: a failure leaves the rows of the last export.
    Transaction tx(file);
    file.exec(QStringLiteral("DELETE FROM Products"));
    Query insert = file.query(QStringLiteral(
        "INSERT INTO Products (Product, Available, Selling_Value, Barcode, company_name) VALUES (?, ?, ?, ?, ?)"));
    // A list with headings alone skips the loop, and the commit then leaves the table empty.
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& cells = list[r];
        const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
        // Cell 2, the buying value, is passed over: the insert has no column for it.
        insert.bindAll({cell(0), ParseAmount(cell(1)), ParseAmount(cell(3)), cell(4), company});
        insert.exec();
    }
    tx.commit();
}

}  // namespace

QString barcodePrintFilePath() { return QDir(helpFolder()).filePath(QStringLiteral("probar.mdb")); }

BarcodeFileOutcome WriteBarcodePrintFile(const reports::GridText& list) {
    try {
        if (!IsAdmin(session().CurrentStaffId)) {
            showError(kRefusedText, kBarcodeFileRefusalTitle);
            return BarcodeFileOutcome::Refused;
        }
        Database& database = db();
        // The company name comes from the shop's own database, not from the file being filled.
        const QString company = reports::readCompanyHeader(database).company;
        if (catalogueIsEmpty(database)) return BarcodeFileOutcome::NoProducts;

        {
            // The block also ends the busy cursor before the message appears.
            const BusyCursor busy;
            // A connection of its own, closed before the message; opening never creates the file.
            const std::unique_ptr<Database> file = Database::openPlain(barcodePrintFilePath());
            writeRows(*file, list, company);
        }
        showInfo(QStringLiteral("Export data completed successfully"), QStringLiteral("Export data"));
        return BarcodeFileOutcome::Written;
    } catch (const DbError& e) {
        // The SQL goes to the log only; the user sees the message alone.
        qCWarning(lcBarcodeFile) << "barcode print file:" << e.message() << e.sql();
        showError(e.message());
    } catch (const std::exception& e) {
        qCWarning(lcBarcodeFile) << "barcode print file:" << e.what();
        showError(failureDescription(e));
    }
    return BarcodeFileOutcome::Failed;
}

}  // namespace tirvex

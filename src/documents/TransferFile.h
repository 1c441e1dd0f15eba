#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// The document transfer file: one stored sales invoice, purchase or store transfer carried to
// another shop in a copy of the template help/DATA.htm, and read back there by matching the party
// and the products by name. One piece of code serves the three documents; each kind only names
// its tables and columns (TransferKind).

enum class TransferColumnType { Text, Integer, Real, Date };

struct TransferColumn {
    QString name;
    TransferColumnType type = TransferColumnType::Text;
};

struct TransferKind {
    QString documentName;  // for messages: "فاتورة المبيعات"
    QString fileName;      // proposed name of the file: "SaleInv.htm"

    QString headerTable;                  // "Sell_Computer"
    std::vector<TransferColumn> header;   // copied as stored, both ways
    QString timeColumn;                   // set to the time of the export
    QString staffColumn;                  // set to the exporting user

    // The party the header names by id in the shop and by name in the file; empty: none.
    QString partyIdColumn;    // "CustomerId"
    QString partyTable;       // "Customers" (its name column is Name)
    QString partyNameColumn;  // "Customer"
    QString partyWord;        // for messages: "العميل"
    // Adds a party with only its name, in one transaction of its own; its new id.
    std::function<qint64(Database&, const QString&)> addParty;

    QString lineTable;                  // "Components"
    QString lineDocumentColumn;         // "SellComputer_id"
    std::vector<TransferColumn> lines;  // after Component_id, copied as stored

    // How the form's line rules (LineRules) read a line of the kind: Amount is the quantity, Price
    // the unit price and TotalSum the line total in every kind.
    QString discountColumn;      // per unit, off the total: "ReAmount"; empty: none
    QString costColumn;          // an extra charge of the line, never negative: "Cost"; empty: none
    bool costInTotal = false;    // the line total holds the cost (a store transfer's)
    bool vatMayBeOnTop = false;  // the line total may hold the line's VAT on top (a sale's)

    QString registerTable;              // "InvNo": Inv_id, Inv_No and these
    std::vector<TransferColumn> registerExtra;

    QString serialDocumentColumn;  // the Serial_Table column that names the document: "Sell_id"

    // Header columns whose stored value means something else than the file's: the export writes
    // the value its caller gives (the form's), or nothing, never the stored one.
    QStringList headerFromCaller;
};

const TransferKind& SaleTransferKind();
const TransferKind& PurchaseTransferKind();
const TransferKind& StoreTransferKind();
// The three, whose tables together are every document table of the template.
std::vector<const TransferKind*> AllTransferKinds();

enum class TransferOutcome {
    Done,            // exported, or read into the result
    Cancelled,       // the person closed the file dialog; nothing written
    NotAllowed,      // not an administrator; refused before anything else
    UnknownProduct,  // a line's product is not in this shop's catalogue; nothing written
    Failed,          // a damaged, foreign or wrong-key file, or an engine error; nothing written
};

// One row of a document's working serial list.
struct TransferSerialRow {
    int cmpIndex = 0;
    qint64 productId = 0;
    QString component;
    QString serial;
};

// A document read from a file, with the party and products of this shop.
struct ImportedLine {
    qint64 productId = 0;  // this shop's product of that name
    QString product;
    bool service = false;   // this shop's product is a service item (schk 1)
    bool vatOnTop = false;  // this shop's product adds its VAT on top (ExpChk 1)
    QVariantMap values;     // the file's line columns of the kind, as stored
};

struct ImportedDocument {
    QVariantMap header;  // the file's header columns of the kind, as stored
    qint64 partyId = 0;
    QString partyName;
    bool partyAdded = false;
    std::vector<ImportedLine> lines;
    std::vector<std::vector<TransferSerialRow>> serials;  // per line; cmpIndex = line number from 1
};

// The template's path: help/DATA.htm under the program folder.
QString TransferTemplatePath();

// The key of the files that travel: the setting Transfer/Key of help/tirvex.conf, the same in
// every shop that exchanges files; without it, this shop's database key. The template itself
// stays under the database key.
QString TransferFileKey();

// Export: an administrator chooses where the file goes ("Save File"), then the template is
// emptied of every document, filled with the stored document `documentId`, compacted into a fresh
// copy that replaces it, and that copy is written to the chosen place. Shows the messages itself.
// `callerValues` gives the kind's headerFromCaller columns by name.
TransferOutcome ExportTransferFile(const TransferKind& kind, qint64 documentId, const QVariantMap& callerValues = {});
inline TransferOutcome ExportSaleTransferFile(qint64 sellId) { return ExportTransferFile(SaleTransferKind(), sellId); }

// Import: an administrator chooses a file; every row is read and checked, the file must hold
// exactly one document, every product must be found here and every line must obey the form's
// line rules, before the only write: the party, added when no party of that name exists. A file
// that fails is refused whole, with a message that names the line.
// `dialogFilter` is the open dialog's filter, e.g. "htm files (SaleInv.htm)".
TransferOutcome ImportTransferFile(const TransferKind& kind, const QString& dialogFilter, ImportedDocument* out);
// The same for a file already chosen (the dialog's answer); shows the messages itself.
TransferOutcome ReadTransferFile(const TransferKind& kind, const QString& path, ImportedDocument* out);

// The VAT of one line as the entry line of the sales form computes it (price, discount per unit,
// quantity, the shop's VAT rate, the product's mode), as the grid's "addtax" text.
// Kept here until the shared line maths land; the import and its line check call only this.
QString TransferLineVatText(double quantity, double price, double discount, double ratePercent, bool vatOnTop);

// Messages of the transfer file.
inline const QString kTransferUnknownProductText = QStringLiteral("عفواً قم بإستيراد بيانات الأصناف أولاً");
inline const QString kTransferExportDoneText = QStringLiteral("Export data completed successfully");
inline const QString kTransferExportDoneTitle = QStringLiteral("Export data");

}  // namespace tirvex

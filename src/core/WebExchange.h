#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tirvex {

// The five kinds of web exchange file.
enum class ExchangeKind { Products, Groups, Customers, Suppliers, Transfers };

struct ExchangeKindInfo {
    QString suffix;          // file name after the key
    QString root;            // root element
    QString record;          // record element
    QString table;           // table whose rows a record carries (empty for transfers)
    QString emptyMark;       // what stands for an empty value ("0", "none", or nothing allowed)
    bool encodeEmptyMark;    // "none" is encoded like a value, "0" is written bare
    QStringList readElements;  // elements a download takes, in grid column order from 1
    int gridColumns;         // columns of the download grid (column 0: running number)
    QString nameElement;     // element every record of the kind carries (tells products from groups)
};

// True for the five kinds; anything else cast into the enum is refused.
bool isExchangeKind(ExchangeKind kind);
// Throws std::invalid_argument for a kind outside the five.
const ExchangeKindInfo& exchangeKind(ExchangeKind kind);

// What a download and its reader accept at most.
inline constexpr qint64 kExchangeSizeLimit = 32 * 1024 * 1024;
inline constexpr int kExchangeRowLimit = 100000;

// The per-installation key: lower-case hex of SHA-256 over the key secret setting followed by
// the company name, cut to 32 characters. The same company gives the same key at every start.
QString computeWebExchangeKey(const QString& company);
// Reads Setup row 1's company and computes the key (empty when there is no such row).
QString webExchangeKeyFromSetup();

// The file name offered by the save dialog and asked of the service.
QString exchangeFileName(ExchangeKind kind);

// One element of a record: its name and value (a null or empty value takes the kind's mark).
struct ExchangeElement {
    QString name;
    QVariant value;
};
using ExchangeRecord = QList<ExchangeElement>;

// The file's bytes for the given records, in the kind's exact layout. Throws std::runtime_error
// for a transfer value that is empty.
QByteArray buildExchangeFile(ExchangeKind kind, const QList<ExchangeRecord>& records);

// The records of a table kind for the listed ids, read with every column in table order;
// an id whose row is gone is left out.
QList<ExchangeRecord> tableRecords(ExchangeKind kind, const QList<qint64>& ids);

// Export as the forms do it: the save dialog ("Save XML File"), the file written in one pass.
// A cancelled dialog writes nothing. Returns true when a file was written; a failure is shown
// under "Quellora - Dravik".
bool exportExchangeFile(ExchangeKind kind, const std::function<QList<ExchangeRecord>()>& records);

// What a download gave.
struct ExchangeDownload {
    enum class Outcome {
        Listed,      // the body parsed: `rows` holds the records (maybe none)
        Empty,       // the service said "false": empty the grid
        Ignored,     // "HTTP Error", a status other than 200, a network error or a time-out
        ParseError,  // the body is no file of the kind the reader accepts (or too large); `reason` says why
        DecodeError, // a value could not be decoded (`reason` says where); `rows` holds what was listed before it
    };
    Outcome outcome = Outcome::Ignored;
    QString reason;
    QList<QStringList> rows;  // column 0 the running number, then the kind's elements decoded
};

// Decodes an exchange document that was fetched: no DTD and no entities; the kind's root, its
// records and plain text values only (an element inside a value is refused); every value hex;
// at most kExchangeSizeLimit bytes and kExchangeRowLimit records.
ExchangeDownload parseExchangeFile(ExchangeKind kind, const QByteArray& body);

// GET <base address>/toxml/export/upload/<key><suffix>, waiting with a time-out. A body larger
// than kExchangeSizeLimit is aborted as it arrives and reported as a parse error.
ExchangeDownload downloadExchangeFile(ExchangeKind kind);

// The rows of a download as a download grid shows them: a model over the parsed rows, so a large
// download costs its texts and no widget item per cell.
class ExchangeRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ExchangeRowsModel(int columns, QObject* parent = nullptr);
    void setRows(QList<QStringList> rows);
    // Empties every cell; the rows and columns stay.
    void clearCells();
    // The rows, each padded to the model's columns.
    QList<QStringList> rows() const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int columns_;
    QList<QStringList> rows_;
};

// The service's base address (setting Exchange/BaseAddress of the installation).
QString exchangeBaseAddress();

inline const QString kExchangeErrorTitle = QStringLiteral("Quellora - Dravik");
inline const QString kExchangeRetryText = QStringLiteral("هناك خطأ فني ، حاول مرة أخرى مجدداً");

// Shows the two messages of a download whose body did not parse.
void reportExchangeParseError(const QString& reason);

// Downloads the kind's file into the rows of a download grid and says what went wrong, as every
// download panel does. True when the rows are listed and the panel may be shown; rows read
// before a value that cannot be decoded stay in the model, behind a hidden panel.
struct DownloadOptions {
    qsizetype rowLimit = -1;         // rows past it are dropped; -1: no limit of the grid's own
    bool silentDecodeError = false;  // the reason of an undecodable value is not shown
};
bool downloadIntoRows(ExchangeKind kind, ExchangeRowsModel& rows, DownloadOptions options = {});

// Why a downloaded row is not merged, by its number in the download list: it has no name, or one
// of its values is no value for its column, named by the card's Arabic caption.
QString downloadedRowWithoutNameText(int row);
QString downloadedValueRefusedText(int row, const QString& value, const QString& caption);

// What the merge of a download into a master table gave.
struct ExchangeMergeResult {
    bool ok = false;
    int inserted = 0;
    int updated = 0;
    QString error;  // why nothing was written
};

}  // namespace tirvex

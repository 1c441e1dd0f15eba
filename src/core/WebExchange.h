#pragma once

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
};

const ExchangeKindInfo& exchangeKind(ExchangeKind kind);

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
        ParseError,  // the body is no XML the reader accepts; `reason` says why
        DecodeError, // a value could not be decoded; `rows` holds what was listed before it
    };
    Outcome outcome = Outcome::Ignored;
    QString reason;
    QList<QStringList> rows;  // column 0 the running number, then the kind's elements decoded
};

// Decodes an exchange document that was fetched (no DTD, no entities, element names as given).
ExchangeDownload parseExchangeFile(ExchangeKind kind, const QByteArray& body);

// GET <base address>/toxml/export/upload/<key><suffix>, waiting with a time-out and a size limit.
ExchangeDownload downloadExchangeFile(ExchangeKind kind);

// The service's base address (setting Exchange/BaseAddress of the installation).
QString exchangeBaseAddress();

inline const QString kExchangeErrorTitle = QStringLiteral("Quellora - Dravik");
inline const QString kExchangeRetryText = QStringLiteral("هناك خطأ فني ، حاول مرة أخرى مجدداً");

// Shows the two messages of a download whose body did not parse.
void reportExchangeParseError(const QString& reason);

}  // namespace tirvex

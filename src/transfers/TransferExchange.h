#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/WebExchange.h"

namespace tirvex {

class Database;

// Columns of a downloaded transfer row: 0 the running number, then the file's elements.
namespace ExchangeCol {
enum : int { No, Id, Product, Amount, Price, Cost, Total, UnitCost, Serial, StoreOp, StoreFrom, StoreTo, StoreDate };
}

// "storedate" travels as yyyy/MM/dd whatever the locale; a reader takes that or ISO.
QString exchangeDateText(const QDate& date);
QDate readExchangeDate(const QString& text);

// The header every component of a downloaded transfer repeats, with the local stores it names.
struct TransferDownloadHeader {
    int opt = 0;
    qint64 from = 0;  // the local store of "storefrom" (directions 1 and 3)
    qint64 to = 0;    // the local store of "storeto" (directions 2 and 3)
    QDate date;
};

struct TransferDownloadCheck {
    std::optional<QString> refusal;  // why the whole download is refused
    TransferDownloadHeader header;
};

// Checks a download whole before the form changes: a direction 1 to 3, one header in every
// component, stores and products known here, a readable date, quantities above 0 and amounts the
// currency holds, and no more lines than a transfer takes.
TransferDownloadCheck checkTransferDownload(Database& db, const QList<QStringList>& rows);

// One exchange record per grid line (cells 1 to 8) with the header the form shows.
ExchangeRecord transferExchangeRecord(const QStringList& gridLine, int opt, const QString& from, const QString& to,
                                      const QDate& date);

}  // namespace tirvex

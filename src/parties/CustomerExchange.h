#pragma once

#include <QList>
#include <QStringList>

#include "core/WebExchange.h"

namespace tirvex {

// The customers' share of the web exchange: export of the listed customers and the merge of a
// downloaded file into Customers by name.

// Writes the listed customers (ids in list order; a deleted one is left out) through the save
// dialog; nothing when it is cancelled.
bool exportListedCustomers(const QList<qint64>& ids);

// Rows as the download grid holds them (column 0 the running number, 1 the sender's id, 2..16
// Name to RSD). Needs the customers right CheckCust; "none" reads back as empty; every row is
// checked before the first write, and all rows are written in one transaction or none. The first
// customer of the same name (the database's equality on Name) is overwritten, else one is added;
// the sender's id is not used.
ExchangeMergeResult mergeDownloadedCustomers(const QList<QStringList>& rows);

}  // namespace tirvex

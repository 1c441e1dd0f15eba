#pragma once

#include <QList>
#include <QStringList>

#include "core/WebExchange.h"

namespace tirvex {

// The catalogue exchange of the product form: export of the listed products and the merge of
// a downloaded catalogue into Products by name.

// Writes the listed products through the save dialog (nothing when cancelled).
bool exportListedProducts(const QList<qint64>& ids);

// Rows as the download grid holds them (column 0 the running number, 1 the sender's id,
// 2.. the product columns). Every row is checked before the first write; the rights to add
// (Check5_1) and change (Check5_2) products are asked for what the merge will do; all rows are
// written in one transaction or none. The first product of the same name (any letter case) is
// updated, else one is added. LastSold is written only when its cell is not empty.
ExchangeMergeResult mergeDownloadedProducts(const QList<QStringList>& rows);

}  // namespace tirvex

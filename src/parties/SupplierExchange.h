#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/WebExchange.h"

namespace tirvex {

// The supplier exchange of the supplier window: the merge of a downloaded supplier list into
// Company by name.
// Rows as the download grid holds them: column 0 the running number, 1 the sender's id (never
// used), 2 to 17 Code … RSD. Every row is checked before the first write: a name is required,
// MD and RSD are numbers, and "none" (the file's mark of an empty value) in them reads as empty.
// The first supplier of the same name is rewritten, else one is added; all rows are written in
// one transaction or none.
ExchangeMergeResult mergeDownloadedSuppliers(const QList<QStringList>& rows);

}  // namespace tirvex

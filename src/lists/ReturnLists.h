#pragma once

// What the return lists show of the returns found: the one-row-per-return layout, the item-lines
// layout, and the totals under them.

#include <QList>
#include <QStringList>
#include <vector>

#include "core/Currency.h"
#include "documents/DocumentList.h"
#include "lists/ReturnListStore.h"

namespace tirvex {

namespace ReturnSummaryCol {
enum { InvNo, Employee, Date, Party, Pay, Total, Count };
}
namespace ReturnLinesCol {
enum { InvNo, Employee, Product, Date, Party, Pay, Total, Count };
}

QStringList ReturnSummaryHeaders(ReturnParty party);
QList<int> ReturnSummaryWidths();
QStringList ReturnLinesHeaders(ReturnParty party);
QList<int> ReturnLinesWidths();

// "نقدي" for 0, "آجل" for 1, empty for any other value.
QString ReturnPayWord(std::optional<qint64> payKind);

// One row per return; `total` gets the sum of the total cells as shown.
ListedRows ReturnSummaryRows(const std::vector<ListedReturn>& returns, Currency* total = nullptr);
// One row per item line, each return's lines banded from white; `total` counts each return once.
ListedRows ReturnLinesRows(const std::vector<ListedReturn>& lines, Currency* total = nullptr);

}  // namespace tirvex

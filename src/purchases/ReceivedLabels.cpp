/*
 * Turns received purchase lines into label print jobs. A first pass works out and checks every
 * count, a second reads each product and repeats its job once per unit, and LabelJobsArgument then
 * packs the jobs into the form the print command takes.
 */
#include "purchases/ReceivedLabels.h"

#include <cmath>

#include "core/Amount.h"
#include "database/Database.h"

namespace tirvex {

namespace {

constexpr double kMostLabels = 32767;

}  // namespace

std::optional<std::vector<LabelJob>> ReceivedGoodsLabels(Database& db, const std::vector<LabelLine>& lines,
                                                         QString* refusal) {
    // Every count first: a line the designer cannot take stops the run before its first label.
    std::vector<long> counts;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The default rounding mode takes a half to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        const double n = std::nearbyint(ParseAmount(lines[i].quantity));
        // Tested after rounding: 32767.4 becomes 32767 and passes, 32768 is refused. The message
        // counts lines from 1.
        if (n > kMostLabels) {
            if (refusal)
                *refusal = QStringLiteral("لا يمكن طباعة أكثر من 32767 ملصقاً للسطر %1، قسّم الكمية على أكثر من سطر")
                               .arg(i + 1);
            return std::nullopt;
        }
        // A zero or negative quantity still stores a 0, because the second pass finds a line's
        // count by the same index.
        counts.push_back(n > 0 ? long(n) : 0);
    }
    std::vector<LabelJob> jobs;
    Query q = db.query(QStringLiteral("SELECT Product, Selling_Value, BarCode FROM Products WHERE id = ?"));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (counts[i] == 0) continue;
        q.bind(1, lines[i].productId);
        if (!q.next()) continue;
        LabelJob job;
        job.barcode = q.isNull(2) ? QString() : q.toText(2);
        // The title is the product's name, a space and its selling price; a null price is written
        // as 0.
        job.title = (q.isNull(0) ? QString() : q.toText(0)) + u' ' +
                    FormatAmount(q.isNull(1) ? 0.0 : q.toDouble(1));
        // A quantity of 3 adds three equal jobs in a row, which keeps the labels in grid order.
        for (long k = 0; k < counts[i]; ++k) jobs.push_back(job);
    }
    return jobs;
}

QVariant LabelJobsArgument(const std::vector<LabelJob>& jobs) {
    QVariantList list;
    for (const LabelJob& j : jobs)
        list.push_back(QVariantMap{{QStringLiteral("Text1"), j.barcode},
                                   {QStringLiteral("Text9"), j.title},
                                   {QStringLiteral("FontName"), j.fontName},
                                   {QStringLiteral("FontSize"), j.fontSize}});
    return list;
}

}  // namespace tirvex

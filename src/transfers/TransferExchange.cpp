/*
 * Turns a transfer into exchange records and checks a downloaded one before it is taken in.
 * transferExchangeRecord writes eight grid cells, then the direction, the two stores and the date.
 * checkTransferDownload reads rows in that same column order: it takes the header from the first
 * row, holds later rows to it, and tests product, figures and line rules row by row. The check
 * reads the database but writes nothing, and it stops at the first refusal.
 */
#include "transfers/TransferExchange.h"

#include <QRegularExpression>

#include "core/Amount.h"
#include "database/Database.h"
#include "core/DownloadCells.h"
#include "documents/LineRules.h"
#include "documents/WorkingSerials.h"

namespace tirvex {

QString exchangeDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

// The slash form must match the whole trimmed text; otherwise the first ten characters are tried
// as ISO, so 2024-03-05T10:20:00 still reads as 5 March 2024. When both fail the result is an
// invalid date, which the caller has to test.
QDate readExchangeDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

namespace {

// A figure as the exchange writes it: digits with an optional sign, decimal point and thousands
// commas (Arabic-Indic digits too), nothing after it; "12abc" is no figure.
bool plainFigure(const QString& text) {
    // Nothing given reads as 0, as the form reads an empty box.
    if (text.trimmed().isEmpty()) return true;
    static const QRegularExpression digit(QStringLiteral("[0-9\u0660-\u0669\u06F0-\u06F9]"));
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+]?[0-9\u0660-\u0669\u06F0-\u06F9,\u066C]*"
                                                          "([.\u066B][0-9\u0660-\u0669\u06F0-\u06F9]*)?\\s*$"));
    // The pattern alone would let a lone sign, point or comma through, since its digits are
    // optional; the second test asks for at least one digit.
    return figure.match(text).hasMatch() && text.contains(digit);
}

// When several stores share the name, the lowest Code wins and then the lowest id, so the choice
// is a fixed one.
std::optional<qint64> storeNamed(Database& db, const QString& name) {
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM Branches WHERE Name = ? ORDER BY Code, id LIMIT 1"), {name});
    if (id.isNull()) return std::nullopt;
    return id.toLongLong();
}

}  // namespace

// An empty list is not refused: the loop does not run, and the header keeps opt 0, stores 0 and an
// invalid date.
TransferDownloadCheck checkTransferDownload(Database& db, const QList<QStringList>& rows) {
    TransferDownloadCheck c;
    const auto refuse = [&](const QString& why) {
        c.refusal = why;
        return c;
    };
    if (rows.size() > WorkingSerials::kMaxCmpIndex)
        return refuse(QStringLiteral("الملف يحمل %1 سطراً، وهذا أكثر مما يسع التحويل").arg(rows.size()));
    Query product = db.query(QStringLiteral("SELECT 1 FROM Products WHERE Product = ? LIMIT 1"));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        const int record = i + 1;
        // Compared as raw text: a later row giving the same day as 2024-03-05 instead of
        // 2024/03/05 counts as a different header.
        const QStringList header = r.mid(ExchangeCol::StoreOp, 4);
        if (i == 0) {
            // The direction is one of the form's three options, written plain: "+1" or "1e0" is none.
            c.header.opt = int(downloadedWholeNumber(r.value(ExchangeCol::StoreOp), 3).value_or(0));
            if (c.header.opt < 1)
                return refuse(QStringLiteral("اتجاه التحويل «%1» غير معروف").arg(r.value(ExchangeCol::StoreOp)));
            // Direction 2 has no source store, so the text in that column is not looked up and
            // from stays 0; direction 1 treats the destination the same way below.
            if (c.header.opt != 2) {
                const auto from = storeNamed(db, r.value(ExchangeCol::StoreFrom));
                if (!from) return refuse(QStringLiteral("المخزن «%1» غير مسجل هنا، سجّله أولاً").arg(r.value(ExchangeCol::StoreFrom)));
                c.header.from = *from;
            }
            if (c.header.opt != 1) {
                const auto to = storeNamed(db, r.value(ExchangeCol::StoreTo));
                if (!to) return refuse(QStringLiteral("المخزن «%1» غير مسجل هنا، سجّله أولاً").arg(r.value(ExchangeCol::StoreTo)));
                c.header.to = *to;
            }
            c.header.date = readExchangeDate(r.value(ExchangeCol::StoreDate));
            if (!c.header.date.isValid())
                return refuse(QStringLiteral("تاريخ التحويل «%1» غير مقروء").arg(r.value(ExchangeCol::StoreDate)));
        } else if (header != rows[0].mid(ExchangeCol::StoreOp, 4)) {
            return refuse(QStringLiteral("السطر %1 يحمل اتجاهاً أو مخازن أو تاريخاً غير ما في السطر الأول").arg(record));
        }
        product.bind(1, r.value(ExchangeCol::Product));
        if (!product.next())
            return refuse(QStringLiteral("الصنف «%1» في السطر %2 غير مسجل هنا، استورد بيانات الأصناف أولاً")
                              .arg(r.value(ExchangeCol::Product))
                              .arg(record));
        for (int col : {int(ExchangeCol::Amount), int(ExchangeCol::Price), int(ExchangeCol::Cost), int(ExchangeCol::Total)})
            if (!plainFigure(r.value(col)) || !ParseCurrencyAmount(r.value(col)))
                return refuse(AmountOutOfRangeMessage() + QStringLiteral(" (السطر %1)").arg(record));
        // Written as a negated comparison, so a NaN would be refused along with 0 and negative
        // quantities.
        if (!(ParseAmount(r.value(ExchangeCol::Amount)) > 0))
            return refuse(QStringLiteral("الكمية في السطر %1 يجب أن تكون أكبر من صفر").arg(record));
        // The rules the transfer file's import applies to each of its lines.
        LineRules::Line line;
        line.quantity = ParseAmount(r.value(ExchangeCol::Amount));
        line.price = ParseAmount(r.value(ExchangeCol::Price));
        line.cost = ParseAmount(r.value(ExchangeCol::Cost));
        line.carriesSerials = !r.value(ExchangeCol::Serial).trimmed().isEmpty();
        line.partNamesItsUnit = WorkingSerials::partNamesItsUnit(SerialDocument::Transfer);
        const LineRules::Fault fault = LineRules::Check(line);
        if (fault != LineRules::Fault::None)
            return refuse(QStringLiteral("السطر %1: ").arg(record) + LineRules::Describe(fault));
    }
    return c;
}

ExchangeRecord transferExchangeRecord(const QStringList& gridLine, int opt, const QString& from, const QString& to,
                                      const QDate& date) {
    // The order matters: names[i] takes cell i + 1, so cell 3 goes out as amount, and cell 0, the
    // running number, is left out. The four header fields follow in the order of columns 9 to 12
    // of ExchangeCol. A short grid line gives empty texts.
    const QStringList names = {"id", "product", "amount", "price", "cost", "total", "unitcost", "serial"};
    ExchangeRecord record;
    for (int i = 0; i < names.size(); ++i) record.append({names[i], gridLine.value(i + 1)});
    record.append({QStringLiteral("storeop"), QString::number(opt)});
    record.append({QStringLiteral("storefrom"), from});
    record.append({QStringLiteral("storeto"), to});
    record.append({QStringLiteral("storedate"), exchangeDateText(date)});
    return record;
}

}  // namespace tirvex

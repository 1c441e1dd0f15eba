#include "database/TableCopy.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <vector>

#include "database/Database.h"
#include "database/FailureTexts.h"

namespace tirvex {

namespace {

// The number columns of `table` on a server target (lower case); on a file every value fits.
QSet<QString> numberColumnsOn(Database& target, const QString& table) {
    QSet<QString> columns;
    if (!target.onServer()) return columns;
    Query q = target.query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                          "AND table_name = lower(?) AND data_type IN ('bigint', 'integer', 'smallint', 'double precision')"));
    q.bind(1, table);
    while (q.next()) columns.insert(q.toText(0));
    return columns;
}

// Whether a text is a number as the server reads one into a number column.
bool readsAsNumber(const QString& text, bool whole) {
    bool ok = false;
    if (whole) text.trimmed().toLongLong(&ok);
    else text.trimmed().toDouble(&ok);
    return ok;
}

void cancelled() {
    throw DbError(QStringLiteral("أُلغي النسخ، ولم يُكتب منه شيء"), QString(), 0, QStringLiteral("the copy was cancelled"));
}

}  // namespace

void copyTables(Database& source, Database& target, const std::function<bool()>& keepGoing,
                const std::function<void(int done, int total)>& progress) {
    const QStringList tables = source.tableNames();
    struct Table {
        QString name;
        QStringList columns;
        QSet<int> numbers;  // the columns summed to check the copy
    };
    std::vector<Table> read;
    // First every value is checked, so that a value the target cannot hold stops the copy before a row is written.
    for (const QString& name : tables) {
        if (keepGoing && !keepGoing()) cancelled();
        Table t{name, {}, {}};
        const QSet<QString> numberColumns = numberColumnsOn(target, name);
        Query q = source.query(QStringLiteral("SELECT * FROM %1").arg(name));
        bool any = q.next();
        for (int c = 0; c < q.columnCount(); ++c) t.columns << q.columnName(c);
        int row = 0;
        for (; any; any = q.next()) {
            ++row;
            for (int c = 0; c < t.columns.size(); ++c) {
                const Query::Cell cell = q.cell(c);
                const auto kind = cell.kind();
                if (kind == Query::Cell::Kind::Integer || kind == Query::Cell::Kind::Real) t.numbers.insert(c);
                if (numberColumns.contains(t.columns[c].toLower()) &&
                    (kind == Query::Cell::Kind::Blob ||
                     (kind == Query::Cell::Kind::Text && !readsAsNumber(q.toText(c), false)))) {
                    int idColumn = -1;
                    for (int i = 0; i < t.columns.size(); ++i)
                        if (t.columns[i].compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) idColumn = i;
                    const QString rowName = idColumn >= 0 ? QString::number(q.toInt(idColumn)) : QString::number(row);
                    throw DbError(QStringLiteral("لا يُنسخ المتجر: في الجدول %1 الصف %2 يحمل في العمود %3 قيمة ليست رقمًا، "
                                                 "ولا يحملها الخادم؛ صحّحها ثم أعد النسخ")
                                      .arg(isolated(name), isolated(rowName), isolated(t.columns[c])),
                                  QString(), 0, QStringLiteral("%1 row %2 column %3 holds no number").arg(name, rowName, t.columns[c]));
                }
            }
        }
        read.push_back(std::move(t));
    }

    Transaction tx(target);
    int done = 0;
    for (const Table& t : read) {
        if (keepGoing && !keepGoing()) cancelled();
        if (!t.columns.isEmpty()) {
            QStringList marks;
            for (qsizetype i = 0; i < t.columns.size(); ++i) marks << QStringLiteral("?");
            // Names from the source's own schema, never outside input; every value is bound.
            QStringList quoted;
            for (const QString& column : t.columns) quoted << u'"' + column + u'"';
            Query insert = target.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(t.name, quoted.join(u','), marks.join(u',')));
            Query rows = source.query(QStringLiteral("SELECT * FROM %1").arg(t.name));
            std::vector<QVariant> values(size_t(t.columns.size()));
            while (rows.next()) {
                for (int c = 0; c < t.columns.size(); ++c) values[size_t(c)] = rows.value(c);
                insert.bindAll(values);
                insert.exec();
            }
        }
        if (progress) progress(++done, int(read.size()));
    }
    target.resumeIds();

    // The copy is checked by each table's row count and the sum of each of its number columns.
    for (const Table& t : read) {
        const QString count = QStringLiteral("SELECT count(*) FROM %1").arg(t.name);
        const qint64 rows = source.scalar(count).toLongLong();
        if (rows != target.scalar(count).toLongLong())
            throw DbError(kDatabaseFailedText, count, 0, QStringLiteral("the copy of %1 holds another count of rows").arg(t.name));
        for (const int c : t.numbers) {
            const QString sum = QStringLiteral("SELECT sum(\"%1\") FROM %2").arg(t.columns[c], t.name);
            const double a = source.scalar(sum).toDouble();
            const double b = target.scalar(sum).toDouble();
            // To the ten-thousandth, the fixed point the program sums money in.
            if (std::llround(a * 10000.0) != std::llround(b * 10000.0))
                throw DbError(kDatabaseFailedText, sum, 0,
                              QStringLiteral("the copy of %1.%2 sums %3, the source %4").arg(t.name, t.columns[c]).arg(b).arg(a));
        }
    }
    tx.commit();
}

}  // namespace tirvex

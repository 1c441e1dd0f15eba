#include "documents/DocumentStore.h"

#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "documents/DocumentList.h"

namespace tirvex {

QDate StoredDateOf(const Query& q, int column) { return QDate::fromString(q.toText(column).left(10), Qt::ISODate); }

QString DocumentNumberFor(qint64 registerCount) {
    return (QStringLiteral("0000000") + QString::number(registerCount + 1)).right(7);
}

qint64 RegisterCount(Database& db, const QString& registerTable) {
    return db.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(registerTable)).toLongLong();
}

std::vector<ListEntry> NamedRows(Database& db, const QString& table, const QString& orderBy) {
    std::vector<ListEntry> list;
    Query q = db.query(QStringLiteral("SELECT id, Name FROM %1 ORDER BY %2").arg(table, orderBy));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

QString AddedByLine(const QString& prefix, const Query& q, int first) {
    if (q.isNull(first)) return QString();
    return prefix + q.toText(first + 1) + u' ' + q.toText(first + 2) + QStringLiteral(" - ") + q.toText(first + 3);
}

QString DeleteQuestion(const QString& prefix, const QString& number) {
    return prefix + QStringLiteral(" ' ") + number + QStringLiteral(" ' ؟");
}

QString DeletedMessage(const QString& prefix, const QString& number) {
    return prefix + QStringLiteral(" ' ") + number + QStringLiteral(" ' ");
}

qint64 InsertRow(Database& db, const QString& table, const QString& columns, const std::vector<QVariant>& values) {
    QString marks = QStringLiteral("?");
    for (std::size_t i = 1; i < values.size(); ++i) marks += QStringLiteral(", ?");
    Query q = db.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks));
    q.bindAll(values);
    q.exec();
    return db.lastInsertId();
}

bool UpdateRow(Database& db, const QString& table, const QString& columns, const std::vector<QVariant>& values,
               qint64 id) {
    QString sets = columns;
    sets.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
    Query q = db.query(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, sets));
    for (std::size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
    q.bind(int(values.size()) + 1, id);
    q.exec();
    return db.changes() > 0;
}

SnapshotLine StoredLine(qint64 productId, const QString& product, double amount, double price, double sum, double cost,
                        double buyingSum) {
    SnapshotLine s;
    s.productId = productId;
    s.product = product;
    s.amount = amount;
    s.price = price;
    s.sum = sum;
    s.cost = cost;
    s.buyingSum = buyingSum;
    return s;
}

std::optional<StoreFailure> RunStoreWork(const QLoggingCategory& category, const char* what,
                                         const std::function<void()>& work) {
    try {
        work();
        return std::nullopt;
    } catch (const DocumentRefusal& e) {
        return StoreFailure{true, e.message()};
    } catch (const std::exception& e) {
        qCWarning(category).noquote() << what << failureForLog(e);
        return StoreFailure{false, failureDescription(e)};
    }
}

std::optional<QString> ReadDocument(const QLoggingCategory& category, const char* what,
                                    const std::function<void()>& read) {
    try {
        read();
        return std::nullopt;
    } catch (const DbError& e) {
        qCWarning(category).noquote() << what << failureForLog(e);
        const QString shown = failureDescription(e);
        Platform::instance().message(shown, kDefaultTitle, MsgIcon::Critical);
        return shown;
    }
}

void ShowSaveMessage(bool stored, bool isNew, const QString& error, const QString& savedText, const QString& editedText) {
    if (!stored)
        Platform::instance().message(error, kDefaultTitle, MsgIcon::Critical);
    else
        Platform::instance().message(isNew ? savedText : editedText, kDefaultTitle, MsgIcon::Information);
}

RemoveStep RunRemove(Database& db, const QString& right, qint64 staffId, const QString& question,
                     const QString& deletedMessage, const QLoggingCategory& category, const char* what,
                     const std::function<void()>& work) {
    Platform& platform = Platform::instance();
    bool asked = true;
    const std::optional<StoreFailure> failed = RunStoreWork(category, what, [&] {
        if (!HasRight(staffId, right)) throw DocumentRefusal(kRefusedText);
        if (!platform.ask(question)) {
            asked = false;
            return;
        }
        Transaction tx(db);
        work();
        tx.commit();
    });
    if (!asked) return RemoveStep::Cancelled;
    if (failed) {
        platform.message(failed->message, kDefaultTitle, MsgIcon::Critical);
        return failed->refused ? RemoveStep::Refused : RemoveStep::Failed;
    }
    platform.message(deletedMessage, kDefaultTitle, MsgIcon::Information);
    return RemoveStep::Deleted;
}

}  // namespace tirvex

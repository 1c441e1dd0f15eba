#include "documents/TransferFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/LineMaths.h"
#include "documents/LineRules.h"
#include "documents/TypedSerial.h"
#include "parties/CustomerStore.h"
#include "parties/SupplierStore.h"

Q_LOGGING_CATEGORY(lcTransfer, "tirvex.documents.transfer")

namespace tirvex {

namespace {

using Type = TransferColumnType;

// What an import reads at most: a transfer file carries one document.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
constexpr int kMaxLines = 10000;
constexpr int kMaxSerials = 1000000;
constexpr int kMaxTextLength = 4096;

const QString kSavedText = QStringLiteral("تم حفظ البيانات");

qint64 addCustomerNamed(Database& database, const QString& name) {
    CustomerRecord record;
    record.Name = name;
    return CustomerStore(database).insertNew(record).value_or(0);
}

qint64 addSupplierNamed(Database& database, const QString& name) {
    SupplierRecord record;
    record.Name = name;
    return SupplierStore(database).insertNew(record).value_or(0);
}

TransferKind makeSaleKind() {
    TransferKind k;
    k.documentName = QStringLiteral("فاتورة المبيعات");
    k.fileName = QStringLiteral("SaleInv.htm");
    k.headerTable = QStringLiteral("Sell_Computer");
    // Payed goes with the rest, so a settled invoice arrives settled.
    k.header = {{"InvNo", Type::Text},        {"DateofSale", Type::Date},    {"DateofSaleNo", Type::Integer},
                {"CustomerId", Type::Integer}, {"Payed", Type::Integer},      {"PayKind", Type::Integer},
                {"CheckNo", Type::Text},       {"Bank", Type::Text},          {"CheckDue", Type::Date},
                {"CheckDueNo", Type::Integer}, {"Amount", Type::Real},        {"Rebate_Chk", Type::Integer},
                {"Rebate", Type::Real},        {"Tribute_Chk", Type::Integer}, {"Tribute", Type::Real},
                {"Pure_Amount", Type::Real},   {"Buying_Price", Type::Real},  {"Rem_Amount", Type::Real}};
    k.timeColumn = QStringLiteral("STime");
    k.staffColumn = QStringLiteral("Employee_Name");
    k.partyIdColumn = QStringLiteral("CustomerId");
    k.partyTable = QStringLiteral("Customers");
    k.partyNameColumn = QStringLiteral("Customer");
    k.partyWord = QStringLiteral("العميل");
    k.addParty = addCustomerNamed;
    k.lineTable = QStringLiteral("Components");
    k.lineDocumentColumn = QStringLiteral("SellComputer_id");
    // The VAT the sending shop charged, the invoice's and each line's share, travels with them (columns
    // the template always had), so the receiving shop takes them as stored; a file without them (an
    // older shop's) leaves them empty.
    k.lines = {{"Amount", Type::Real},   {"Price", Type::Real},        {"ReAmount", Type::Real},
               {"TotalSum", Type::Real}, {"Buying_Price", Type::Real}, {"addvaluetax", Type::Real}};
    k.discountColumn = QStringLiteral("ReAmount");
    k.vatMayBeOnTop = true;
    k.registerTable = QStringLiteral("InvNo");
    k.serialDocumentColumn = QStringLiteral("Sell_id");
    return k;
}

TransferKind makePurchaseKind() {
    TransferKind k;
    k.documentName = QStringLiteral("فاتورة المشتريات");
    k.fileName = QStringLiteral("PurchaseInv.htm");
    k.headerTable = QStringLiteral("Comp_in");
    k.header = {{"InvNo", Type::Text},          {"Company_id", Type::Integer},        {"BranchID", Type::Integer},
                {"Date_of_Purchase", Type::Date}, {"DateNo_of_Purchase", Type::Integer}, {"Payed", Type::Integer},
                {"Date_of_Payed", Type::Date},  {"PayKind", Type::Integer},           {"CheckNo", Type::Text},
                {"Bank", Type::Text},           {"CheckDue", Type::Date},             {"CheckDueNo", Type::Integer},
                {"TotalSum", Type::Real}};
    k.timeColumn = QStringLiteral("PTime");
    k.staffColumn = QStringLiteral("Employee_ID");
    k.partyIdColumn = QStringLiteral("Company_id");
    k.partyTable = QStringLiteral("Company");
    k.partyNameColumn = QStringLiteral("Company");
    k.partyWord = QStringLiteral("المورد");
    k.addParty = addSupplierNamed;
    k.lineTable = QStringLiteral("Comp_in_data");
    k.lineDocumentColumn = QStringLiteral("Comp_in_id");
    k.lines = {{"Amount", Type::Real}, {"Price", Type::Real}, {"Cost", Type::Real}, {"TotalSum", Type::Real}};
    // The expense share is kept beside the line total, not in it.
    k.costColumn = QStringLiteral("Cost");
    k.registerTable = QStringLiteral("PInvNo");
    k.serialDocumentColumn = QStringLiteral("Comp_in_id");
    // The stored header keeps the VAT in CheckNo and the credit days in CheckDueNo; the file
    // carries the cheque number and its due day there, which the receiving shop reads as a cheque.
    k.headerFromCaller = {QStringLiteral("CheckNo"), QStringLiteral("CheckDueNo")};
    return k;
}

TransferKind makeStoreTransferKind() {
    TransferKind k;
    k.documentName = QStringLiteral("التحويل المخزني");
    k.fileName = QStringLiteral("Transfer.htm");
    k.headerTable = QStringLiteral("OutComp_in");
    k.header = {{"InvNo", Type::Text},          {"OPT", Type::Integer},            {"BranchID", Type::Integer},
                {"ToBranchID", Type::Integer},  {"Company_id", Type::Integer},     {"Date_of_Purchase", Type::Date},
                {"DateNo_of_Purchase", Type::Integer}, {"Payed", Type::Integer},   {"Date_of_Payed", Type::Date},
                {"PayKind", Type::Integer},     {"CheckNo", Type::Text},           {"Bank", Type::Text},
                {"CheckDue", Type::Date},       {"CheckDueNo", Type::Integer},     {"TotalSum", Type::Real}};
    k.timeColumn = QStringLiteral("PTime");
    k.staffColumn = QStringLiteral("Employee_ID");
    k.lineTable = QStringLiteral("OutComp_in_data");
    k.lineDocumentColumn = QStringLiteral("Comp_in_id");
    k.lines = {{"Amount", Type::Real}, {"Price", Type::Real}, {"Cost", Type::Real}, {"TotalSum", Type::Real}};
    k.costColumn = QStringLiteral("Cost");
    k.costInTotal = true;
    k.registerTable = QStringLiteral("OutInvNo");
    k.registerExtra = {{"BranchID", Type::Integer}};
    k.serialDocumentColumn = QStringLiteral("Out_id");
    return k;
}

// Table and column names come from the kinds above, never from a file or a person. Brackets, not
// double quotes: the engine reads a double-quoted name that no column has as a text value, so a
// foreign file would pass for one of ours.
QString quoted(const QString& name) { return u'[' + name + u']'; }

QString columnList(const std::vector<TransferColumn>& columns, const QString& prefix = QString()) {
    QStringList names;
    for (const TransferColumn& c : columns) names << prefix + quoted(c.name);
    return names.join(QStringLiteral(", "));
}

QString marks(int count) {
    QStringList m;
    for (int i = 0; i < count; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// A failure the person is told about, in plain words.
struct TransferError {
    QString text;
};

// ---------------------------------------------------------------- the document as it travels

struct TravellingLine {
    qint64 productId = 0;
    QString product, group;
    std::vector<QVariant> values;  // the kind's line columns
};

struct TravellingDocument {
    std::vector<QVariant> header;  // the kind's header columns
    QString partyName;
    QString number;
    std::vector<QVariant> registerExtra;
    std::vector<TravellingLine> lines;
    std::vector<TransferSerialRow> serials;
};

TravellingDocument readStoredDocument(Database& main, const TransferKind& kind, qint64 documentId,
                                      const QVariantMap& callerValues) {
    TravellingDocument doc;
    {
        Query q = main.query(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?")
                                 .arg(columnList(kind.header), quoted(kind.headerTable)));
        q.bind(1, documentId);
        if (!q.next())
            throw TransferError{QStringLiteral("المستند المطلوب تصديره (%1) غير موجود، احفظه ثم أعد التصدير").arg(kind.documentName)};
        for (int i = 0; i < q.columnCount(); ++i) {
            const QString& name = kind.header[size_t(i)].name;
            doc.header.push_back(kind.headerFromCaller.contains(name) ? callerValues.value(name) : q.value(i));
            if (name == QLatin1String("InvNo")) doc.number = q.toText(i);
        }
    }
    if (!kind.partyIdColumn.isEmpty()) {
        qint64 partyId = 0;
        for (size_t i = 0; i < kind.header.size(); ++i)
            if (kind.header[i].name == kind.partyIdColumn) partyId = doc.header[i].toLongLong();
        doc.partyName = main.scalar(QStringLiteral("SELECT Name FROM %1 WHERE id = ?").arg(quoted(kind.partyTable)),
                                    {partyId})
                            .toString();
    }
    {
        QStringList extras{QStringLiteral("Inv_No")};
        for (const TransferColumn& c : kind.registerExtra) extras << quoted(c.name);
        Query q = main.query(QStringLiteral("SELECT %1 FROM %2 WHERE Inv_id = ? LIMIT 1")
                                 .arg(extras.join(QStringLiteral(", ")), quoted(kind.registerTable)));
        q.bind(1, documentId);
        if (q.next()) {
            if (!q.isNull(0)) doc.number = q.toText(0);
            for (int i = 1; i < q.columnCount(); ++i) doc.registerExtra.push_back(q.value(i));
        } else {
            doc.registerExtra.resize(kind.registerExtra.size());
        }
    }
    {
        Query q = main.query(QStringLiteral("SELECT l.Component_id, p.Product, g.Groupt, %1 FROM %2 l "
                                            "LEFT JOIN Products p ON p.id = l.Component_id "
                                            "LEFT JOIN Products_Group g ON g.id = p.Group_id "
                                            "WHERE l.%3 = ? ORDER BY l.rowid")
                                 .arg(columnList(kind.lines, QStringLiteral("l.")), quoted(kind.lineTable),
                                      quoted(kind.lineDocumentColumn)));
        q.bind(1, documentId);
        while (q.next()) {
            TravellingLine line;
            line.productId = q.toInt(0);
            line.product = q.toText(1);
            line.group = q.toText(2);
            for (int i = 3; i < q.columnCount(); ++i) line.values.push_back(q.value(i));
            doc.lines.push_back(std::move(line));
        }
    }
    // The register keeps no line of a serial: a product's serials fill its lines' whole units in
    // line order, the rest go to its last line, so no serial is given to two lines.
    std::map<qint64, std::vector<size_t>> linesOfProduct;
    for (size_t i = 0; i < doc.lines.size(); ++i) linesOfProduct[doc.lines[i].productId].push_back(i);
    std::map<size_t, int> taken;
    size_t amountColumn = 0;
    for (size_t i = 0; i < kind.lines.size(); ++i)
        if (kind.lines[i].name == QLatin1String("Amount")) amountColumn = i;
    // A purchase carries a row for each unit it received; a sale or a transfer only its serials, not
    // the unnumbered units its lines without serials took.
    const bool everyUnit = kind.serialDocumentColumn == QLatin1String("Comp_in_id");
    Query q = main.query(QStringLiteral("SELECT product_id, serial FROM Serial_Table WHERE %1 = ?1 AND (?2 OR "
                                        "COALESCE(serial, '') <> '') ORDER BY id")
                             .arg(quoted(kind.serialDocumentColumn)));
    q.bindAll({documentId, everyUnit ? 1 : 0});
    while (q.next()) {
        const auto found = linesOfProduct.find(q.toInt(0));
        if (found == linesOfProduct.end()) continue;
        size_t target = found->second.back();
        for (size_t i : found->second) {
            const double quantity = doc.lines[i].values[amountColumn].toDouble();
            if (taken[i] < std::floor(quantity)) {
                target = i;
                break;
            }
        }
        ++taken[target];
        doc.serials.push_back({int(target) + 1, q.toInt(0), doc.lines[target].product,
                               q.isNull(1) ? QString() : q.toText(1)});
    }
    return doc;
}

// Empties every document of the template (not only this kind's, so no file carries an older
// document of this shop), then writes this one.
void writeIntoTemplate(Database& file, const TransferKind& kind, const TravellingDocument& doc, qint64 staffId,
                       const QString& time) {
    Transaction tx(file);
    QStringList sequences;
    for (const TransferKind* k : AllTransferKinds()) {
        for (const QString& table : {k->lineTable, k->registerTable, k->headerTable})
            file.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
        sequences << k->headerTable;
    }
    file.exec(QStringLiteral("DELETE FROM Serial_Temp"));
    sequences << QStringLiteral("Serial_Temp");
    file.restartIds(sequences);

    std::vector<QVariant> values = doc.header;
    QString columns = columnList(kind.header);
    columns += QStringLiteral(", %1, %2").arg(quoted(kind.timeColumn), quoted(kind.staffColumn));
    values.push_back(time);
    values.push_back(staffId);
    if (!kind.partyNameColumn.isEmpty()) {
        columns += QStringLiteral(", ") + quoted(kind.partyNameColumn);
        values.push_back(doc.partyName);
    }
    file.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quoted(kind.headerTable), columns, marks(int(values.size()))))
        .bindAll(values)
        .exec();
    const qint64 fileId = file.lastInsertId();

    std::vector<QVariant> reg{fileId, doc.number};
    reg.insert(reg.end(), doc.registerExtra.begin(), doc.registerExtra.end());
    QString regColumns = QStringLiteral("Inv_id, Inv_No");
    for (const TransferColumn& c : kind.registerExtra) regColumns += QStringLiteral(", ") + quoted(c.name);
    file.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quoted(kind.registerTable), regColumns, marks(int(reg.size()))))
        .bindAll(reg)
        .exec();

    Query line = file.query(QStringLiteral("INSERT INTO %1 (%2, Component_id, Product, [Group], %3) VALUES (%4)")
                                .arg(quoted(kind.lineTable), quoted(kind.lineDocumentColumn), columnList(kind.lines),
                                     marks(4 + int(kind.lines.size()))));
    for (const TravellingLine& l : doc.lines) {
        std::vector<QVariant> row{fileId, l.productId, l.product, l.group};
        row.insert(row.end(), l.values.begin(), l.values.end());
        line.bindAll(row).exec();
    }
    Query serial = file.query(
        QStringLiteral("INSERT INTO Serial_Temp (cmp_index, product_id, component, serial) VALUES (?, ?, ?, ?)"));
    for (const TransferSerialRow& s : doc.serials)
        serial.bindAll({s.cmpIndex, s.productId, s.component, s.serial.isNull() ? QVariant() : QVariant(s.serial)})
            .exec();
    tx.commit();
}

void removeSideFiles(const QString& path) {
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

QString configuredKey() {
    QString error;
    const std::optional<QString> key = databaseKey(&error);
    if (!key) throw TransferError{error};
    return *key;
}

QString transferKey() {
    const QString key = TransferFileKey();
    if (key.isEmpty()) return configuredKey();
    return key;
}

bool refuseNonAdmin() {
    if (IsAdmin(session().CurrentStaffId)) return false;
    Platform::instance().message(kRefusedText, kDefaultTitle, MsgIcon::Critical);
    return true;
}

// ---------------------------------------------------------------- reading a file

// A file's value of one column, checked against the column's kind; throws when it is damaged.
// `where` names the place for the person: the header, a line, the serial list.
QVariant checkedValue(const Query& q, int column, const TransferColumn& spec, const QString& where) {
    const auto damaged = [&] {
        return TransferError{QStringLiteral("ملف النقل يحمل قيمة تالفة في %1، العمود %2. اطلب من المرسل تصدير الملف من جديد")
                                 .arg(where, spec.name)};
    };
    // What no save could have stored: NaN, an infinity, a number beyond the currency.
    const auto outOfRange = [&] {
        return TransferError{QStringLiteral("%1: %2، العمود %3. صحح الملف ثم أعد الاستيراد")
                                 .arg(AmountOutOfRangeMessage(), where, spec.name)};
    };
    if (q.isNull(column)) return QVariant();
    const QVariant v = q.value(column);
    const int type = v.metaType().id();
    if (type == QMetaType::QByteArray) throw damaged();
    switch (spec.type) {
    case Type::Text: {
        const QString text = q.toText(column);
        if (text.size() > kMaxTextLength) throw damaged();
        return text;
    }
    case Type::Integer: {
        if (type == QMetaType::LongLong) return v;
        if (type == QMetaType::Double && std::isfinite(v.toDouble()) && v.toDouble() == std::trunc(v.toDouble()) &&
            std::fabs(v.toDouble()) < 0x1p53)
            return qint64(v.toDouble());
        throw damaged();
    }
    case Type::Real: {
        if (type == QMetaType::LongLong || type == QMetaType::Double) {
            if (!InCurrencyRange(v.toDouble())) throw outOfRange();
            return v.toDouble();
        }
        // A text where a number belongs: "NaN", "inf" or "1e309" is out of range, any other damage.
        if (!ParseCurrencyAmount(q.toText(column))) throw outOfRange();
        throw damaged();
    }
    case Type::Date: {
        const QString text = q.toText(column);
        if (!QDate::fromString(text.left(10), Qt::ISODate).isValid()) throw damaged();
        return text;
    }
    }
    return v;
}

// A line of the file as the messages name it: its number from 1 and its product.
QString linePlace(int number, const QString& product) {
    return product.isEmpty() ? QStringLiteral("السطر %1").arg(number) : QStringLiteral("السطر %1 (%2)").arg(number).arg(product);
}

struct FileLine {
    QString product;
    QVariantMap values;
};

struct FileDocument {
    QVariantMap header;
    QString partyName;
    std::vector<FileLine> lines;
    std::vector<TransferSerialRow> serials;  // productId unused: the file's ids mean nothing here
    // Per serial row: a cell no register could have stored (not text, a control character but a line
    // break, overlong), left out alone; its `serial` holds what the cell shows.
    std::vector<bool> unfit;
};

// A serial cell read as a typed serial is (trimmed, the marks inside it dropped); none when it is no
// text a register keeps.
std::optional<QString> storedSerialCell(const Query& q, int column) {
    if (q.isNull(column)) return QString();
    if (q.value(column).metaType().id() == QMetaType::QByteArray) return std::nullopt;
    const QString text = q.toText(column);
    if (text.size() > kMaxTextLength) return std::nullopt;
    QString serial = TypedSerialText(text);
    if (!CouldBeStoredSerial(serial)) return std::nullopt;
    return serial;
}

FileDocument readFile(const TransferKind& kind, const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) throw TransferError{QStringLiteral("الملف %1 غير موجود، اختر ملف النقل من جديد").arg(isolated(path))};
    if (info.size() == 0) throw TransferError{QStringLiteral("الملف %1 فارغ، اطلب ملف النقل من جديد").arg(isolated(info.fileName()))};
    if (info.size() > kMaxFileBytes)
        throw TransferError{QStringLiteral("الملف %1 أكبر من أن يكون ملف نقل، تأكد من اختيار الملف الصحيح").arg(isolated(info.fileName()))};

    // The person's file is read from a private copy: opening never changes it.
    QTemporaryDir work;
    if (!work.isValid()) throw TransferError{QStringLiteral("لا يمكن إنشاء مجلد مؤقت، تأكد من وجود مساحة خالية على القرص")};
    const QString copy = work.filePath(QStringLiteral("transfer.htm"));
    if (!QFile::copy(path, copy)) throw TransferError{QStringLiteral("لا يمكن قراءة الملف %1، تأكد من صلاحية الوصول إليه").arg(isolated(path))};
    // The copy takes the file's mode: one from read-only media would be refused as a file without write access.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    FileDocument doc;
    std::unique_ptr<Database> file;
    try {
        file = Database::open(copy, transferKey());
    } catch (const DbError& e) {
        throw TransferError{QStringLiteral("لا يمكن فتح الملف %1 (%2)، تأكد أنه ملف نقل بمفتاح النقل نفسه").arg(isolated(info.fileName()), e.message())};
    }
    const auto notOurs = [&](const DbError& e) {
        return TransferError{QStringLiteral("الملف %1 ليس ملف نقل %2 (%3)، اختر الملف الصحيح")
                                 .arg(isolated(info.fileName()), kind.documentName, e.message())};
    };
    qint64 headerId = 0;
    const QString headerPlace = QStringLiteral("رأس %1").arg(kind.documentName);
    try {
        // One document per file: a second header would leave its lines, or these, behind unseen.
        const qint64 headers = file->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(kind.headerTable))).toLongLong();
        if (headers == 0)
            throw TransferError{QStringLiteral("الملف %1 لا يحمل %2، اطلب من المرسل تصدير المستند من جديد")
                                    .arg(isolated(info.fileName()), kind.documentName)};
        if (headers > 1)
            throw TransferError{QStringLiteral("الملف %1 يحمل %2 مستندات، وملف النقل يحمل مستنداً واحداً فقط. اطلب من "
                                               "المرسل تصدير المستند من جديد")
                                    .arg(isolated(info.fileName()))
                                    .arg(headers)};
        QString columns = QStringLiteral("id, ") + columnList(kind.header);
        if (!kind.partyNameColumn.isEmpty()) columns += QStringLiteral(", ") + quoted(kind.partyNameColumn);
        Query q = file->query(QStringLiteral("SELECT %1 FROM %2 ORDER BY id LIMIT 1").arg(columns, quoted(kind.headerTable)));
        if (!q.next())
            throw TransferError{QStringLiteral("الملف %1 لا يحمل %2، اطلب من المرسل تصدير المستند من جديد")
                                    .arg(isolated(info.fileName()), kind.documentName)};
        headerId = q.toInt(0);
        for (size_t i = 0; i < kind.header.size(); ++i)
            doc.header.insert(kind.header[i].name, checkedValue(q, int(i) + 1, kind.header[i], headerPlace));
        if (!kind.partyNameColumn.isEmpty()) {
            doc.partyName = checkedValue(q, int(kind.header.size()) + 1, {kind.partyNameColumn, Type::Text},
                                         headerPlace)
                                .toString();
            if (doc.partyName.trimmed().isEmpty())
                throw TransferError{QStringLiteral("%1 في الملف %2 بدون اسم %3، اطلب من المرسل تصدير المستند من جديد")
                                         .arg(kind.documentName, isolated(info.fileName()), kind.partyWord)};
        }
    } catch (const DbError& e) {
        throw notOurs(e);
    }
    try {
        Query q = file->query(QStringLiteral("SELECT Product, %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT ?")
                                  .arg(columnList(kind.lines), quoted(kind.lineTable), quoted(kind.lineDocumentColumn)));
        q.bindAll({headerId, kMaxLines + 1});
        while (q.next()) {
            if (int(doc.lines.size()) == kMaxLines)
                throw TransferError{QStringLiteral("الملف %1 يحمل سطوراً أكثر من المسموح به (%2)")
                                        .arg(isolated(info.fileName()))
                                        .arg(kMaxLines)};
            const int number = int(doc.lines.size()) + 1;
            FileLine line;
            line.product = checkedValue(q, 0, {QStringLiteral("Product"), Type::Text}, linePlace(number, QString()))
                               .toString();
            const QString where = linePlace(number, line.product);
            for (size_t i = 0; i < kind.lines.size(); ++i)
                line.values.insert(kind.lines[i].name, checkedValue(q, int(i) + 1, kind.lines[i], where));
            doc.lines.push_back(std::move(line));
        }
        // A line that names another document than the file's header is not dropped without a word.
        Query stray = file->query(QStringLiteral("SELECT rowid, Product FROM %1 WHERE %2 IS NOT ? ORDER BY rowid LIMIT 1")
                                      .arg(quoted(kind.lineTable), quoted(kind.lineDocumentColumn)));
        stray.bindAll({headerId});
        if (stray.next()) {
            const qint64 rowid = stray.toInt(0);
            const QString product = stray.isNull(1) ? QString() : stray.value(1).toString();
            const int number = int(file->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid <= ?")
                                                    .arg(quoted(kind.lineTable)),
                                                {rowid})
                                       .toLongLong());
            throw TransferError{QStringLiteral("تم رفض الملف %1، %2 لا يتبع %3 الذي في الملف. اطلب من المرسل تصدير المستند من جديد")
                                    .arg(isolated(info.fileName()), linePlace(number, product), kind.documentName)};
        }
        const QString serialPlace = QStringLiteral("الأرقام التسلسلية");
        Query s = file->query(QStringLiteral("SELECT cmp_index, component, serial FROM Serial_Temp ORDER BY id LIMIT ?"));
        s.bind(1, kMaxSerials + 1);
        while (s.next()) {
            if (int(doc.serials.size()) == kMaxSerials)
                throw TransferError{QStringLiteral("الملف %1 يحمل أرقاماً تسلسلية أكثر من المسموح به (%2)")
                                        .arg(isolated(info.fileName()))
                                        .arg(kMaxSerials)};
            TransferSerialRow row;
            row.cmpIndex = int(checkedValue(s, 0, {QStringLiteral("cmp_index"), Type::Integer}, serialPlace)
                                   .toLongLong());
            row.component = checkedValue(s, 1, {QStringLiteral("component"), Type::Text}, serialPlace).toString();
            // One serial the file cannot hold costs only that serial, never the file.
            const std::optional<QString> serial = storedSerialCell(s, 2);
            row.serial = serial ? *serial : QString::fromUtf8(s.value(2).toByteArray());
            doc.serials.push_back(std::move(row));
            doc.unfit.push_back(!serial);
        }
    } catch (const DbError& e) {
        throw notOurs(e);
    }
    return doc;
}

// ---------------------------------------------------------------- numbers as the sales form shows them

using LineMaths::plainText;
using LineMaths::readBack;

double numberOf(const QVariantMap& values, const QString& name) { return values.value(name).toDouble(); }

// The VAT rates a sales line's total may carry on top of its net: this shop's, and the rate the
// invoice in the file was typed with.
std::vector<double> vatRatesFor(Database& main, const QVariantMap& header) {
    std::vector<double> rates{readCompanySetup(main).vatRate};
    if (header.value(QStringLiteral("Tribute_Chk")).toLongLong() == 1) {
        const double typed = numberOf(header, QStringLiteral("Tribute"));
        if (typed != rates.front()) rates.push_back(typed);
    }
    return rates;
}

// Every line of the file through the form's own line rules; the first that breaks one refuses the
// whole file, naming the line.
void checkLines(Database& main, const TransferKind& kind, const QString& fileName, const ImportedDocument& document) {
    const std::vector<double> rates = kind.vatMayBeOnTop ? vatRatesFor(main, document.header) : std::vector<double>{};
    for (size_t i = 0; i < document.lines.size(); ++i) {
        const ImportedLine& l = document.lines[i];
        LineRules::Line line;
        line.quantity = numberOf(l.values, QStringLiteral("Amount"));
        line.price = numberOf(l.values, QStringLiteral("Price"));
        if (!kind.discountColumn.isEmpty()) line.discount = numberOf(l.values, kind.discountColumn);
        if (!kind.costColumn.isEmpty()) line.cost = numberOf(l.values, kind.costColumn);
        line.costInTotal = kind.costInTotal;
        line.checkTotal = true;
        line.total = numberOf(l.values, QStringLiteral("TotalSum"));
        // With VAT on top a sales total holds the line's VAT: on the discounted price, or on the
        // full price when the line was added straight after its pick.
        for (double rate : rates)
            for (double base : {line.discount, 0.0})
                line.onTop.push_back(readBack(TransferLineVatText(line.quantity, line.price, base, rate, true)));
        // Or the VAT the sending shop stored for the line, at whatever rate it charged.
        if (kind.vatMayBeOnTop && l.values.value(QStringLiteral("addvaluetax")).isValid())
            line.onTop.push_back(numberOf(l.values, QStringLiteral("addvaluetax")));
        line.carriesSerials = i < document.serials.size() &&
                              std::any_of(document.serials[i].begin(), document.serials[i].end(),
                                          [](const TransferSerialRow& s) { return !s.serial.isEmpty(); });
        // A sale's or a transfer's part of a unit may name the unit it comes from, as on the form.
        line.partNamesItsUnit = kind.serialDocumentColumn != QLatin1String("Comp_in_id");
        const LineRules::Fault fault = LineRules::Check(line);
        if (fault != LineRules::Fault::None)
            throw TransferError{QStringLiteral("تم رفض الملف %1، %2: %3. صحح السطر في الملف ثم أعد الاستيراد")
                                    .arg(isolated(fileName), linePlace(int(i) + 1, l.product), LineRules::Describe(fault))};
    }
    // A sale that carries its VAT carries lines whose VATs add up to the invoice's, as every save
    // stores them: else the receiving shop would store an invoice that disagrees with itself.
    if (kind.vatMayBeOnTop && document.header.value(QStringLiteral("Rem_Amount")).isValid()) {
        Currency lines;
        bool everyLine = true;
        for (const ImportedLine& l : document.lines) {
            everyLine = everyLine && l.values.value(QStringLiteral("addvaluetax")).isValid();
            lines += Currency::fromDouble(numberOf(l.values, QStringLiteral("addvaluetax")));
        }
        const Currency invoice = Currency::fromDouble(numberOf(document.header, QStringLiteral("Rem_Amount")));
        const Currency apart = lines > invoice ? lines - invoice : invoice - lines;
        if (everyLine && !document.lines.empty() && apart > Currency::fromDouble(0.01))
            throw TransferError{QStringLiteral("تم رفض الملف %1: ضريبة سطور %2 (%3) لا تساوي ضريبة الفاتورة (%4). اطلب من "
                                               "المرسل تصدير المستند من جديد")
                                    .arg(isolated(fileName), kind.documentName, lines.toString(), invoice.toString())};
    }
    // A purchase's and a transfer's total is the lines' sum with a VAT of 0 or more on top: a total
    // below it would store a negative VAT.
    if (kind.headerTable == QLatin1String("Comp_in") || kind.headerTable == QLatin1String("OutComp_in")) {
        Currency sum;
        for (const ImportedLine& l : document.lines) sum += Currency::fromDouble(numberOf(l.values, QStringLiteral("TotalSum")));
        const Currency total = Currency::fromDouble(numberOf(document.header, QStringLiteral("TotalSum")));
        if (total + Currency::fromDouble(0.01) < sum)
            throw TransferError{QStringLiteral("تم رفض الملف %1: إجمالي %2 (%3) أقل من مجموع سطوره (%4). صحح الإجمالي في الملف ثم أعد الاستيراد")
                                    .arg(isolated(fileName), kind.documentName, total.toString(), sum.toString())};
    }
}

}  // namespace

// ---------------------------------------------------------------- public

const TransferKind& SaleTransferKind() {
    static const TransferKind kind = makeSaleKind();
    return kind;
}
const TransferKind& PurchaseTransferKind() {
    static const TransferKind kind = makePurchaseKind();
    return kind;
}
const TransferKind& StoreTransferKind() {
    static const TransferKind kind = makeStoreTransferKind();
    return kind;
}
std::vector<const TransferKind*> AllTransferKinds() {
    return {&SaleTransferKind(), &PurchaseTransferKind(), &StoreTransferKind()};
}

QString TransferTemplatePath() { return QDir(helpFolder()).filePath(QStringLiteral("DATA.htm")); }

QString TransferFileKey() {
    const QString key = installationSetting(QStringLiteral("Transfer/Key"));
    return key.isEmpty() ? databaseKey().value_or(QString()) : key;
}

TransferOutcome ExportTransferFile(const TransferKind& kind, qint64 documentId, const QVariantMap& callerValues) {
    if (refuseNonAdmin()) return TransferOutcome::NotAllowed;
    try {
        const TravellingDocument doc = readStoredDocument(db(), kind, documentId, callerValues);
        // Asked first: a cancelled dialog leaves the template and every file as they were.
        const QString target = Platform::instance().saveFileName(
            {QStringLiteral("Save File"), QString(), kind.fileName, QStringLiteral("(*.htm)")});
        if (target.isEmpty()) return TransferOutcome::Cancelled;

        const QString key = configuredKey();
        const QString templatePath = TransferTemplatePath();
        const QString work = QDir(helpFolder()).filePath(QStringLiteral("Temp.htm"));
        const auto openTemplate = [&] {
            try {
                return Database::open(templatePath, key);
            } catch (const DbError& e) {
                throw TransferError{QStringLiteral("لا يمكن فتح قالب ملف النقل %1 (%2)، أعد تثبيت القالب ثم أعد المحاولة").arg(isolated(QStringLiteral("help/DATA.htm")), e.message())};
            }
        };
        {
            auto file = openTemplate();
            writeIntoTemplate(*file, kind, doc, session().CurrentStaffId,
                              Platform::instance().now().time().toString(QStringLiteral("HH:mm:ss")));
            Platform::instance().message(kSavedText, kDefaultTitle, MsgIcon::Information);
            // The template is replaced by its compacted copy, which then travels.
            QFile::remove(work);
            file->exportCopy(work, key);
        }
        removeSideFiles(templatePath);
        // The compacted copy under the key both shops share travels as it is: written whole beside
        // the chosen name and renamed. Under another key it is written again from the template.
        const QString travelKey = transferKey();
        const bool sameKey = travelKey == key;
        if (sameKey) {
            const QString partial = target + QStringLiteral(".partial");
            QFile::remove(partial);
            if (!QFile::copy(work, partial) ||
                std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
                QFile::remove(partial);
                throw TransferError{QStringLiteral("لا يمكن كتابة الملف %1، اختر مكاناً آخر ثم أعد التصدير").arg(isolated(target))};
            }
        }
        if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(templatePath).constData()) != 0) {
            QFile::remove(work);
            throw TransferError{QStringLiteral("لا يمكن استبدال قالب ملف النقل، أغلق البرامج التي تستخدمه ثم أعد المحاولة")};
        }
        if (!sameKey) openTemplate()->exportCopy(target, travelKey);
    } catch (const TransferError& e) {
        qCWarning(lcTransfer) << "export failed:" << e.text;
        showError(e.text);
        return TransferOutcome::Failed;
    } catch (const DbError& e) {
        qCWarning(lcTransfer) << "export failed:" << e.message() << e.sql();
        showError(e.message());
        return TransferOutcome::Failed;
    }
    Platform::instance().message(kTransferExportDoneText, kTransferExportDoneTitle, MsgIcon::Information);
    return TransferOutcome::Done;
}

TransferOutcome ReadTransferFile(const TransferKind& kind, const QString& path, ImportedDocument* out) {
    if (refuseNonAdmin()) return TransferOutcome::NotAllowed;
    ImportedDocument result;
    QStringList leftOut;
    QString leftOutText;
    try {
        const FileDocument file = readFile(kind, path);
        Database& main = db();

        // Every product must be here before anything is written.
        Query product = main.query(QStringLiteral("SELECT id, schk, ExpChk FROM Products WHERE Product = ? ORDER BY id LIMIT 1"));
        for (const FileLine& l : file.lines) {
            product.bind(1, l.product);
            if (!product.next()) {
                Platform::instance().message(kTransferUnknownProductText, kDefaultTitle, MsgIcon::Critical);
                return TransferOutcome::UnknownProduct;
            }
            ImportedLine line;
            line.productId = product.toInt(0);
            line.product = l.product;
            line.service = !product.isNull(1) && product.toInt(1) == 1;
            line.vatOnTop = !product.isNull(2) && product.toInt(2) == 1;
            line.values = l.values;
            result.lines.push_back(std::move(line));
        }

        // Each serial goes to one line of its product: the line of its own group number, or else
        // the first line of that name.
        result.serials.resize(result.lines.size());
        // The lines of each name, looked up once per serial (a file carries many thousands).
        QHash<QString, std::vector<int>> linesNamed;
        for (size_t i = 0; i < result.lines.size(); ++i) linesNamed[result.lines[i].product.toCaseFolded()].push_back(int(i));
        // A purchase carries a row for every unit it received, with or without a serial; elsewhere an
        // empty row is no serial.
        const bool everyUnit = kind.serialDocumentColumn == QLatin1String("Comp_in_id");
        const auto lineOf = [&](const TransferSerialRow& s) -> std::optional<int> {
            const auto named = linesNamed.constFind(s.component.toCaseFolded());
            if (named == linesNamed.constEnd()) return std::nullopt;
            for (int i : *named)
                if (s.cmpIndex == i + 1) return i;
            return named->front();
        };
        // The sending shop's register stored these serials: taken as stored once read as a typed serial
        // is (storedSerialCell). The rule for typed serials (one line, its length) is for serials typed
        // here. A serial the file cannot hold is left out alone: its unit arrives without one, to be
        // typed here.
        for (size_t r = 0; r < file.serials.size(); ++r) {
            const TransferSerialRow& row = file.serials[r];
            const bool unfit = file.unfit[r];
            const QString serial = unfit ? QString() : row.serial;
            if (serial.isEmpty() && !everyUnit && !unfit) continue;
            const std::optional<int> target = lineOf(row);
            if (!target) continue;
            const ImportedLine& line = result.lines[size_t(*target)];
            if (unfit)
                leftOut << QStringLiteral("الرقم التسلسلي ' %1 ' في %2")
                               .arg(isolated(ReadableSerial(row.serial)), linePlace(*target + 1, line.product));
            if (serial.isEmpty() && !everyUnit) continue;
            result.serials[size_t(*target)].push_back({*target + 1, line.productId, row.component, serial});
        }
        if (!leftOut.isEmpty())
            leftOutText = QStringLiteral("لم يُقرأ من الملف %1 ما يلي، فهو تالف أو أطول من %2 حرف:\n%3\n"
                                            "وصلت وحداتها بلا أرقام تسلسلية: اكتب أرقامها في نافذة الأرقام التسلسلية قبل الحفظ")
                                 .arg(isolated(QFileInfo(path).fileName()))
                                 .arg(kMaxStoredSerialLength)
                                 .arg(leftOut.join(u'\n'));
        result.header = file.header;
        checkLines(main, kind, QFileInfo(path).fileName(), result);

        if (!kind.partyTable.isEmpty()) {
            const QString find = QStringLiteral("SELECT id, Name FROM %1 WHERE Name = ? ORDER BY id LIMIT 1").arg(quoted(kind.partyTable));
            const auto lookUp = [&] {
                Query q = main.query(find);
                q.bind(1, file.partyName);
                if (!q.next()) return false;
                result.partyId = q.toInt(0);
                result.partyName = q.toText(1);
                return true;
            };
            // The only write of an import, and its last step.
            if (!lookUp()) {
                kind.addParty(main, file.partyName);
                result.partyAdded = true;
                if (!lookUp()) throw TransferError{QStringLiteral("لا يمكن إضافة %1 %2، أعد المحاولة").arg(kind.partyWord, file.partyName)};
            }
        }
    } catch (const TransferError& e) {
        qCWarning(lcTransfer) << "import refused:" << e.text;
        showError(e.text);
        return TransferOutcome::Failed;
    } catch (const DbError& e) {
        qCWarning(lcTransfer) << "import failed:" << e.message() << e.sql();
        showError(e.message());
        return TransferOutcome::Failed;
    }
    if (!leftOutText.isEmpty()) Platform::instance().message(leftOutText, kDefaultTitle, MsgIcon::Warning);
    if (out) *out = std::move(result);
    return TransferOutcome::Done;
}

TransferOutcome ImportTransferFile(const TransferKind& kind, const QString& dialogFilter, ImportedDocument* out) {
    if (refuseNonAdmin()) return TransferOutcome::NotAllowed;
    const QString path = Platform::instance().openFileName({QString(), QString(), QString(), dialogFilter});
    if (path.isEmpty() || !QFileInfo(path).isFile()) return TransferOutcome::Cancelled;
    return ReadTransferFile(kind, path, out);
}

QString TransferLineVatText(double quantity, double price, double discount, double ratePercent, bool vatOnTop) {
    if (vatOnTop) {
        const double unitVat = readBack(plainText((price - discount) * ratePercent / 100));
        return plainText(unitVat * quantity);
    }
    const double unitNet = LineMaths::roundHalfEven2(price / (ratePercent / 100 + 1));
    return plainText((price - unitNet) * quantity);
}

}  // namespace tirvex

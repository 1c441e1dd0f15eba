/*
 * Writes records to small XML files, and downloads such files and turns them into grid rows. Both
 * directions are driven by the fixed descriptions in exchangeKind, which give the tags, the
 * columns and the mark for an empty value. On export, records go through buildExchangeFile to a
 * file the user picks; on import, downloadExchangeFile fetches the body under a size limit,
 * parseExchangeFile decodes it, and downloadIntoRows fills an ExchangeRowsModel and reports
 * failures. The file name is built from the session's WebExchangeKey, so that key has to be set
 * before an export or a download.
 */
#include "core/WebExchange.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QXmlStreamReader>
#include <stdexcept>
#include <string>

#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "core/DownloadCells.h"
#include "database/FailureTexts.h"
#include "core/HexUtf8.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

Q_LOGGING_CATEGORY(lcExchange, "tirvex.exchange")

namespace tirvex {

namespace {

// Used twice in a download: as the limit on a stalled transfer and as the limit on the whole
// request.
constexpr int kDownloadTimeoutMs = 30000;
constexpr qint64 kReadBufferSize = 1024 * 1024;

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Numbers as the program writes them in text: no grouping, no exponent, no trailing zeros.
QString valueText(const QVariant& value) {
    // Null and invalid values both become empty text, which buildExchangeFile then replaces with
    // the kind's empty mark or refuses.
    if (!value.isValid() || value.isNull()) return QString();
    // Written plain, never "1e-05": the downloads refuse an exponent.
    if (value.metaType().id() == QMetaType::Double) return PlainDecimalText(value.toDouble());
    return value.toString();
}

ExchangeDownload refused(const QString& reason) {
    ExchangeDownload result;
    result.outcome = ExchangeDownload::Outcome::ParseError;
    result.reason = reason;
    return result;
}

QString unknownKind(ExchangeKind kind) { return QStringLiteral("Unknown exchange kind %1").arg(int(kind)); }

}  // namespace

// An enum can carry a number outside its named values after a cast. Such a value matches no case
// and falls through to false, which lets callers answer with a message instead of meeting the
// exception from exchangeKind.
bool isExchangeKind(ExchangeKind kind) {
    switch (kind) {
    case ExchangeKind::Products:
    case ExchangeKind::Groups:
    case ExchangeKind::Customers:
    case ExchangeKind::Suppliers:
    case ExchangeKind::Transfers: return true;
    }
    return false;
}

// The order of readElements is the order of the grid columns after the leading record number, so
// moving a name moves its column. gridColumns must be at least the element count plus one:
// products read 17 elements and have 18 columns, while customers read 16 and have 23, the last 6
// left blank. nameElement has to appear in readElements, because the parser uses its index without
// a check.
const ExchangeKindInfo& exchangeKind(ExchangeKind kind) {
    static const ExchangeKindInfo products{
        QStringLiteral("_salestore.xml"), QStringLiteral("Store_Data"), QStringLiteral("Component"),
        QStringLiteral("Products"), QStringLiteral("0"), false,
        {"id", "Group_id", "Product", "Available", "ExactQ", "Buying_Value", "Selling_Value", "ReAmount", "Manuf_id",
         "BarCode", "ExpChk", "ExpDate", "ExpDateNo", "LastSold", "LastSoldNo", "OrderLimit", "schk"},
        18, QStringLiteral("Product")};
    static const ExchangeKindInfo groups{QStringLiteral("_groups.xml"), QStringLiteral("Store_Data"),
                                         QStringLiteral("Component"), QStringLiteral("Products_Group"),
                                         QStringLiteral("0"), false, {"id", "Groupt"}, 3, QStringLiteral("Groupt")};
    static const ExchangeKindInfo customers{
        QStringLiteral("_customers.xml"), QStringLiteral("Customer_Data"), QStringLiteral("details"),
        QStringLiteral("Customers"), QStringLiteral("none"), true,
        {"id", "Name", "ContactPerson", "Address", "City", "PostCode", "Country", "Phone", "Fax", "Mobile", "Email",
         "VatNo", "Comment", "Active", "MD", "RSD"},
        23, QStringLiteral("Name")};
    static const ExchangeKindInfo suppliers{
        QStringLiteral("_suppliers.xml"), QStringLiteral("Supplier_Data"), QStringLiteral("details"),
        QStringLiteral("Company"), QStringLiteral("none"), true,
        {"id", "Code", "Name", "Address", "Address1", "Phone1", "Phone2", "Fax", "Mobile", "City", "Zip", "Country",
         "WebSite", "Email", "Notetxt", "MD", "RSD"},
        18, QStringLiteral("Name")};
    // Transfers name no table, so tableRecords returns nothing for them and their records must
    // come from the caller. Their empty mark is empty too, which makes an empty value an error on
    // export.
    static const ExchangeKindInfo transfers{
        QStringLiteral("_outstore.xml"), QStringLiteral("OutStore_Data"), QStringLiteral("Component"), QString(),
        QString(), false,
        {"id", "product", "amount", "price", "cost", "total", "unitcost", "serial", "storeop", "storefrom", "storeto",
         "storedate"},
        13,
        QStringLiteral("product")};
    switch (kind) {
    case ExchangeKind::Products: return products;
    case ExchangeKind::Groups: return groups;
    case ExchangeKind::Customers: return customers;
    case ExchangeKind::Suppliers: return suppliers;
    case ExchangeKind::Transfers: return transfers;
    }
    throw std::invalid_argument("Unknown exchange kind " + std::to_string(int(kind)));
}

// The same secret setting and company text give the same key, so installations that share both
// arrive at the same file names, and changing either one changes them. SHA-256 gives 64 hex
// characters, of which the first 32 are kept.
QString computeWebExchangeKey(const QString& company) {
    const QString secret = installationSetting(QStringLiteral("Exchange/KeySecret"));
    const QByteArray digest = QCryptographicHash::hash((secret + company).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()).left(32);
}

QString webExchangeKeyFromSetup() {
    const CompanySetup setup = readCompanySetup();
    if (!setup.found) return QString();
    return computeWebExchangeKey(setup.company);
}

QString exchangeFileName(ExchangeKind kind) { return session().WebExchangeKey + exchangeKind(kind).suffix; }

// Element names are written as they come, without escaping, so they must be valid XML names in
// Latin-1. Values go through ToUTF8 and ToHex first, which keeps markup characters and Arabic text
// out of the raw file.
QByteArray buildExchangeFile(ExchangeKind kind, const QList<ExchangeRecord>& records) {
    const ExchangeKindInfo& info = exchangeKind(kind);
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>" + kCrLf;
    out += "<" + info.root.toLatin1() + ">" + kCrLf;
    for (const ExchangeRecord& record : records) {
        out += "<" + info.record.toLatin1() + ">" + kCrLf;
        for (const ExchangeElement& e : record) {
            const QByteArray name = e.name.toLatin1();
            out += "<" + name + ">";
            const QString text = valueText(e.value);
            if (!text.isEmpty()) {
                out += ToHex(ToUTF8(text)).toLatin1();
            } else if (info.emptyMark.isEmpty()) {
                // Reached by a transfer with an empty value, since only that kind has no mark. The
                // exception drops the whole output, so no partly filled file results.
                qCWarning(lcExchange) << "the value of" << e.name << "is empty";
                throw std::runtime_error(
                    QStringLiteral("في التحويل قيمة فارغة لا يقبلها ملف التبادل، أكمل بيانات التحويل واحفظه ثم أعد التصدير")
                        .toStdString());
            } else if (info.encodeEmptyMark) {
                out += ToHex(ToUTF8(info.emptyMark)).toLatin1();
            } else {
                // The mark is written bare here. A real zero is not confused with it, because that
                // one takes the hex branch above and is written as the code of its character, byte
                // 30.
                out += info.emptyMark.toLatin1();
            }
            out += "</" + name + ">" + kCrLf;
        }
        out += "</" + info.record.toLatin1() + ">" + kCrLf;
    }
    out += "</" + info.root.toLatin1() + ">" + kCrLf;
    return out;
}

// Records follow the order of ids. An id without a row is skipped, so the result can be shorter
// than the list, and a repeated id gives a repeated record.
QList<ExchangeRecord> tableRecords(ExchangeKind kind, const QList<qint64>& ids) {
    const ExchangeKindInfo& info = exchangeKind(kind);
    if (info.table.isEmpty()) return {};
    // The table name comes from the fixed kind table above.
    Query q = db().query(QStringLiteral("SELECT * FROM \"%1\" WHERE id = ?").arg(info.table));
    QList<ExchangeRecord> records;
    for (qint64 id : ids) {
        q.bind(1, id);
        if (!q.next()) continue;
        ExchangeRecord record;
        // Every column of the table goes out under its own name. A column added to the table
        // therefore appears in the file by itself, while the parser passes over names that are not
        // in readElements.
        for (int c = 0; c < q.columnCount(); ++c) record.append({q.columnName(c), q.value(c)});
        records.append(record);
    }
    return records;
}

// The records function is called only after a path is chosen, so cancelling costs no reading, and
// it is called inside the try, so its exceptions end in the same message as a failed write. False
// stands for both a cancel and a failure; only the failure has shown a message.
bool exportExchangeFile(ExchangeKind kind, const std::function<QList<ExchangeRecord>()>& records) {
    if (!isExchangeKind(kind)) {
        showError(shownFailureText(unknownKind(kind)), kExchangeErrorTitle);
        return false;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Save XML File");
    request.filter = QStringLiteral("XML (*.xml)");
    request.proposedName = exchangeFileName(kind);
    const QString path = Platform::instance().saveFileName(request);
    if (path.isEmpty()) return false;
    BusyCursor busy;
    try {
        const QByteArray bytes = buildExchangeFile(kind, records());
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failure at
        // any of these three steps leaves an existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            qCWarning(lcExchange) << "the exchange file" << path << "cannot be written:" << file.errorString();
            throw std::runtime_error(fileWriteFailureText(path).toStdString());
        }
    } catch (const std::exception& e) {
        // The messages thrown above were made with toStdString, which gives UTF-8, so they must be
        // read back as UTF-8 for the Arabic to survive.
        showError(shownFailureText(QString::fromUtf8(e.what())), kExchangeErrorTitle);
        return false;
    }
    return true;
}

namespace {

// A value's text: characters only. Any element inside is refused, so no value nests and the
// reader never recurses however deep a hostile file goes.
bool readValueText(QXmlStreamReader& xml, QString& text, QString& error) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // Appended rather than assigned, since a comment inside a value makes the reader deliver
        // its text in several pieces.
        case QXmlStreamReader::Characters: text += xml.text(); break;
        case QXmlStreamReader::EndElement: return true;
        case QXmlStreamReader::StartElement:
            error = QStringLiteral("السطر %1: العنصر %2 داخل قيمة").arg(xml.lineNumber()).arg(xml.name());
            return false;
        case QXmlStreamReader::EntityReference:
            error = QStringLiteral("الملف يحوي كيانات غير مقبولة");
            return false;
        default: break;  // comments and processing instructions carry no value
        }
    }
    return true;  // the reader's own error says what ended the document
}

}  // namespace

// Walks the document by depth: 1 is the root, 2 a record, 3 a value. Values are gathered by slot
// while a record is open and decoded when it closes. A structural fault answers through refused,
// which carries no rows, whereas an undecodable value keeps the rows read so far.
ExchangeDownload parseExchangeFile(ExchangeKind kind, const QByteArray& body) {
    if (!isExchangeKind(kind)) return refused(unknownKind(kind));
    if (body.size() > kExchangeSizeLimit)
        return refused(QStringLiteral("حجم الملف أكبر من %1 ميجابايت").arg(kExchangeSizeLimit / (1024 * 1024)));
    const ExchangeKindInfo& info = exchangeKind(kind);
    const int columns = int(info.readElements.size());
    // Element name -> column; the service flag may arrive as "Schk", taken only without "schk".
    QStringList slotNames = info.readElements;
    const int flagColumn = kind == ExchangeKind::Products ? int(info.readElements.indexOf(QStringLiteral("schk"))) : -1;
    const int aliasSlot = columns;
    // For products the list gains an 18th name, at index 17, just past the real columns. For other
    // kinds the extra name is empty, which no XML element can match, so the slot stays unused.
    slotNames << (flagColumn >= 0 ? QStringLiteral("Schk") : QString());
    const auto slotOf = [&slotNames](QStringView name) {
        for (int i = 0; i < slotNames.size(); ++i)
            if (slotNames[i] == name) return i;
        return -1;
    };
    const int nameColumn = int(info.readElements.indexOf(info.nameElement));

    // The bare "0" the product and group writers put for an empty value reads back as empty.
    auto decode = [](const QString& text) -> QString {
        const QString bare = text.trimmed();
        if (bare.isEmpty() || bare == u"0") return QString();
        return FromUTF8(FromHex(text));
    };

    ExchangeDownload result;
    result.outcome = ExchangeDownload::Outcome::Listed;
    QXmlStreamReader xml(body);
    int depth = 0;
    QList<QString> raw(columns + 1);
    QList<bool> seen(columns + 1);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Without a document type no entity can be declared, so a small file cannot expand into a
        // huge text past the size limit checked above.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return refused(QStringLiteral("الملف يحوي تعريف نوع مستند غير مقبول"));
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = xml.name();
            if (depth == 1) {
                if (name != info.root)
                    return refused(QStringLiteral("جذر الملف %1 وليس %2: ليس ملف %3")
                                       .arg(name, info.root, info.suffix.mid(1)));
            } else if (depth == 2) {
                if (name != info.record)
                    return refused(QStringLiteral("السطر %1: %2 ليس سجلاً من %3")
                                       .arg(xml.lineNumber())
                                       .arg(name, info.root));
                if (result.rows.size() >= kExchangeRowLimit)
                    return refused(QStringLiteral("الملف يحوي أكثر من %1 سجل").arg(kExchangeRowLimit));
                // Cleared for each record; otherwise an element absent from this record would show
                // the previous record's value.
                raw.fill(QString());
                seen.fill(false);
            } else {
                const int slot = slotOf(name);
                QString text, error;
                if (!readValueText(xml, text, error)) return refused(error);
                // readValueText has already consumed the closing tag, so the loop will not see it.
                // Without this step the depth would stay at 3, and the record's own closing tag
                // would not be recognised.
                --depth;
                // The first element of a name counts, as a path lookup finds it.
                if (slot >= 0 && !seen[slot]) {
                    seen[slot] = true;
                    raw[slot] = std::move(text);
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth is lowered only after this test, so 2 means that a record is closing; the
            // root's closing tag arrives with depth 1 and adds no row.
            if (depth == 2) {
                const int record = int(result.rows.size()) + 1;
                // Tests presence, not content: a record whose name element is empty passes and
                // gives an empty cell.
                if (!seen[nameColumn])
                    return refused(QStringLiteral("السجل %1 بلا %2: ليس ملف %3")
                                       .arg(record)
                                       .arg(info.nameElement, info.suffix.mid(1)));
                // The plain spelling wins even when it is empty, because the test asks whether it
                // was seen and not what it held.
                if (flagColumn >= 0 && !seen[flagColumn] && seen[aliasSlot]) raw[flagColumn] = raw[aliasSlot];
                QStringList row;
                row.reserve(info.gridColumns);
                row << QString::number(record);
                for (int c = 0; c < columns; ++c) {
                    try {
                        row << decode(raw[c]);
                    } catch (const ConversionError& e) {
                        // The unfinished row is kept too, without padding. If the fifth element
                        // fails, the row holds the record number and four cells, so users of the
                        // rows must accept a short last one.
                        result.rows.append(row);
                        result.outcome = ExchangeDownload::Outcome::DecodeError;
                        qCWarning(lcExchange) << "record" << record << info.readElements[c] << e.description();
                        result.reason =
                            QStringLiteral("السجل %1 من الملف المنزّل يحمل في %2 قيمة غير مقروءة، صدّر الملف من جديد ثم أعد التنزيل")
                                .arg(record)
                                .arg(isolated(info.readElements[c]));
                        return result;
                    }
                }
                while (row.size() < info.gridColumns) row << QString();
                result.rows.append(std::move(row));
                // Lets the window repaint at records 256, 512 and so on. Other event handlers can
                // run at these points, before the result is complete.
                if (record % 256 == 0) QCoreApplication::processEvents();
            }
            --depth;
        }
    }
    // The loop also ends when the reader meets an error, so only this test tells a complete
    // document from a truncated one. An empty body ends here as well, as a premature end.
    if (xml.hasError()) {
        qCWarning(lcExchange) << "the downloaded file does not parse:" << xml.errorString() << "at line" << xml.lineNumber();
        return refused(QStringLiteral("الملف المنزّل تالف أو ناقص عند السطر %1، أعد التنزيل").arg(xml.lineNumber()));
    }
    return result;
}

QString downloadedRowWithoutNameText(int row) {
    return QStringLiteral("السطر %1 من القائمة المنزّلة بلا اسم، أكمله في الجهاز الآخر وصدّره من جديد ثم أعد التنزيل").arg(row);
}

QString downloadedValueRefusedText(int row, const QString& value, const QString& caption) {
    return downloadedLineText(row, value, caption) + QStringLiteral(" وهي ليست قيمة مقبولة") + downloadFixedThereText();
}

QString exchangeBaseAddress() { return installationSetting(QStringLiteral("Exchange/BaseAddress")); }

// Blocks the caller in a local event loop until the reply finishes. A missing address, a network
// error or a status other than 200 returns the result as constructed, without a reason text; an
// oversized or malformed reply returns a parse error with one.
ExchangeDownload downloadExchangeFile(ExchangeKind kind) {
    if (!isExchangeKind(kind)) return refused(unknownKind(kind));
    ExchangeDownload result;
    const QString base = exchangeBaseAddress();
    if (base.isEmpty()) return result;
    // The key is percent-encoded, so no character of it can change the address.
    const QUrl url(base + QStringLiteral("/toxml/export/upload/") +
                   QString::fromLatin1(QUrl::toPercentEncoding(exchangeFileName(kind))));
    if (!url.isValid()) return result;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // This timeout starts again whenever bytes move, so a slow but steady server could hold the
    // call much longer. The guard timer below bounds the total time.
    request.setTransferTimeout(kDownloadTimeoutMs);
    // A compressed body would be inflated before it is counted: ask for the bytes as they are.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = manager.get(request);
    // The reply holds no more than this unread; the body is taken as it arrives and counted,
    // so neither a declared nor a chunked body can grow past the limit.
    reply->setReadBufferSize(kReadBufferSize);
    QByteArray body;
    bool tooLarge = false;
    auto refuseIfTooLarge = [&](qint64 size) {
        if (size <= kExchangeSizeLimit || tooLarge) return;
        // Set before abort, because abort emits finished at once and handlers can run inside the
        // call; they must already see that the body is given up.
        tooLarge = true;
        body.clear();
        reply->abort();
    };
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        // A declared length over the limit ends the transfer before the body is read. Without the
        // header nothing is decided here, and the counting in readyRead takes over.
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid()) refuseIfTooLarge(declared.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (tooLarge) return;
        // Counts the waiting bytes before taking them, so the body never grows beyond the limit,
        // not even for a moment.
        refuseIfTooLarge(body.size() + reply->bytesAvailable());
        if (!tooLarge) body += reply->readAll();
    });
    guard.start(kDownloadTimeoutMs);
    // If the reply has already finished, its signal will not come again and the loop would wait
    // for a quit that never arrives.
    if (!reply->isFinished()) loop.exec();
    if (!tooLarge) {
        // Collects what was still unread when the reply finished, under the same limit as before.
        refuseIfTooLarge(body.size() + reply->bytesAvailable());
        if (!tooLarge) body += reply->readAll();
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();

    // Must come before the general failure test: the abort also leaves an error on the reply,
    // which would otherwise hide the reason.
    if (tooLarge)
        return refused(QStringLiteral("حجم الرد أكبر من %1 ميجابايت").arg(kExchangeSizeLimit / (1024 * 1024)));
    // Only a body of exactly these five bytes counts as an empty answer, and it does so whatever
    // the status, since the status is tested later.
    if (body == "false") {
        result.outcome = ExchangeDownload::Outcome::Empty;
        return result;
    }
    if (body.contains("HTTP Error")) return result;
    if (failed || status != 200) return result;
    return parseExchangeFile(kind, body);
}

ExchangeRowsModel::ExchangeRowsModel(int columns, QObject* parent) : QAbstractTableModel(parent), columns_(columns) {}

void ExchangeRowsModel::setRows(QList<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Blanks the texts but keeps the rows, so the row count stays and a dataChanged signal is enough.
// With no rows there is no valid index to report, hence the test.
void ExchangeRowsModel::clearCells() {
    for (QStringList& row : rows_)
        for (QString& cell : row) cell.clear();
    if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, columns_ - 1));
}

// Returns a copy in which each row has exactly columns_ cells. The stored rows may be shorter, as
// after a decode error, so callers can index this copy without checking.
QList<QStringList> ExchangeRowsModel::rows() const {
    QList<QStringList> out = rows_;
    for (QStringList& row : out) {
        while (row.size() < columns_) row << QString();
        if (row.size() > columns_) row.resize(columns_);
    }
    return out;
}

QString ExchangeRowsModel::text(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_) return QString();
    // value() gives an empty text for a cell that a short row does not have, where operator[]
    // would be out of range.
    return rows_[row].value(column);
}

// A valid parent is a cell, and cells in a flat table have no children, so the answer there must
// be 0.
int ExchangeRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ExchangeRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ExchangeRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    return text(index.row(), index.column());
}

void reportExchangeParseError(const QString& reason) {
    Platform::instance().message(shownFailureText(reason), QString(), MsgIcon::None);
    showError(kExchangeRetryText, kExchangeErrorTitle);
}

// True means a complete download, possibly cut to the row limit. On a decode error the model still
// receives the readable rows although the answer is false, so a caller that passes
// silentDecodeError has to look at the result itself.
bool downloadIntoRows(ExchangeKind kind, ExchangeRowsModel& rows, DownloadOptions options) {
    BusyCursor busy;
    // Emptied before the request, so that a failed download does not leave the previous list on
    // show as if it were new.
    rows.setRows({});
    ExchangeDownload d = downloadExchangeFile(kind);
    using Outcome = ExchangeDownload::Outcome;
    if (d.outcome == Outcome::Empty || d.outcome == Outcome::Ignored) return false;
    if (d.outcome == Outcome::ParseError) {
        reportExchangeParseError(d.reason);
        return false;
    }
    // A negative limit means no limit. With a limit of 100, a file of 250 records keeps the first
    // 100; a decode error further down is still reported, because the whole file was parsed before
    // the cut.
    if (options.rowLimit >= 0 && d.rows.size() > options.rowLimit) d.rows.resize(options.rowLimit);
    rows.setRows(std::move(d.rows));
    if (d.outcome == Outcome::DecodeError) {
        if (!options.silentDecodeError) showError(d.reason, kExchangeErrorTitle);
        return false;
    }
    return true;
}

}  // namespace tirvex

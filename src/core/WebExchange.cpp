#include "core/WebExchange.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QXmlStreamReader>
#include <stdexcept>

#include "core/HexUtf8.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

namespace tirvex {

namespace {

constexpr int kDownloadTimeoutMs = 30000;
constexpr qint64 kDownloadSizeLimit = 32 * 1024 * 1024;

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Numbers as the program writes them in text: no grouping, no trailing zeros.
QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    if (value.metaType().id() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

}  // namespace

const ExchangeKindInfo& exchangeKind(ExchangeKind kind) {
    static const ExchangeKindInfo products{
        QStringLiteral("_salestore.xml"), QStringLiteral("Store_Data"), QStringLiteral("Component"),
        QStringLiteral("Products"), QStringLiteral("0"), false,
        {"id", "Group_id", "Product", "Available", "ExactQ", "Buying_Value", "Selling_Value", "ReAmount", "Manuf_id",
         "BarCode", "ExpChk", "ExpDate", "ExpDateNo", "LastSold", "LastSoldNo", "OrderLimit", "schk"},
        18};
    static const ExchangeKindInfo groups{QStringLiteral("_groups.xml"), QStringLiteral("Store_Data"),
                                         QStringLiteral("Component"), QStringLiteral("Products_Group"),
                                         QStringLiteral("0"), false, {"id", "Groupt"}, 3};
    static const ExchangeKindInfo customers{
        QStringLiteral("_customers.xml"), QStringLiteral("Customer_Data"), QStringLiteral("details"),
        QStringLiteral("Customers"), QStringLiteral("none"), true,
        {"id", "Name", "ContactPerson", "Address", "City", "PostCode", "Country", "Phone", "Fax", "Mobile", "Email",
         "VatNo", "Comment", "Active", "MD", "RSD"},
        23};
    static const ExchangeKindInfo suppliers{
        QStringLiteral("_suppliers.xml"), QStringLiteral("Supplier_Data"), QStringLiteral("details"),
        QStringLiteral("Company"), QStringLiteral("none"), true,
        {"id", "Code", "Name", "Address", "Address1", "Phone1", "Phone2", "Fax", "Mobile", "City", "Zip", "Country",
         "WebSite", "Email", "Notetxt", "MD", "RSD"},
        18};
    static const ExchangeKindInfo transfers{
        QStringLiteral("_outstore.xml"), QStringLiteral("OutStore_Data"), QStringLiteral("Component"), QString(),
        QString(), false, {"id", "product", "amount", "price", "cost", "total", "unitcost", "serial"}, 10};
    switch (kind) {
    case ExchangeKind::Products: return products;
    case ExchangeKind::Groups: return groups;
    case ExchangeKind::Customers: return customers;
    case ExchangeKind::Suppliers: return suppliers;
    case ExchangeKind::Transfers: return transfers;
    }
    return products;
}

QString computeWebExchangeKey(const QString& company) {
    const QString secret = installationSetting(QStringLiteral("Exchange/KeySecret"));
    const QByteArray digest = QCryptographicHash::hash((secret + company).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()).left(32);
}

QString webExchangeKeyFromSetup() {
    Query q = db().query(QStringLiteral("SELECT Company FROM Setup WHERE id = 1"));
    if (!q.next()) return QString();
    return computeWebExchangeKey(q.toText(0));
}

QString exchangeFileName(ExchangeKind kind) { return session().WebExchangeKey + exchangeKind(kind).suffix; }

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
                throw std::runtime_error("The value of " + e.name.toStdString() + " is empty");
            } else if (info.encodeEmptyMark) {
                out += ToHex(ToUTF8(info.emptyMark)).toLatin1();
            } else {
                out += info.emptyMark.toLatin1();
            }
            out += "</" + name + ">" + kCrLf;
        }
        out += "</" + info.record.toLatin1() + ">" + kCrLf;
    }
    out += "</" + info.root.toLatin1() + ">" + kCrLf;
    return out;
}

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
        for (int c = 0; c < q.columnCount(); ++c) record.append({q.columnName(c), q.value(c)});
        records.append(record);
    }
    return records;
}

bool exportExchangeFile(ExchangeKind kind, const std::function<QList<ExchangeRecord>()>& records) {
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
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error(QStringLiteral("The file %1 cannot be written: %2")
                                         .arg(path, file.errorString())
                                         .toStdString());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), kExchangeErrorTitle);
        return false;
    }
    return true;
}

ExchangeDownload parseExchangeFile(ExchangeKind kind, const QByteArray& body) {
    const ExchangeKindInfo& info = exchangeKind(kind);
    ExchangeDownload result;
    QXmlStreamReader xml(body);
    QList<QMap<QString, QString>> raw;
    int depth = 0;
    bool inRoot = false, inRecord = false;
    QMap<QString, QString> current;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            result.outcome = ExchangeDownload::Outcome::ParseError;
            result.reason = QStringLiteral("Document type declarations are not accepted");
            return result;
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 1) {
                inRoot = name == info.root;
            } else if (depth == 2 && inRoot) {
                inRecord = name == info.record;
                current.clear();
            } else if (depth == 3 && inRecord) {
                // The first element of a name counts, as a path lookup finds it.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
                if (!current.contains(name)) current.insert(name, text);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2 && inRecord) {
                raw.append(current);
                inRecord = false;
            }
            --depth;
        }
    }
    if (xml.hasError()) {
        result.outcome = ExchangeDownload::Outcome::ParseError;
        result.reason = xml.errorString();
        return result;
    }

    // The bare "0" the product and group writers put for an empty value reads back as empty.
    auto decode = [](const QString& text) -> QString {
        const QString bare = text.trimmed();
        if (bare.isEmpty() || bare == u"0") return QString();
        return FromUTF8(FromHex(text));
    };
    result.outcome = ExchangeDownload::Outcome::Listed;
    const int lenientFrom = info.readElements.indexOf(QStringLiteral("ExpDate"));
    bool lenient = false;
    for (int r = 0; r < raw.size(); ++r) {
        QStringList row{QString::number(r + 1)};
        for (int c = 0; c < info.readElements.size(); ++c) {
            QString name = info.readElements[c];
            // The service flag may arrive under either spelling.
            if (kind == ExchangeKind::Products && name == u"schk" && !raw[r].contains(name)) name = QStringLiteral("Schk");
            if (kind == ExchangeKind::Products && r == 0 && c == lenientFrom) lenient = true;
            const auto it = raw[r].constFind(name);
            if (it == raw[r].constEnd()) {
                row << QString();
                continue;
            }
            try {
                row << decode(*it);
            } catch (const ConversionError&) {
                if (!lenient) {
                    result.rows.append(row);
                    result.outcome = ExchangeDownload::Outcome::DecodeError;
                    return result;
                }
                row << QString();
            }
        }
        while (row.size() < info.gridColumns) row << QString();
        result.rows.append(row);
        QCoreApplication::processEvents();
    }
    return result;
}

QString exchangeBaseAddress() { return installationSetting(QStringLiteral("Exchange/BaseAddress")); }

ExchangeDownload downloadExchangeFile(ExchangeKind kind) {
    ExchangeDownload result;
    const QString base = exchangeBaseAddress();
    if (base.isEmpty()) return result;
    const QUrl url(base + QStringLiteral("/toxml/export/upload/") + exchangeFileName(kind));
    if (!url.isValid()) return result;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kDownloadTimeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kDownloadSizeLimit) reply->abort();
    });
    guard.start(kDownloadTimeoutMs);
    if (!reply->isFinished()) loop.exec();
    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();

    if (body == "false") {
        result.outcome = ExchangeDownload::Outcome::Empty;
        return result;
    }
    if (body.contains("HTTP Error")) return result;
    if (failed || status != 200) return result;
    return parseExchangeFile(kind, body);
}

void reportExchangeParseError(const QString& reason) {
    Platform::instance().message(reason, QString(), MsgIcon::None);
    showError(kExchangeRetryText, kExchangeErrorTitle);
}

}  // namespace tirvex

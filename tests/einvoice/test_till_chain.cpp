// Each till's chain: its identity made once in its settings file, its counter +1 for every document
// in the save's own transaction, the previous hash carried on, the record beside the database that a
// restored older copy cannot go behind, and a folder copied to another PC that signs nothing.
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUuid>

#include "TestFolder.h"
#include "Tools.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/SettingsFile.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/Till.h"
#include "einvoice/TillKey.h"

using namespace tirvex;
using namespace tirvex::einvoice;
using namespace tirvex::test;

namespace {

const QString kMachine = QStringLiteral("0123456789abcdef0123456789abcdef");

Document simplified(const QString& number) {
    Document d;
    d.number = number;
    d.issueDate = QDate(2026, 7, 12);
    d.issueTime = QTime(10, 0, 0);
    d.seller.name = QStringLiteral("متجر الحاسب");
    d.seller.vatNumber = QStringLiteral("300000000000003");
    DocumentLine l;
    l.name = QStringLiteral("فأرة");
    l.price = Currency::fromDouble(100);
    l.net = l.price;
    l.vat = Currency::fromDouble(15);
    l.withVat = Currency::fromDouble(115);
    d.lines = {l};
    d.lineTotal = d.taxExclusive = l.net;
    d.vatTotal = l.vat;
    d.taxInclusive = d.payable = l.withVat;
    return d;
}

struct Row {
    qint64 counter;
    QString pih;
    QString hash;
    QByteArray xml;
};

QList<Row> chainRows() {
    QList<Row> rows;
    Query q = db().query(QStringLiteral("SELECT Icv, Pih, Hash, Xml FROM EInvoice_Documents ORDER BY Icv"));
    while (q.next()) rows.append({q.toInt(0), q.toText(1), q.toText(2), q.toBlob(3)});
    return rows;
}

}  // namespace

class TestTillChain : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder_;
    TillIdentity till_;

    QString record() const { return ChainRecordPath(databasePath()); }

    // One save: the document signed in its transaction, committed (or not), the record moved after.
    ChainedDocument save(const QString& number, bool commit = true, bool recordAfter = true, const QString& machine = kMachine) {
        TillChain chain(db(), till_, machine, record());
        Transaction t(db());
        ChainedDocument d = chain.sign(simplified(number), ShopDocument::Sale, number.toLongLong(), QDateTime::currentDateTimeUtc());
        if (!d.ok() || !commit) return d;
        t.commit();
        if (recordAfter) chain.committed();
        return d;
    }

private slots:
    void init() {
        folder_ = std::make_unique<TestFolder>();
        QString error;
        const std::optional<TillIdentity> till = EnsureTillIdentity(settingsPath(), kMachine, &error);
        QVERIFY2(till, qPrintable(error));
        till_ = *till;
    }
    void cleanup() { folder_.reset(); }

    // Made once, at the first start: a UUID, the PC, a secret, in the owner's settings file alone.
    void identityMadeOnce() {
        QVERIFY(!QUuid::fromString(till_.uuid).isNull());
        QCOMPARE(till_.machineId, kMachine);
        QCOMPARE(QByteArray::fromBase64(till_.secret).size(), 32);
        QCOMPARE(settingsFileValue(settingsPath(), QStringLiteral("EInvoice/Till")).value_or(QString()), till_.uuid);
        const std::optional<TillIdentity> again = EnsureTillIdentity(settingsPath(), QStringLiteral("another PC"));
        QVERIFY(again);
        QCOMPARE(again->uuid, till_.uuid);
        QCOMPARE(again->machineId, kMachine);
        QCOMPARE(again->secret, till_.secret);
        QCOMPARE(QFileInfo(settingsPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // Counters 1, 2, 3; the first takes the authority's first hash, each next the one before; the
    // stored bytes hash to the stored hash; the record beside the database follows, its owner's alone.
    void chainMovesWithEachSave() {
        for (const char* number : {"101", "102", "103"}) QVERIFY2(save(QString::fromLatin1(number)).ok(), number);
        const QList<Row> rows = chainRows();
        QCOMPARE(rows.size(), 3);
        QString previous = QString::fromLatin1(kFirstPreviousHash);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].counter, qint64(i + 1));
            QCOMPARE(rows[i].pih, previous);
            QCOMPARE(QString::fromLatin1(InvoiceHash(rows[i].xml)), rows[i].hash);
            QVERIFY(rows[i].xml.contains("<cbc:UUID>" + QByteArray::number(i + 1) + "</cbc:UUID>"));
            previous = rows[i].hash;
        }
        // The record names the last save's document, synced before its commit, and the one before it.
        const std::optional<ChainRecord> r = ReadChainRecord(record());
        QVERIFY(r);
        QCOMPARE(r->pendingCounter, 3);
        QCOMPARE(r->pendingHash, previous);
        QCOMPARE(r->counter, 2);
        QCOMPARE(r->hash, rows[1].hash);
        QCOMPARE(QFileInfo(record()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // The key is stored encrypted under the settings file's secret, and opens with it alone.
        const QByteArray pem = db().scalar(QStringLiteral("SELECT KeyPem FROM EInvoice_Tills")).toByteArray();
        QVERIFY(pem.startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----"));
        QVERIFY(!TillKey::fromEncryptedPem(pem, till_.secret).isNull());
        QVERIFY(TillKey::fromEncryptedPem(pem, "guess").isNull());
    }

    // A save rolled back takes no counter; one killed between its commit and its record is still its
    // own, and the chain goes on with no gap or repeat.
    void rollbackAndKillTakeNoNumber() {
        QVERIFY(save(QStringLiteral("1")).ok());
        QVERIFY(save(QStringLiteral("2"), false).ok());  // signed, then rolled back
        QCOMPARE(chainRows().size(), 1);
        QVERIFY(save(QStringLiteral("3"), true, false).ok());  // committed, the record not moved
        const ChainedDocument next = save(QStringLiteral("4"));
        QVERIFY2(next.ok(), qPrintable(next.refusal));
        QCOMPARE(next.lostFrom, 0);
        const QList<Row> rows = chainRows();
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(rows[i].counter, qint64(i + 1));
        QCOMPARE(rows[2].pih, rows[1].hash);
    }

    // A save that signs twice (a credit note and an invoice) and rolls back takes neither counter.
    void twoSignaturesRolledBack() {
        QVERIFY(save(QStringLiteral("1")).ok());
        {
            TillChain chain(db(), till_, kMachine, record());
            Transaction t(db());
            QVERIFY(chain.sign(simplified(QStringLiteral("2")), ShopDocument::Sale, 2, QDateTime::currentDateTimeUtc()).ok());
            QCOMPARE(chain.sign(simplified(QStringLiteral("3")), ShopDocument::Sale, 3, QDateTime::currentDateTimeUtc()).counter, 3);
        }
        const ChainedDocument next = save(QStringLiteral("4"));
        QVERIFY2(next.ok(), qPrintable(next.refusal));
        QCOMPARE(next.counter, 2);
        QCOMPARE(next.lostFrom, 0);
    }

    // An older copy of the database brought back: the chain goes on from the record beside it, and
    // the counters the copy lost are named.
    void restoredOlderCopyReusesNoCounter() {
        for (const char* number : {"1", "2", "3"}) QVERIFY(save(QString::fromLatin1(number)).ok());
        const QList<Row> before = chainRows();
        // What the copy held: the first document alone.
        db().exec(QStringLiteral("DELETE FROM EInvoice_Documents WHERE Icv > 1"));
        db().exec(QStringLiteral("UPDATE EInvoice_Tills SET LastIcv = 1, LastHash = ?"), {before[0].hash});
        const ChainedDocument next = save(QStringLiteral("4"));
        QVERIFY2(next.ok(), qPrintable(next.refusal));
        QCOMPARE(next.counter, 4);
        QCOMPARE(next.lostFrom, 2);
        QCOMPARE(next.lostTo, 3);
        QCOMPARE(chainRows().last().pih, before[2].hash);
    }

    // A folder copied to another PC, or one whose database another copy of the till moved on,
    // signs nothing: the save is refused in Arabic and nothing is stored.
    void copiedFolderSignsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("another PC") << "machine";
        QTest::newRow("database ahead of the record") << "ahead";
        QTest::newRow("record of another till") << "record";
    }
    void copiedFolderSignsNothing() {
        QFETCH(QString, how);
        QVERIFY(save(QStringLiteral("1")).ok());
        QString machine = kMachine;
        if (how == QLatin1String("machine")) machine = QStringLiteral("fedcba9876543210fedcba9876543210");
        if (how == QLatin1String("ahead")) db().exec(QStringLiteral("UPDATE EInvoice_Tills SET LastIcv = 5"));
        if (how == QLatin1String("record")) {
            ChainRecord other{QStringLiteral("another-till"), 1, QStringLiteral("x")};
            QCOMPARE(WriteChainRecord(record(), other), 0);
        }
        const ChainedDocument refused = save(QStringLiteral("2"), true, true, machine);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.refusal, QStringLiteral("نقطة البيع هذه منسوخة من جهاز آخر ولا توقع الفواتير حتى تسجل لدى الهيئة كنقطة بيع مستقلة"));
        QCOMPARE(chainRows().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTillChain)
#include "test_till_chain.moc"

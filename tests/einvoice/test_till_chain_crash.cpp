// A till's chain through kills at random moments of its saves: however many saves a kill cuts
// short, the stored documents count 1, 2, 3… with no gap, fork or repeat, each carries the hash
// of the one before, and every save reported done is there. A short run here; `make test-long`
// (TIRVEX_LONG set) takes it through 200 saves.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

#include "ChildProcess.h"
#include "TestFolder.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/Till.h"

using namespace tirvex;
using namespace tirvex::einvoice;
using namespace tirvex::test;

namespace {

const QString kMachine = QStringLiteral("crash-test-machine");

Document document(qint64 n) {
    Document d;
    d.number = QString::number(n);
    d.issueDate = QDate(2026, 7, 12);
    d.issueTime = QTime(9, 0, 0);
    d.seller.name = QStringLiteral("متجر الحاسب");
    d.seller.vatNumber = QStringLiteral("300000000000003");
    DocumentLine l;
    l.name = QStringLiteral("كابل");
    l.price = l.net = d.lineTotal = d.taxExclusive = Currency::fromUnits(100000 + n * 100);
    l.vat = d.vatTotal = Currency::fromUnits(15000 + n * 15);
    l.withVat = d.taxInclusive = d.payable = l.net + l.vat;
    d.lines = {l};
    return d;
}

// The child: signs one document a save, each in its own transaction, reporting each committed one.
int runBurst(const QString& folder) {
    openChildShop(folder);
    const std::optional<TillIdentity> till = EnsureTillIdentity(settingsPath(), kMachine);
    if (!till) return 3;
    for (qint64 n = 1; n < 1000000; ++n) {
        TillChain chain(db(), *till, kMachine, ChainRecordPath(databasePath()));
        Transaction t(db());
        const ChainedDocument d = chain.sign(document(n), ShopDocument::Sale, n, QDateTime::currentDateTimeUtc());
        if (!d.ok()) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(d.refusal));
            return 2;
        }
        t.commit();
        chain.committed();
        std::printf("saved %lld\n", static_cast<long long>(d.counter));
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

class TestTillChainCrash : public QObject {
    Q_OBJECT

private slots:
    void killsLeaveAWholeChain() {
        TestFolder folder;
        QVERIFY(EnsureTillIdentity(settingsPath(), kMachine));
        session().DbConnection.reset();
        const int target = qEnvironmentVariableIsSet("TIRVEX_LONG") ? 200 : 30;
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        qint64 reported = 0;
        int kills = 0;
        while (reported < target && kills < 400) {
            ChildRun run{{QStringLiteral("--burst"), folder.path(), QStringLiteral("0")}, 40};
            QByteArray out;
            runChildUntilKilled(run, random, out);
            if (QTest::currentTestFailed()) return;
            ++kills;
            for (const QByteArray& line : out.split('\n'))
                if (line.startsWith("saved ")) reported = std::max(reported, line.mid(6).toLongLong());
        }
        session().DbConnection = Database::open(databasePath(), folder.key());
        Query q = db().query(QStringLiteral("SELECT Icv, Pih, Hash, Xml FROM EInvoice_Documents ORDER BY Icv"));
        qint64 expected = 0;
        QString previous = QString::fromLatin1(kFirstPreviousHash);
        while (q.next()) {
            ++expected;
            QCOMPARE(q.toInt(0), expected);
            QCOMPARE(q.toText(1), previous);
            QCOMPARE(QString::fromLatin1(InvoiceHash(q.toBlob(3))), q.toText(2));
            previous = q.toText(2);
        }
        QVERIFY2(expected >= reported, qPrintable(QStringLiteral("%1 reported, %2 stored").arg(reported).arg(expected)));
        QCOMPARE(db().scalar(QStringLiteral("SELECT LastIcv FROM EInvoice_Tills")).toLongLong(), expected);
        qInfo("%lld documents through %d kills", static_cast<long long>(expected), kills);
    }
};

int main(int argc, char** argv) {
    if (const auto call = childCall(argc, argv)) return runBurst(call->folder);
    QCoreApplication app(argc, argv);
    TestTillChainCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_till_chain_crash.moc"

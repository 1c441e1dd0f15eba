// The seller's and the buyer's details as the tax authority's documents need them: each check
// answers nothing for a sound value and Arabic words for a wrong one; the setup row keeps them.
#include <QTest>

#include "TestFolder.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Session.h"
#include "core/TaxDetails.h"

using namespace tirvex;

// Qt Test pairs a slot with the data slot of the same name plus _data and runs it once for each
// row, so the two must be renamed together. Only setupRowKeepsThem opens a shop folder; the other
// checks work on plain strings.
class TestTaxDetails : public QObject {
    Q_OBJECT

private slots:
    // A sound number is 15 digits that start and end with 3. Each wrong row but the empty one
    // breaks a single rule: "30000000000A003" still has 15 characters and both its 3s, so only the
    // letter can fail it.
    void vatNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound") << QStringLiteral("300000000000003") << true;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣") << true;
        QTest::newRow("spaces around") << QStringLiteral(" 310123456700003 ") << true;
        QTest::newRow("14 digits") << QStringLiteral("30000000000003") << false;
        QTest::newRow("16 digits") << QStringLiteral("3000000000000003") << false;
        QTest::newRow("first not 3") << QStringLiteral("100000000000003") << false;
        QTest::newRow("last not 3") << QStringLiteral("300000000000001") << false;
        QTest::newRow("a letter") << QStringLiteral("30000000000A003") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void vatNumber() {
        QFETCH(QString, number);
        QFETCH(bool, sound);
        QCOMPARE(VatNumberProblem(number).isEmpty(), sound);
        // The answer for a wrong number has to name the VAT number field. A sound number answers
        // with an empty string, so there is nothing to search in those rows.
        if (!sound) QVERIFY(VatNumberProblem(number).contains(QStringLiteral("الرقم الضريبي")));
    }

    void sellerId_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("sound");
        // The id and its scheme are optional only as a pair: both empty is sound, while either one
        // without the other is refused further down.
        QTest::newRow("neither") << QString() << QString() << true;
        // The rows come from the program's own list, so a scheme added there is tested here
        // without a change. "NAT" below has to stay outside that list.
        for (const QString& scheme : SellerIdSchemes()) QTest::newRow(qPrintable(scheme)) << QStringLiteral("1010010000") << scheme << true;
        QTest::newRow("no scheme") << QStringLiteral("1010010000") << QString() << false;
        QTest::newRow("unknown scheme") << QStringLiteral("1010010000") << QStringLiteral("NAT") << false;
        QTest::newRow("scheme alone") << QString() << QStringLiteral("CRN") << false;
        QTest::newRow("a dash") << QStringLiteral("1010-0100") << QStringLiteral("CRN") << false;
        QTest::newRow("Arabic letters") << QStringLiteral("سجل١٠١") << QStringLiteral("CRN") << false;
    }
    void sellerId() {
        QFETCH(QString, id);
        QFETCH(QString, scheme);
        QFETCH(bool, sound);
        QCOMPARE(SellerIdProblem(id, scheme).isEmpty(), sound);
    }

    void address_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("problem");
        // The order is street, building number, district, city, postal code, additional number,
        // and address() passes the parts on by position. Each later row starts from a fresh copy
        // of this list, so it carries one fault.
        const QStringList sound{QStringLiteral("طريق الملك فهد"), QStringLiteral("1234"), QStringLiteral("العليا"),
                                QStringLiteral("الرياض"), QStringLiteral("12211"), QStringLiteral("5678")};
        QTest::newRow("sound") << sound << true << QString();
        QStringList p = sound;
        p[1] = QStringLiteral("١٢٣٤");
        QTest::newRow("Arabic-Indic building number") << p << true << QString();
        p = sound;
        // The rows with a malformed number pass false for whole: a part that is filled in must
        // have the right form even when missing parts are allowed.
        p[1] = QStringLiteral("123");
        QTest::newRow("building of 3 digits") << p << false << QStringLiteral("رقم المبنى يتكون من 4 أرقام");
        p = sound;
        p[4] = QStringLiteral("1221");
        QTest::newRow("postal code of 4 digits") << p << false << QStringLiteral("الرمز البريدي يتكون من 5 أرقام");
        p = sound;
        p[5] = QStringLiteral("56a8");
        QTest::newRow("additional number with a letter") << p << false << QStringLiteral("الرقم الإضافي يتكون من 4 أرقام");
        p = sound;
        p[2].clear();
        QTest::newRow("no district, whole") << p << true << QStringLiteral("أدخل اسم الحي");
        QTest::newRow("no district, a part") << p << false << QString();
        // QStringList(6) holds six empty strings, which address() needs because it reads parts[0]
        // to parts[5] unchecked. With whole set, all six are missing and the street is the one
        // reported.
        QTest::newRow("nothing, a part") << QStringList(6) << false << QString();
        QTest::newRow("nothing, whole") << QStringList(6) << true << QStringLiteral("أدخل اسم الشارع");
    }
    void address() {
        QFETCH(QStringList, parts);
        QFETCH(bool, whole);
        QFETCH(QString, problem);
        QCOMPARE(AddressProblem({parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]}, whole), problem);
    }

    // The setup row keeps the seller's details and the switch, digits as ASCII; the integration is
    // off in a new shop.
    void setupRowKeepsThem() {
        test::TestFolder folder;
        QVERIFY(!readCompanySetup(db()).eInvoicing);
        // The row is read first and then changed, so the fields this test doesn't set are written
        // back as they were.
        CompanySetup s = readCompanySetup(db());
        s.company = QStringLiteral("متجر الحاسب");
        s.taxNo = QStringLiteral("300000000000003");
        // The id and the building number go in with Arabic-Indic digits and must come back as
        // 1010010000 and 1234. They are compared with literals below, since s was filled with the
        // other digits.
        s.sellerId = QStringLiteral("١٠١٠٠١٠٠٠٠");
        s.sellerIdScheme = QStringLiteral("CRN");
        s.address2 = {QStringLiteral("طريق الملك فهد"), QStringLiteral("١٢٣٤"), QStringLiteral("العليا"),
                      QStringLiteral("الرياض"), QStringLiteral("12211"), QStringLiteral("5678")};
        s.eInvoicing = true;
        writeCompanySetup(db(), s);
        const CompanySetup back = readCompanySetup(db());
        QCOMPARE(back.sellerId, QStringLiteral("1010010000"));
        QCOMPARE(back.sellerIdScheme, QStringLiteral("CRN"));
        QCOMPARE(back.address2.street, s.address2.street);
        QCOMPARE(back.address2.buildingNumber, QStringLiteral("1234"));
        QCOMPARE(back.address2.district, s.address2.district);
        QCOMPARE(back.address2.city, s.address2.city);
        QCOMPARE(back.address2.postalCode, QStringLiteral("12211"));
        QCOMPARE(back.address2.additionalNumber, QStringLiteral("5678"));
        QVERIFY(back.eInvoicing);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class, or the program won't link.
QTEST_MAIN(TestTaxDetails)
#include "test_tax_details.moc"

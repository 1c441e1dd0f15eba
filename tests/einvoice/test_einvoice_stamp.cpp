// The signed documents judged by the tax authority's own readers: the UBL schema (the JDK's
// validator), both rule files (Saxon), the hash recomputed outside (Saxon, xmllint, openssl), the
// signature verified by openssl with the certificate's key, and the authority's samples.
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>
#include <cmath>

#include "AuthorityReaders.h"
#include "TaxQr.h"
#include "Tools.h"
#include "einvoice/EDocument.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/NineTagQr.h"
#include "einvoice/Stamp.h"
#include "einvoice/TillKey.h"
#include "einvoice/UblWriter.h"

using namespace tirvex;
using namespace tirvex::einvoice;
using namespace tirvex::test;

namespace {

Currency sar(double amount) { return Currency::fromDouble(amount); }
Currency round2(double amount) { return Currency::fromDouble(std::round(amount * 100) / 100); }

PartyDetails seller() {
    return {QStringLiteral("متجر الحاسب للتجارة"), QStringLiteral("300000000000003"), QStringLiteral("1010010000"),
            QStringLiteral("CRN"), QStringLiteral("طريق الملك فهد"), QStringLiteral("1234"), QStringLiteral("العليا"),
            QStringLiteral("الرياض"), QStringLiteral("12211"), QStringLiteral("5678")};
}

PartyDetails vatBuyer() {
    return {QStringLiteral("شركة الأفق المحدودة"), QStringLiteral("311111111100003"), {}, {},
            QStringLiteral("شارع التحلية"), QStringLiteral("4321"), QStringLiteral("الروضة"), QStringLiteral("جدة"),
            QStringLiteral("23435"), QStringLiteral("8765")};
}

// A line priced before VAT: net = quantity x price - discount, its VAT rounded to the halala.
DocumentLine line(const QString& name, double quantity, double price, double discount = 0, double rate = 15) {
    DocumentLine l;
    l.name = name;
    l.quantity = quantity;
    l.price = sar(price);
    l.discount = sar(discount);
    l.net = round2(quantity * price - discount);
    l.vat = round2(l.net.toDouble() * rate / 100);
    l.withVat = l.net + l.vat;
    l.ratePercent = rate;
    if (rate == 0) {
        l.category = u'Z';
        l.exemptionCode = QStringLiteral("VATEX-SA-35");
        l.exemptionReason = QStringLiteral("Medicines and medical equipment");
    }
    return l;
}

// A line of a shop whose prices hold VAT: the amount with VAT is the price, the VAT is taken out of it.
DocumentLine inclusiveLine(const QString& name, double quantity, double priceWithVat, double rate = 15) {
    DocumentLine l = line(name, quantity, 0, 0, rate);
    l.withVat = round2(quantity * priceWithVat);
    l.net = round2(l.withVat.toDouble() / (1 + rate / 100));
    l.vat = l.withVat - l.net;
    // The net price to four decimals, as the stored line keeps it; what it leaves is the discount.
    l.price = Currency::fromDouble(std::ceil(l.net.toDouble() / quantity * 10000) / 10000);
    l.discount = round2(quantity * l.price.toDouble()) - l.net;
    return l;
}

Document document(DocumentType type, bool standard, QList<DocumentLine> lines, double invoiceDiscount = 0) {
    Document d;
    d.type = type;
    d.standard = standard;
    d.number = QStringLiteral("INV-1001");
    d.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
    d.issueDate = QDate(2026, 7, 12);
    d.issueTime = QTime(14, 30, 5);
    d.counter = 7;
    d.previousHash = QString::fromLatin1(kFirstPreviousHash);
    d.seller = seller();
    if (standard) {
        d.buyer = vatBuyer();
        d.supplyDate = d.issueDate;
    }
    if (type != DocumentType::Invoice) {
        d.billingReference = QStringLiteral("INV-1000");
        d.reason = QStringLiteral("إرجاع بضاعة");
    }
    d.lines = lines;
    for (const DocumentLine& l : lines) d.lineTotal += l.net;
    Currency vat;
    for (const DocumentLine& l : lines) vat += l.vat;
    if (invoiceDiscount != 0) {
        DocumentAllowance a;
        a.amount = sar(invoiceDiscount);
        a.vat = round2(invoiceDiscount * 0.15);
        d.allowances.append(a);
        d.allowanceTotal = a.amount;
        vat -= a.vat;
    }
    d.taxExclusive = d.lineTotal - d.allowanceTotal;
    d.vatTotal = vat;
    d.taxInclusive = d.taxExclusive + d.vatTotal;
    d.payable = d.taxInclusive;
    return d;
}

struct Case {
    QString name;
    Document document;
};

QList<Case> cases() {
    const QString laptop = QStringLiteral("حاسب محمول لينوفو");
    const QString mouse = QStringLiteral("فأرة لاسلكية");
    QList<DocumentLine> halalas;
    for (int i = 1; i <= 9; ++i) halalas.append(line(QStringLiteral("كابل %1").arg(i), i, 3.33 + i * 0.07));
    return {
        {QStringLiteral("simplified-one-line"), document(DocumentType::Invoice, false, {line(laptop, 1, 2500)})},
        {QStringLiteral("standard-one-line"), document(DocumentType::Invoice, true, {line(laptop, 1, 2500)})},
        {QStringLiteral("simplified-halalas"), document(DocumentType::Invoice, false, halalas)},
        {QStringLiteral("standard-halalas"), document(DocumentType::Invoice, true, halalas)},
        {QStringLiteral("simplified-discounts"),
         document(DocumentType::Invoice, false, {line(laptop, 2, 1999.99, 150), line(mouse, 3, 45.5, 10.25)}, 50)},
        {QStringLiteral("standard-discounts"),
         document(DocumentType::Invoice, true, {line(laptop, 2, 1999.99, 150), line(mouse, 3, 45.5, 10.25)}, 50)},
        {QStringLiteral("simplified-inclusive"),
         document(DocumentType::Invoice, false, {inclusiveLine(laptop, 1, 2999), inclusiveLine(mouse, 3, 49.99)})},
        {QStringLiteral("standard-zero-rate"),
         document(DocumentType::Invoice, true, {line(laptop, 1, 2500), line(QStringLiteral("جهاز قياس السكر"), 2, 80, 0, 0)})},
        {QStringLiteral("simplified-credit-inclusive"),
         document(DocumentType::CreditNote, false, {inclusiveLine(mouse, 2, 49.99)})},
        {QStringLiteral("standard-credit"), document(DocumentType::CreditNote, true, {line(laptop, 1, 2500, 100)})},
        {QStringLiteral("simplified-debit"), document(DocumentType::DebitNote, false, {line(mouse, 1, 12.5)})},
        {QStringLiteral("standard-debit"), document(DocumentType::DebitNote, true, {line(mouse, 1, 12.5)})},
    };
}

// The key and the certificate every case signs with.
struct Signer {
    TillKey key = TillKey::generate();
    QByteArray certificate = key.selfSignedCertificate(QStringLiteral("TRVX-till-1"), seller().name);
};

QString sampleFile(const QString& name) { return zatcaData() + QStringLiteral("/Samples/") + name; }

QByteArray between(const QByteArray& text, const QByteArray& open, const QByteArray& close, int from = 0) {
    const int start = text.indexOf(open, from);
    if (start < 0) return {};
    const int end = text.indexOf(close, start + open.size());
    return text.mid(start + open.size(), end - start - open.size());
}

}  // namespace

class TestEInvoiceStamp : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Signer signer_;
    QMap<QString, SignedDocument> signed_;

    QString documentsFolder() const { return dir_.filePath(QStringLiteral("documents")); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(!signer_.key.isNull());
        QVERIFY(!signer_.certificate.isEmpty());
        QDir().mkpath(documentsFolder());
        for (const Case& c : cases()) {
            const SignedDocument s = SignDocument(c.document, signer_.key, signer_.certificate,
                                                  QDateTime(QDate(2026, 7, 12), QTime(11, 30, 6), Qt::UTC));
            QVERIFY2(s.ok(), qPrintable(c.name));
            signed_[c.name] = s;
            QFile file(documentsFolder() + u'/' + c.name + QStringLiteral(".xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(s.xml);
        }
    }

    // The hash reproduces the authority's samples whose digests match their content.
    void sampleDigests_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("simplified invoice") << QStringLiteral("Simplified/Invoice/Simplified_Invoice.xml")
                                            << QByteArray("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk=");
        QTest::newRow("standard credit note") << QStringLiteral("Standard/Credit/Standard_Credit_Note.xml")
                                              << QByteArray("82YsA1b2AhT8UT/lanYish5J8cy/794+yxROkE7kDmk=");
        QTest::newRow("standard debit note") << QStringLiteral("Standard/Debit/Standard_Debit_Note.xml")
                                             << QByteArray("Jzh8E40Z6pBHsXD9wd0Rqx6h6CPRQGMPHUu6WUVkzfs=");
    }
    void sampleDigests() {
        REQUIRE_AUTHORITY_READERS();
        QFETCH(QString, sample);
        QFETCH(QByteArray, digest);
        const QByteArray xml = readFile(sampleFile(sample));
        QVERIFY(!xml.isEmpty());
        QCOMPARE(InvoiceHash(xml), digest);
        // The digest the sample states is the one computed.
        QCOMPARE(between(xml, "<ds:DigestValue>", "</ds:DigestValue>"), digest);
    }

    // The stamp's other digests as the authority computes them, from a sample's own values: the
    // certificate's digest, its issuer and decimal serial, and the signed properties' digest.
    void sampleSignedProperties() {
        REQUIRE_AUTHORITY_READERS();
        const QByteArray xml = readFile(sampleFile(QStringLiteral("Simplified/Invoice/Simplified_Invoice.xml")));
        const QByteArray certificate = QByteArray::fromBase64(between(xml, "<ds:X509Certificate>", "</ds:X509Certificate>"));
        const CertificateFacts facts = ReadCertificate(certificate);
        QCOMPARE(facts.issuer, QString::fromUtf8(between(xml, "<ds:X509IssuerName>", "</ds:X509IssuerName>")));
        QCOMPARE(facts.serial, QString::fromUtf8(between(xml, "<ds:X509SerialNumber>", "</ds:X509SerialNumber>")));
        Stamp stamp;
        stamp.certificateDigest = CertificateDigest(certificate);
        const int propertiesAt = xml.indexOf("<xades:SignedProperties");
        QCOMPARE(stamp.certificateDigest, between(xml, "<ds:DigestValue>", "</ds:DigestValue>", propertiesAt));
        stamp.signingTime = QString::fromUtf8(between(xml, "<xades:SigningTime>", "</xades:SigningTime>"));
        stamp.issuer = facts.issuer;
        stamp.serial = facts.serial;
        const int reference = xml.indexOf("URI=\"#xadesSignedProperties\"");
        QCOMPARE(Sha256HexBase64(SignedPropertiesText(stamp, true)), between(xml, "<ds:DigestValue>", "</ds:DigestValue>", reference));
        // The document carries the same text at its place, without the namespaces repeated.
        QVERIFY(xml.contains(SignedPropertiesText(stamp, false)));
        // And the sample's own signature is over the hash bytes, as ours is.
        QVERIFY(VerifyWithCertificate(certificate, QByteArray::fromBase64("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk="),
                                      QByteArray::fromBase64(between(xml, "<ds:SignatureValue>", "</ds:SignatureValue>"))));
    }

    // Every kind of document passes the UBL schema in the JDK's validator.
    void schema() {
        REQUIRE_AUTHORITY_READERS();
        QStringList files;
        for (const QString& name : signed_.keys()) files << documentsFolder() + u'/' + name + QStringLiteral(".xml");
        const QMap<QString, QString> verdicts = schemaVerdicts(files);
        for (const QString& file : files) QVERIFY2(verdicts.value(file) == QLatin1String("OK"), qPrintable(verdicts.value(file)));
    }

    // Both rule files find no error; a standard invoice draws no warning at all, a simplified one
    // none but those listed with why they stand.
    void rules_data() {
        QTest::addColumn<QString>("rules");
        QTest::newRow("EN 16931") << QStringLiteral("CEN-EN16931-UBL.xsl");
        QTest::newRow("KSA") << QStringLiteral("20210819_ZATCA_E-invoice_Validation_Rules.xsl");
    }
    void rules() {
        REQUIRE_AUTHORITY_READERS();
        QFETCH(QString, rules);
        const auto failures = ruleFailures(documentsFolder(), zatcaData() + QStringLiteral("/Rules/schematrons/") + rules,
                                           dir_.filePath(QStringLiteral("svrl-") + rules));
        QVERIFY2(!failures.contains(QStringLiteral("<saxon>")), qPrintable(failures.value(QStringLiteral("<saxon>")).value(0).text));
        QCOMPARE(failures.size(), signed_.size());
        for (auto it = failures.cbegin(); it != failures.cend(); ++it)
            for (const FailedRule& rule : it.value())
                QVERIFY2(false, qPrintable(it.key() + u' ' + rule.flag + u' ' + rule.id + u' ' + rule.text));
    }

    // The rules flag the authority's broken samples through the same check (some of their faults
    // this release of the rules flags as warnings only, BR-KSA-66 among them).
    void errorSamples_data() {
        QTest::addColumn<QString>("sample");
        for (const char* name : {"Standard/Invoice/Standard_Invoice_Error.xml", "Standard/Credit/Standard_Credit_Note_Error.xml",
                                 "Standard/Debit/Standard_Debit_Note_Error.xml", "Simplified/Invoice/Simplified_Invoice_Error.xml",
                                 "Simplified/Credit/Simplified_Credit_Note_Error.xml", "Simplified/Debit/Simplified_Debit_Note_Error.xml"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void errorSamples() {
        REQUIRE_AUTHORITY_READERS();
        QFETCH(QString, sample);
        const QString folder = dir_.filePath(QStringLiteral("error-") + QFileInfo(sample).baseName());
        const QString reports = folder + QStringLiteral("-svrl-");
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(sampleFile(sample), folder + QStringLiteral("/sample.xml")));
        int flagged = 0;
        QString seen;
        for (const QString& rules : {QStringLiteral("CEN-EN16931-UBL.xsl"), QStringLiteral("20210819_ZATCA_E-invoice_Validation_Rules.xsl")}) {
            const auto failures = ruleFailures(folder, zatcaData() + QStringLiteral("/Rules/schematrons/") + rules, reports + rules);
            for (const FailedRule& rule : failures.value(QStringLiteral("sample.xml"))) {
                ++flagged;
                seen += rule.id + u' ';
            }
            seen += failures.value(QStringLiteral("<saxon>")).value(0).text;
        }
        QVERIFY2(flagged > 0, qPrintable(sample + u' ' + seen));
    }

    // The hash recomputed outside equals the one signed; openssl accepts the signature with the
    // certificate's key; the QR holds the document's figures, hash, signature and key.
    void stampReadOutside_data() {
        QTest::addColumn<QString>("name");
        for (const Case& c : cases()) QTest::newRow(qPrintable(c.name)) << c.name;
    }
    void stampReadOutside() {
        REQUIRE_AUTHORITY_READERS();
        QFETCH(QString, name);
        const SignedDocument& s = signed_[name];
        const QString file = documentsFolder() + u'/' + name + QStringLiteral(".xml");
        QCOMPARE(outsideHash(file, dir_.filePath(name + QStringLiteral("-dropped.xml"))), s.invoiceHash);

        const QString certificate = dir_.filePath(name + QStringLiteral(".der"));
        {
            QFile out(certificate);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(signer_.certificate);
        }
        const ToolRun key = runTool(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-inform"), QStringLiteral("der"),
                                                                QStringLiteral("-in"), certificate, QStringLiteral("-pubkey"), QStringLiteral("-noout")});
        QVERIFY2(key.ok(), key.err.constData());
        const QString keyFile = dir_.filePath(name + QStringLiteral("-key.pem"));
        const QString hashFile = dir_.filePath(name + QStringLiteral("-hash.bin"));
        const QString signatureFile = dir_.filePath(name + QStringLiteral("-signature.bin"));
        for (const auto& [path, bytes] : {std::pair{keyFile, key.out}, std::pair{hashFile, QByteArray::fromBase64(s.invoiceHash)},
                                          std::pair{signatureFile, QByteArray::fromBase64(s.signature)}}) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        const ToolRun verify = runTool(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"), keyFile,
                                                                   QStringLiteral("-signature"), signatureFile, hashFile});
        QVERIFY2(verify.ok() && verify.out.contains("Verified OK"), verify.out + verify.err);

        // The document carries the stamp it was signed with.
        QCOMPARE(between(s.xml, "<ds:SignatureValue>", "</ds:SignatureValue>"), s.signature);
        QVERIFY(s.xml.contains("<cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">" + s.qr.toLatin1() + '<'));

        Document d;
        for (const Case& c : cases())
            if (c.name == name) d = c.document;
        QVERIFY(s.qr.size() <= kNineTagQrLimit);
        QCOMPARE(QString::fromUtf8(taxQrValue(s.qr, 1)), d.seller.name);
        QCOMPARE(taxQrValue(s.qr, 2), d.seller.vatNumber.toLatin1());
        QCOMPARE(taxQrValue(s.qr, 3), QByteArray("2026-07-12T14:30:05"));
        QCOMPARE(taxQrValue(s.qr, 4), UblAmount(d.taxInclusive));
        QCOMPARE(taxQrValue(s.qr, 5), UblAmount(d.vatTotal));
        QCOMPARE(taxQrValue(s.qr, 6), s.invoiceHash);
        QCOMPARE(taxQrValue(s.qr, 7), s.signature);
        const ToolRun der = runTool(QStringLiteral("openssl"), {QStringLiteral("pkey"), QStringLiteral("-pubin"), QStringLiteral("-outform"), QStringLiteral("der")}, key.out);
        QCOMPARE(taxQrValue(s.qr, 8), der.out);
        QCOMPARE(taxQrValue(s.qr, 9), ReadCertificate(signer_.certificate).signature);
    }

    // Each line's VAT plus its net is its amount with VAT, and the totals add up to the halala.
    void figuresAddUp_data() { stampReadOutside_data(); }
    void figuresAddUp() {
        QFETCH(QString, name);
        Document d;
        for (const Case& c : cases())
            if (c.name == name) d = c.document;
        Currency nets, vat;
        for (const DocumentLine& l : d.lines) {
            QCOMPARE(UblAmount(l.net + l.vat), UblAmount(l.withVat));
            nets += l.net;
            vat += l.vat;
        }
        QCOMPARE(nets, d.lineTotal);
        QCOMPARE(d.taxExclusive + d.vatTotal, d.taxInclusive);
    }

    // The key is kept as encrypted PKCS#8, which openssl reads with the secret alone; a wrong
    // secret reads nothing, and a key read back signs as the first.
    void keyKeptEncrypted() {
        const QByteArray secret = "till-secret-of-tirvex.conf";
        const QByteArray pem = signer_.key.encryptedPem(secret);
        QVERIFY(pem.startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----"));
        QVERIFY(TillKey::fromEncryptedPem(pem, "another secret").isNull());
        QVERIFY(TillKey::fromEncryptedPem(pem, {}).isNull());
        const TillKey back = TillKey::fromEncryptedPem(pem, secret);
        QVERIFY(!back.isNull());
        QCOMPARE(back.publicKeyDer(), signer_.key.publicKeyDer());
        const ToolRun outside = runTool(QStringLiteral("openssl"), {QStringLiteral("pkey"), QStringLiteral("-passin"),
                                                                    QStringLiteral("pass:") + QString::fromLatin1(secret), QStringLiteral("-text_pub"), QStringLiteral("-noout")}, pem);
        QVERIFY2(outside.ok() && outside.out.contains("secp256k1"), outside.out + outside.err);
        const ToolRun refused = runTool(QStringLiteral("openssl"), {QStringLiteral("pkey"), QStringLiteral("-passin"), QStringLiteral("pass:wrong"), QStringLiteral("-noout")}, pem);
        QVERIFY(!refused.ok());
        QVERIFY(VerifyWithCertificate(signer_.certificate, "abc", back.sign("abc")));
        QVERIFY(!VerifyWithCertificate(signer_.certificate, "abd", back.sign("abc")));
    }

    // Hostile bytes hash to nothing and sign nothing; a QR past its bound is no QR.
    void refusals() {
        QVERIFY(InvoiceHash("not xml").isEmpty());
        QVERIFY(InvoiceHash("<Invoice><unclosed></Invoice>").isEmpty());
        // A DTD's entities, from outside or inside, are never read: such bytes are no document.
        QVERIFY(!CanonicalInvoice("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
        QVERIFY(!CanonicalInvoice("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>"));
        QVERIFY(CanonicalInvoice("<r a='1'   b=\"2\"/>") == QByteArray("<r a=\"1\" b=\"2\"></r>"));
        NineTagFields fields;
        fields.seller = QString(256, u'a');
        QVERIFY(NineTagRecord(fields).isEmpty());
        fields.seller = QString(200, u'م');  // 400 bytes: one field alone passes a byte's length
        QVERIFY(NineTagQrText(fields).isEmpty());
        fields.seller = QString(120, u'م');  // 240 bytes: the record fits its bytes, its text passes 700
        fields.invoiceHash = QByteArray(44, 'h');
        fields.signature = QByteArray(96, 's');
        fields.publicKey = QByteArray(88, 'k');
        fields.certificateSignature = QByteArray(72, 'c');
        QVERIFY(!NineTagRecord(fields).isEmpty());
        QVERIFY(NineTagQrText(fields).isEmpty());
        QVERIFY(SignDocument(cases().first().document, TillKey(), signer_.certificate, QDateTime::currentDateTimeUtc()).xml.isEmpty());
        QVERIFY(SignDocument(cases().first().document, signer_.key, "not a certificate", QDateTime::currentDateTimeUtc()).xml.isEmpty());
    }

    void amounts_data() {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << qint64(11500000) << QByteArray("1150.00");
        QTest::newRow("half up") << qint64(12350) << QByteArray("1.24");
        QTest::newRow("below half") << qint64(12349) << QByteArray("1.23");
        QTest::newRow("negative half") << qint64(-12350) << QByteArray("-1.24");
        QTest::newRow("tiny negative") << qint64(-49) << QByteArray("0.00");
        QTest::newRow("zero") << qint64(0) << QByteArray("0.00");
    }
    void amounts() {
        QFETCH(qint64, units);
        QFETCH(QByteArray, text);
        QCOMPARE(UblAmount(Currency::fromUnits(units)), text);
    }
};

QTEST_GUILESS_MAIN(TestEInvoiceStamp)
#include "test_einvoice_stamp.moc"

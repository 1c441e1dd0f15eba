/*
 * Turns a document and its stamp into UBL invoice XML by appending text line by line, without an
 * XML library. WriteUbl() drives the work: the extension block with the signature goes first, then
 * the document's parts in a fixed order, with the helpers writing into one shared Lines buffer.
 * Amounts are taken from the document as given; the sums per VAT category are worked out here.
 * SignedPropertiesText() serves both the embedded block and the digest over it, so its two forms
 * must keep the same whitespace. Hashes are taken over this output, so a change of indentation or
 * number format is a change of what gets signed.
 */
#include "einvoice/UblWriter.h"

#include <cmath>

namespace tirvex::einvoice {

namespace {

// These must equal the namespace addresses typed out in writeExtensions(): the digest form
// declares them from here, while the embedded form inherits them from the elements around it.
constexpr char kXades[] = "http://uri.etsi.org/01903/v1.3.2#";
constexpr char kDsig[] = "http://www.w3.org/2000/09/xmldsig#";

// Works on UTF-8 bytes. Quotes are escaped too because results also go into attribute values, such
// as schemeID. A line break becomes a space while a tab stays: "A & B" followed by a newline gives
// "A &amp; B" and a space.
QByteArray escaped(const QString& text) {
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // Bytes of Arabic letters are 0x80 and up, which a signed char holds as negative numbers.
        // The cast in the default case keeps them from passing for control characters and being
        // turned into spaces.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters have no place in XML 1.0 text: they become a space.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
        }
    }
    return out;
}

// QByteArray::number ignores the locale, so the point stays a point and the digits stay Latin on
// an Arabic system: 15 gives "15.00".
QByteArray percentText(double percent) { return QByteArray::number(percent, 'f', 2); }

// Six decimals, then trailing zeros go until one decimal is left: 1.25 passes through "1.250000"
// to "1.25", and 2 passes through "2.000000" to "2.0".
QByteArray quantityText(double quantity) {
    QByteArray text = QByteArray::number(quantity, 'f', 6);
    while (text.endsWith('0') && !text.endsWith(".0")) text.chop(1);
    // Quantities below half a millionth have been rounded to "0.0" by this point.
    return text;
}

// Lines of XML, each at its depth, four spaces a level, as the authority's samples lay them out.
class Lines {
public:
    // Each open() needs a close() with the same tag, written by hand: nothing here checks the
    // pairing, and a missed one shifts the indentation of all that follows.
    void open(const QByteArray& tag, const QByteArray& attributes = {}) {
        line('<' + tag + attributes + '>');
        ++depth_;
    }
    // The depth drops before the line is written, so the closing tag stands under its opening tag.
    void close(const QByteArray& tag) {
        --depth_;
        line("</" + tag + '>');
    }
    // `value` goes in as it is, so free text must come through text() or escaped(). Anything after
    // a space in `tag` is left out of the closing tag.
    void leaf(const QByteArray& tag, const QByteArray& value, const QByteArray& attributes = {}) {
        line('<' + tag + attributes + '>' + value + "</" + tag.split(' ').first() + '>');
    }
    void text(const QByteArray& tag, const QString& value) { leaf(tag, escaped(value)); }
    // The currency is fixed, so amounts must already be in riyals.
    void amount(const QByteArray& tag, Currency value) { leaf(tag, UblAmount(value), " currencyID=\"SAR\""); }
    // Adds no newline or indentation and leaves the depth alone.
    void raw(const QByteArray& bytes) { out_ += bytes; }
    QByteArray& bytes() { return out_; }

private:
    // The newline comes before the content, not after it, so a line can follow raw bytes directly
    // and the buffer ends without a line break.
    void line(const QByteArray& content) { out_ += '\n' + QByteArray(depth_ * 4, ' ') + content; }
    QByteArray out_;
    // Starts at one because the root Invoice tag is written raw, outside open() and close().
    int depth_ = 1;
};

// Empty parts are left out instead of written as empty elements. The country is written in every
// case, so a buyer with no address still gets this element with its country code.
void writeAddress(Lines& x, const PartyDetails& party) {
    x.open("cac:PostalAddress");
    if (!party.street.isEmpty()) x.text("cbc:StreetName", party.street);
    if (!party.buildingNumber.isEmpty()) x.text("cbc:BuildingNumber", party.buildingNumber);
    if (!party.additionalNumber.isEmpty()) x.text("cbc:PlotIdentification", party.additionalNumber);
    if (!party.district.isEmpty()) x.text("cbc:CitySubdivisionName", party.district);
    if (!party.city.isEmpty()) x.text("cbc:CityName", party.city);
    if (!party.postalCode.isEmpty()) x.text("cbc:PostalZone", party.postalCode);
    x.open("cac:Country");
    x.text("cbc:IdentificationCode", party.countryCode);
    x.close("cac:Country");
    x.close("cac:PostalAddress");
}

// `seller` decides one thing: whether the legal entity is written even when the name is empty. For
// a buyer with no details, the address and the VAT scheme remain.
void writeParty(Lines& x, const PartyDetails& party, bool seller) {
    x.open("cac:Party");
    if (!party.otherId.isEmpty()) {
        x.open("cac:PartyIdentification");
        // The scheme lands inside a quoted attribute, so it is escaped like the value itself.
        x.leaf("cbc:ID", escaped(party.otherId), " schemeID=\"" + escaped(party.otherScheme) + '"');
        x.close("cac:PartyIdentification");
    }
    writeAddress(x, party);
    x.open("cac:PartyTaxScheme");
    if (!party.vatNumber.isEmpty()) x.text("cbc:CompanyID", party.vatNumber);
    x.open("cac:TaxScheme");
    x.leaf("cbc:ID", "VAT");
    x.close("cac:TaxScheme");
    x.close("cac:PartyTaxScheme");
    if (seller || !party.name.isEmpty()) {
        x.open("cac:PartyLegalEntity");
        x.text("cbc:RegistrationName", party.name);
        x.close("cac:PartyLegalEntity");
    }
    x.close("cac:Party");
}

void writeTaxCategory(Lines& x, const QByteArray& tag, QChar category, double rate, const QString& code,
                      const QString& reason) {
    x.open(tag);
    // The category is cut down to one byte, so it must be an ASCII letter.
    x.leaf("cbc:ID", QByteArray(1, char(category.unicode())), " schemeID=\"UN/ECE 5305\" schemeAgencyID=\"6\"");
    x.leaf("cbc:Percent", percentText(rate));
    // S is the standard rate in this code list, with no exemption to explain, so a code or reason
    // passed along with it is ignored.
    if (category != u'S') {
        if (!code.isEmpty()) x.text("cbc:TaxExemptionReasonCode", code);
        if (!reason.isEmpty()) x.text("cbc:TaxExemptionReason", reason);
    }
    x.open("cac:TaxScheme");
    x.leaf("cbc:ID", "VAT", " schemeID=\"UN/ECE 5153\" schemeAgencyID=\"6\"");
    x.close("cac:TaxScheme");
    x.close(tag);
}

// The running sums of one pair of category and rate, in the order in which the pairs first appear.
struct Subtotal {
    QChar category;
    double rate = 0;
    QString code;
    QString reason;
    Currency taxable;
    Currency vat;
};

// Each VAT category and rate once: its lines' nets and VAT less its discounts'.
QList<Subtotal> subtotals(const Document& document) {
    QList<Subtotal> out;
    // Finds the row or appends it. The reference points into `out`, and a later append may move
    // the rows, so it is used before the next call and not kept. Rates are compared exactly: two
    // that differ in the last bit would get separate rows.
    auto of = [&](QChar category, double rate) -> Subtotal& {
        for (Subtotal& s : out)
            if (s.category == category && s.rate == rate) return s;
        out.append(Subtotal{category, rate});
        return out.last();
    };
    for (const DocumentLine& line : document.lines) {
        Subtotal& s = of(line.category, line.ratePercent);
        // Two S lines at 15 with nets 100 and 50 and VAT 15 and 7.50, less an allowance of 10 with
        // VAT 1.50, give taxable 140 and VAT 21.
        s.taxable += line.net;
        s.vat += line.vat;
        // The code and its reason are taken together from one line, so they belong to each other.
        // Once a code is set, those of later lines in the same row are not looked at.
        if (s.code.isEmpty()) {
            s.code = line.exemptionCode;
            s.reason = line.exemptionReason;
        }
    }
    // An allowance whose category and rate match no line opens a row of its own, with negative
    // sums.
    for (const DocumentAllowance& allowance : document.allowances) {
        Subtotal& s = of(allowance.category, allowance.ratePercent);
        s.taxable -= allowance.amount;
        s.vat -= allowance.vat;
    }
    return out;
}

// A document reference that carries its value as an attached plain text (the previous hash, the QR).
void writeAttachedText(Lines& x, const QByteArray& id, const QString& value) {
    // The signature's XPath filters go by this ID: the reference named QR is left out of the
    // invoice hash, while PIH is part of it.
    x.open("cac:AdditionalDocumentReference");
    x.leaf("cbc:ID", id);
    x.open("cac:Attachment");
    x.leaf("cbc:EmbeddedDocumentBinaryObject", escaped(value), " mimeCode=\"text/plain\"");
    x.close("cac:Attachment");
    x.close("cac:AdditionalDocumentReference");
}

// Goes into the name attribute of the type code. The type code itself tells invoices from notes;
// this tells standard documents from the others.
QByteArray invoiceTypeName(const Document& document) { return document.standard ? "0100000" : "0200000"; }

// Written raw with its own indentation, right after the root tag with no newline between. The
// hashes, signature and certificate are inserted unescaped, so they must hold no markup
// characters. The three XPath filters cut this block, cac:Signature and the QR reference out of
// the invoice hash, which is why these can be filled in after the hash is taken.
void writeExtensions(Lines& x, const Stamp& stamp) {
    // The block as the authority's samples lay it out: the signed properties' digest is taken over
    // this very indentation.
    x.raw(QByteArray(R"(<ext:UBLExtensions>
    <ext:UBLExtension>
        <ext:ExtensionURI>urn:oasis:names:specification:ubl:dsig:enveloped:xades</ext:ExtensionURI>
        <ext:ExtensionContent>
            <sig:UBLDocumentSignatures xmlns:sig="urn:oasis:names:specification:ubl:schema:xsd:CommonSignatureComponents-2" xmlns:sac="urn:oasis:names:specification:ubl:schema:xsd:SignatureAggregateComponents-2" xmlns:sbc="urn:oasis:names:specification:ubl:schema:xsd:SignatureBasicComponents-2">
                <sac:SignatureInformation>
                    <cbc:ID>urn:oasis:names:specification:ubl:signature:1</cbc:ID>
                    <sbc:ReferencedSignatureID>urn:oasis:names:specification:ubl:signature:Invoice</sbc:ReferencedSignatureID>
                    <ds:Signature xmlns:ds="http://www.w3.org/2000/09/xmldsig#" Id="signature">
                        <ds:SignedInfo>
                            <ds:CanonicalizationMethod Algorithm="http://www.w3.org/2006/12/xml-c14n11"/>
                            <ds:SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"/>
                            <ds:Reference Id="invoiceSignedData" URI="">
                                <ds:Transforms>
                                    <ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">
                                        <ds:XPath>not(//ancestor-or-self::ext:UBLExtensions)</ds:XPath>
                                    </ds:Transform>
                                    <ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">
                                        <ds:XPath>not(//ancestor-or-self::cac:Signature)</ds:XPath>
                                    </ds:Transform>
                                    <ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">
                                        <ds:XPath>not(//ancestor-or-self::cac:AdditionalDocumentReference[cbc:ID='QR'])</ds:XPath>
                                    </ds:Transform>
                                    <ds:Transform Algorithm="http://www.w3.org/2006/12/xml-c14n11"/>
                                </ds:Transforms>
                                <ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>
                                <ds:DigestValue>)") + stamp.invoiceHash + R"(</ds:DigestValue>
                            </ds:Reference>
                            <ds:Reference Type="http://www.w3.org/2000/09/xmldsig#SignatureProperties" URI="#xadesSignedProperties">
                                <ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>
                                <ds:DigestValue>)" + stamp.signedPropertiesDigest + R"(</ds:DigestValue>
                            </ds:Reference>
                        </ds:SignedInfo>
                        <ds:SignatureValue>)" + stamp.signature + R"(</ds:SignatureValue>
                        <ds:KeyInfo>
                            <ds:X509Data>
                                <ds:X509Certificate>)" + stamp.certificate + R"(</ds:X509Certificate>
                            </ds:X509Data>
                        </ds:KeyInfo>
                        <ds:Object>
                            <xades:QualifyingProperties xmlns:xades="http://uri.etsi.org/01903/v1.3.2#" Target="signature">
                                )" + SignedPropertiesText(stamp, false) + R"(
                            </xades:QualifyingProperties>
                        </ds:Object>
                    </ds:Signature>
                </sac:SignatureInformation>
            </sig:UBLDocumentSignatures>
        </ext:ExtensionContent>
    </ext:UBLExtension>
</ext:UBLExtensions>)");
}

}  // namespace

QByteArray UblAmount(Currency amount) {
    // Units are ten-thousandths: round to hundredths, halves away from zero.
    const std::int64_t units = amount.units();
    const std::int64_t magnitude = units < 0 ? -units : units;
    // 12.345 is 123450 units; adding 50 and dividing by 100 gives 1235, so "12.35". Rounding the
    // magnitude makes -12.345 come out as "-12.35", the mirror image.
    const std::int64_t cents = (magnitude + 50) / 100;
    // The padding keeps a leading zero in the cents: 5 cents give "0.05", not "0.5".
    QByteArray text = QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
    // A negative amount that rounds to nothing loses its sign: -0.004 gives "0.00".
    return units < 0 && cents != 0 ? '-' + text : text;
}

// The digest form must be taken after the signing time, certificate digest, issuer and serial are
// set in the stamp, and these must not change afterwards, or the digest no longer matches the
// embedded text.
QByteArray SignedPropertiesText(const Stamp& stamp, bool forDigest) {
    const QByteArray xades = forDigest ? QByteArray(" xmlns:xades=\"") + kXades + '"' : QByteArray();
    const QByteArray ds = forDigest ? QByteArray(" xmlns:ds=\"") + kDsig + '"' : QByteArray();
    // The 32 spaces are the column at which writeExtensions() places this element. If the block
    // there is indented differently, this must follow.
    const QByteArray pad(32, ' ');
    auto at = [&](int level) { return '\n' + pad + QByteArray(level * 4, ' '); };
    // The first tag has no indentation of its own: the block around it has already written that,
    // and the digest text starts at the tag.
    return "<xades:SignedProperties" + xades + " Id=\"xadesSignedProperties\">"
           + at(1) + "<xades:SignedSignatureProperties>"
           + at(2) + "<xades:SigningTime>" + escaped(stamp.signingTime) + "</xades:SigningTime>"
           + at(2) + "<xades:SigningCertificate>"
           + at(3) + "<xades:Cert>"
           + at(4) + "<xades:CertDigest>"
           + at(5) + "<ds:DigestMethod" + ds + " Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
           + at(5) + "<ds:DigestValue" + ds + ">" + stamp.certificateDigest + "</ds:DigestValue>"
           + at(4) + "</xades:CertDigest>"
           + at(4) + "<xades:IssuerSerial>"
           + at(5) + "<ds:X509IssuerName" + ds + ">" + escaped(stamp.issuer) + "</ds:X509IssuerName>"
           + at(5) + "<ds:X509SerialNumber" + ds + ">" + escaped(stamp.serial) + "</ds:X509SerialNumber>"
           + at(4) + "</xades:IssuerSerial>"
           + at(3) + "</xades:Cert>"
           + at(2) + "</xades:SigningCertificate>"
           + at(1) + "</xades:SignedSignatureProperties>"
           + at(0) + "</xades:SignedProperties>";
}

// The elements follow the sequence that the UBL schema lays down, so moving a block can make the
// document invalid even when its content is right.
QByteArray WriteUbl(const Document& d, const Stamp& stamp) {
    Lines x;
    // The prefixes used throughout the body are declared here; those of the signature are declared
    // inside the extension block. The tag is closed by hand at the end.
    x.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\""
          " xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""
          " xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\""
          " xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\">");
    writeExtensions(x, stamp);
    x.leaf("cbc:ProfileID", "reporting:1.0");
    x.text("cbc:ID", d.number);
    x.text("cbc:UUID", d.uuid);
    x.leaf("cbc:IssueDate", d.issueDate.toString(Qt::ISODate).toLatin1());
    // Local wall time with no zone mark, cut to whole seconds.
    x.leaf("cbc:IssueTime", d.issueTime.toString(QStringLiteral("HH:mm:ss")).toLatin1());
    // The enum's number is itself the code in the document, so renumbering DocumentType would
    // change what is written.
    x.leaf("cbc:InvoiceTypeCode", QByteArray::number(int(d.type)), " name=\"" + invoiceTypeName(d) + '"');
    x.leaf("cbc:DocumentCurrencyCode", "SAR");
    x.leaf("cbc:TaxCurrencyCode", "SAR");
    // A credit or debit note names the document it corrects here and gives its reason under
    // PaymentMeans below.
    if (d.type != DocumentType::Invoice) {
        x.open("cac:BillingReference");
        x.open("cac:InvoiceDocumentReference");
        x.text("cbc:ID", d.billingReference);
        x.close("cac:InvoiceDocumentReference");
        x.close("cac:BillingReference");
    }
    x.open("cac:AdditionalDocumentReference");
    x.leaf("cbc:ID", "ICV");
    // The counter travels in the UUID element as a plain number.
    x.leaf("cbc:UUID", QByteArray::number(d.counter));
    x.close("cac:AdditionalDocumentReference");
    // Being inside the hashed part, the previous hash ties this document to the one before it.
    writeAttachedText(x, "PIH", d.previousHash);
    writeAttachedText(x, "QR", stamp.qr);
    x.open("cac:Signature");
    x.leaf("cbc:ID", "urn:oasis:names:specification:ubl:signature:Invoice");
    x.leaf("cbc:SignatureMethod", "urn:oasis:names:specification:ubl:dsig:enveloped:xades");
    x.close("cac:Signature");
    x.open("cac:AccountingSupplierParty");
    writeParty(x, d.seller, true);
    x.close("cac:AccountingSupplierParty");
    x.open("cac:AccountingCustomerParty");
    writeParty(x, d.buyer, false);
    x.close("cac:AccountingCustomerParty");
    // An invalid date means no supply date was given, and the whole element is left out.
    if (d.supplyDate.isValid()) {
        x.open("cac:Delivery");
        x.leaf("cbc:ActualDeliveryDate", d.supplyDate.toString(Qt::ISODate).toLatin1());
        x.close("cac:Delivery");
    }
    x.open("cac:PaymentMeans");
    x.text("cbc:PaymentMeansCode", d.paymentMeans);
    if (d.type != DocumentType::Invoice) x.text("cbc:InstructionNote", d.reason);
    x.close("cac:PaymentMeans");
    for (const DocumentAllowance& allowance : d.allowances) {
        x.open("cac:AllowanceCharge");
        // False marks a deduction, so the amount is written as a positive number.
        x.leaf("cbc:ChargeIndicator", "false");
        x.text("cbc:AllowanceChargeReason", allowance.reason);
        x.amount("cbc:Amount", allowance.amount);
        // No exemption code or reason is passed here; those appear in the VAT subtotals.
        writeTaxCategory(x, "cac:TaxCategory", allowance.category, allowance.ratePercent, {}, {});
        x.close("cac:AllowanceCharge");
    }
    // The VAT total stands twice, once bare and once with its breakdown. Document and tax currency
    // are both SAR, so the two figures are the same.
    x.open("cac:TaxTotal");
    x.amount("cbc:TaxAmount", d.vatTotal);
    x.close("cac:TaxTotal");
    x.open("cac:TaxTotal");
    x.amount("cbc:TaxAmount", d.vatTotal);
    // These rows are summed from lines and allowances, while the total above comes from the
    // document, so the caller must supply figures that agree.
    for (const Subtotal& s : subtotals(d)) {
        x.open("cac:TaxSubtotal");
        x.amount("cbc:TaxableAmount", s.taxable);
        x.amount("cbc:TaxAmount", s.vat);
        writeTaxCategory(x, "cac:TaxCategory", s.category, s.rate, s.code, s.reason);
        x.close("cac:TaxSubtotal");
    }
    x.close("cac:TaxTotal");
    x.open("cac:LegalMonetaryTotal");
    x.amount("cbc:LineExtensionAmount", d.lineTotal);
    x.amount("cbc:TaxExclusiveAmount", d.taxExclusive);
    x.amount("cbc:TaxInclusiveAmount", d.taxInclusive);
    x.amount("cbc:AllowanceTotalAmount", d.allowanceTotal);
    x.amount("cbc:PrepaidAmount", Currency());
    x.amount("cbc:PayableAmount", d.payable);
    x.close("cac:LegalMonetaryTotal");
    // Lines are numbered from 1 by their place in the list, so reordering them renumbers them.
    int id = 0;
    for (const DocumentLine& line : d.lines) {
        x.open("cac:InvoiceLine");
        x.leaf("cbc:ID", QByteArray::number(++id));
        x.leaf("cbc:InvoicedQuantity", quantityText(line.quantity), " unitCode=\"PCE\"");
        x.amount("cbc:LineExtensionAmount", line.net);
        // The net above is already less this discount; the element explains the difference and is
        // left out when there is none.
        if (line.discount != Currency()) {
            x.open("cac:AllowanceCharge");
            x.leaf("cbc:ChargeIndicator", "false");
            x.leaf("cbc:AllowanceChargeReason", "discount");
            x.amount("cbc:Amount", line.discount);
            x.close("cac:AllowanceCharge");
        }
        x.open("cac:TaxTotal");
        x.amount("cbc:TaxAmount", line.vat);
        // Carries the line's total with VAT: a net of 100.00 and VAT of 15.00 give 115.00.
        x.amount("cbc:RoundingAmount", line.withVat);
        x.close("cac:TaxTotal");
        x.open("cac:Item");
        x.text("cbc:Name", line.name);
        // Written out here instead of through writeTaxCategory(), because the line's form has no
        // scheme attributes and no exemption reason.
        x.open("cac:ClassifiedTaxCategory");
        x.leaf("cbc:ID", QByteArray(1, char(line.category.unicode())));
        x.leaf("cbc:Percent", percentText(line.ratePercent));
        x.open("cac:TaxScheme");
        x.leaf("cbc:ID", "VAT");
        x.close("cac:TaxScheme");
        x.close("cac:ClassifiedTaxCategory");
        x.close("cac:Item");
        x.open("cac:Price");
        // The unit price at its stored precision (up to four decimals), so quantity x price - discount = net.
        QByteArray price = line.price.toPlainText().toLatin1();
        while (price.endsWith('0') && price.indexOf('.') < price.size() - 3) price.chop(1);
        // Zeros are cut while more than two decimals remain: "12.5000" becomes "12.50" and
        // "3.1250" becomes "3.125". UblAmount() would round the latter to 3.13 and break the
        // line's arithmetic.
        x.leaf("cbc:PriceAmount", price, " currencyID=\"SAR\"");
        x.close("cac:Price");
        x.close("cac:InvoiceLine");
    }
    x.raw("\n</Invoice>\n");
    return x.bytes();
}

}  // namespace tirvex::einvoice

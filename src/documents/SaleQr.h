#pragma once

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <QTime>

namespace tirvex {

// The five fields of the tax-invoice QR code of a simplified tax invoice.
struct TaxInvoiceQrFields {
    QString seller;     // Setup.Company
    QString vatNumber;  // Setup.TaxNo
    QDate date;         // the sale's date and clock time, local; the record writes them in UTC
    QTime time;
    double total = 0;   // net with VAT (Pure_Amount)
    double vat = 0;     // the invoice's one VAT total (Rem_Amount)
};

// An amount as the QR record writes it: rounded to two decimals, no grouping, a digit before the
// point: 1150 gives "1150.00", 0.5 "0.50", 0 "0.00", -2.5 "-2.50".
QByteArray TaxQrAmountText(double amount);

// The local date and time converted to UTC, as "yyyy-MM-ddTHH:mm:ssZ", 20 bytes.
QByteArray TaxQrTimeStamp(const QDate& date, const QTime& time);

// The record: tag, one-byte length and value for tags 1 to 5. The seller's name is UTF-8, the
// VAT number one byte a character in the program's code page. A value over 255 bytes is cut at a
// character boundary so its length fits its byte.
QByteArray TaxInvoiceQrRecord(const TaxInvoiceQrFields& fields);

// The QR text: the record in standard Base64, one line.
QString TaxInvoiceQrText(const TaxInvoiceQrFields& fields);

// A picture of one QR symbol holding `text` (its ASCII bytes); a null picture when it cannot be made.
QImage QrSymbolPicture(const QString& text);

// The picture files of the printouts, in the program folder.
QString QrPicturePath();       // QR.jpg
QString BarcodePicturePath();  // Barcode.bmp

// The sales form's load: both pictures go, so none of an earlier invoice stays behind.
void RemoveSalePictures();

// Builds the QR picture of an invoice and writes it as QR.jpg. The earlier file is removed first,
// so a printout never shows an older invoice's code; a null picture means none could be made.
QImage MakeTaxInvoiceQr(const TaxInvoiceQrFields& fields);
// The same for a QR text made elsewhere (the nine tags of a signed document), written as QR.jpg.
QImage MakeQrPicture(const QString& text);

// The invoice number as Code 39 with its text under the bars; a null picture when it cannot be drawn.
QImage InvoiceBarcodePicture(const QString& number);

// Draws the number's barcode and writes it as Barcode.bmp (the earlier file removed first).
// False when it cannot be drawn or written.
bool WriteInvoiceBarcode(const QString& number);

}  // namespace tirvex

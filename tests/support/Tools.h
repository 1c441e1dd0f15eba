#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QImage;

namespace tirvex::test {

// What a program we did not write (pdftotext, sqlite3, xmllint, unzip, iconv) gave back.
struct ToolRun {
    int exitCode = -1;  // -1: it did not start, crashed or ran past a minute
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
    // The output as text, or the tool's complaint when it failed.
    QString text() const;
};

// Runs the program to its end, `input` on its standard input.
ToolRun runTool(const QString& program, const QStringList& args, const QByteArray& input = QByteArray());

// pdftotext gives Arabic as presentation forms wrapped in direction marks: fold to plain letters.
QString foldPdfText(QString text);
// The PDF's text as it stands on the page, lines top to bottom (only page `page` when above 0), folded.
QString pdfText(const QString& pdf, int page = 0);
// One word of a PDF as pdftotext -bbox finds it: its page (from 1), its text (folded) and its box
// in points from the page's top-left corner.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
// Every word of every page, in the order pdftotext reads them; none when pdftotext fails.
QList<PdfWord> pdfWords(const QString& pdf);

// How many pictures the PDF holds; -1 when pdfimages fails.
int pdfImages(const QString& pdf);

// A symbol that a barcode reader found: the symbology as the reader names it ("CODE-39",
// "CODE-128", "I2/5", "CODABAR", "QR-Code"…) and the text it read.
struct BarcodeRead {
    QString symbology;
    QString text;
};
// Every symbol that zbar (zbarimg) finds in the picture, at any length; none when it reads nothing.
QList<BarcodeRead> zbarRead(const QImage& image);

// A file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
// A golden file of tests/<module>/golden in the source tree.
QByteArray golden(const QString& module, const QString& name);

// Sets an environment variable while it lives; the value before (or its absence) comes back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray previous_;
};

}  // namespace tirvex::test

/*
 * Runs command-line tools and turns their output into values a test can compare, beside small
 * helpers for files and environment variables. The PDF and barcode readers go through runTool, and
 * each shows a failure in its own way: pdfText as a marked string, pdfWords as an empty list,
 * pdfImages as -1. PDF text also passes through foldPdfText, so expected strings can be written in
 * plain letters.
 */
#include "Tools.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace tirvex::test {

QString ToolRun::text() const {
    return ok() ? QString::fromUtf8(out) : QStringLiteral("<failed: %1>").arg(QString::fromUtf8(err));
}

ToolRun runTool(const QString& program, const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty()) p.write(input);
    // A program that reads its standard input to the end would otherwise wait for more until the
    // timeout.
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(60000);
    ToolRun r;
    // A failed start and a timeout both make the wait return false, and a crash leaves no
    // meaningful exit code, so in these cases exitCode stays -1.
    if (finished && p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString foldPdfText(QString text) {
    // Compatibility normalization also splits ligatures: the single lam-alef form U+FEFB becomes
    // the two letters U+0644 and U+0627.
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    text.remove(marks);
    return text;
}

QString pdfText(const QString& pdf, int page) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return foldPdfText(runTool(QStringLiteral("pdftotext"), args).text());
}

QList<PdfWord> pdfWords(const QString& pdf) {
    const ToolRun r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    if (!r.ok()) return words;
    QXmlStreamReader xml(r.out);
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            // The attributes are taken first because readElementText below moves the reader on to
            // the word's end tag.
            const QXmlStreamAttributes a = xml.attributes();
            const double x1 = a.value(QStringLiteral("xMin")).toDouble(), y1 = a.value(QStringLiteral("yMin")).toDouble();
            const double x2 = a.value(QStringLiteral("xMax")).toDouble(), y2 = a.value(QStringLiteral("yMax")).toDouble();
            words.append({page, foldPdfText(xml.readElementText()), QRectF(QPointF(x1, y1), QPointF(x2, y2))});
        }
    }
    return words;
}

int pdfImages(const QString& pdf) {
    const ToolRun r = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!r.ok()) return -1;
    // Five lines of output mean three pictures, and a PDF without any gives 0.
    return int(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts).size()) - 2;  // two heading lines
}

QList<BarcodeRead> zbarRead(const QImage& image) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    if (!image.save(file)) return {};
    // Its default minimum lengths (six digits of Interleaved 2 of 5) would hide short symbols.
    const ToolRun r = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--nodbus"),
                                                          QStringLiteral("-Smin-length=0"), file});
    QList<BarcodeRead> found;
    for (const QString& line : QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts)) {
        // Only the first colon separates, so "CODE-39:A:1" gives the text "A:1".
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0) found.append({line.left(colon), line.mid(colon + 1)});
    }
    return found;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const QString& module, const QString& name) {
    return readFile(qEnvironmentVariable("TIRVEX_SOURCE_DIR") + QStringLiteral("/tests/") + module +
                    QStringLiteral("/golden/") + name);
}

// The old state is read before the body overwrites it. wasSet_ is kept apart because qgetenv gives
// an empty value for both an unset and an empty variable. Only the name's pointer is stored, so
// the string must outlive the object.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
    qputenv(name_, value);
}

ScopedEnv::~ScopedEnv() {
    if (wasSet_)
        qputenv(name_, previous_);
    else
        qunsetenv(name_);
}

}  // namespace tirvex::test

/*
 * Composes the ticker's pages and delivers each one twice: as an HTML file with an arrow picture
 * in the user's folder, and as a TickerLine for the strip. The page builders fill a TickerPage,
 * whose html() and line() describe the same items for the two outputs. writeAndShow runs a
 * builder, writes both files and only then changes the strip, so a failed write leaves the strip
 * as it was. The key figures come from a shared function that must be set before
 * TickerUpdateInfoMsg is called.
 */
#include "mainwindow/TickerPage.h"

#include <QBuffer>
#include <QDir>
#include <cstring>
#include <QLoggingCategory>
#include <QTextCodec>
#include <exception>

#include "database/FailureTexts.h"
#include "core/Guarded.h"
#include "core/OwnFiles.h"
#include "database/Database.h"
#include "core/Platform.h"

Q_LOGGING_CATEGORY(lcTicker, "tirvex.ticker")

namespace tirvex {

namespace {

QString blanks(int n) { return QStringLiteral("&nbsp;").repeated(n); }

// Holds the one source that the setter, the test and the update share. As a static local it is
// constructed on first use, so it exists however early the setter is called.
KeyFiguresSource& keyFiguresSource() {
    static KeyFiguresSource source;
    return source;
}

// Plain text goes into the label; value stays empty and gap and arrow stay false, so only the ten
// closing blanks follow it.
TickerItem piece(const char* colour, const QString& text) {
    TickerItem item;
    item.colour = QLatin1String(colour);
    item.label = text;
    return item;
}

// Mind the argument order: arrow comes before gap here, while TickerItem declares gap first.
TickerItem figure(const char* colour, const QString& label, const QString& value, bool arrow, bool gap = false) {
    TickerItem item;
    item.colour = QLatin1String(colour);
    item.label = label;
    item.gap = gap;
    item.value = value;
    item.arrow = arrow;
    return item;
}

QString count(qint64 n) { return QString::number(n); }

// The person reads the real cause of the failure; the system's own words go to the log.
bool failedWrite(const QString& path, int systemError, const QString& folder, QString* error) {
    // Only a positive cause is a system error number that strerror can name; any other value is
    // logged as a folder that is not the user's own.
    qCWarning(lcTicker) << "cannot write" << path << (systemError > 0 ? strerror(systemError) : "not the user's own folder");
    if (error) *error = ownFileFailureText(systemError, folder);
    // The result is always false, so a caller can report the failure and return in one statement.
    return false;
}

// Writes the page and shows it; a failure is shown and the strip keeps its page.
bool writeAndShow(TickerStrip* strip, const std::function<TickerPage()>& build) {
    BusyCursor busy;
    QString error;
    try {
        // The page is built inside the try block, so an exception while the key figures are read
        // ends in the same error box as a failed write.
        const TickerPage page = build();
        if (WriteTickerFiles(page, &error)) {
            // Without a strip the files are still written and the call still succeeds.
            if (strip) strip->showLine(page.line());
            return true;
        }
    } catch (const std::exception& e) {
        qCWarning(lcTicker).noquote() << failureForLog(e);
        error = failureDescription(e);
    }
    // Reached after a failed write and after an exception; both have put their text into error by
    // now.
    Platform::instance().message(error, kDefaultTitle, MsgIcon::Critical);
    return false;
}

}  // namespace

// Labels, values and colours go into the markup unescaped, so they must not contain characters
// that HTML treats specially. An item with label "A = ", value "5", a gap and an arrow becomes "A
// = ", three blanks, "5", ten blanks, the picture and five more blanks. A page without direction
// gets no marquee element.
QString TickerPage::html() const {
    QString s = QStringLiteral("<html><body topmargin=9 leftmargin=0 bgcolor=") + background + QStringLiteral("><b>");
    const bool marquee = direction != TickerDirection::None;
    if (marquee) {
        s += QStringLiteral("<marquee direction=") +
             (direction == TickerDirection::Left ? QStringLiteral("Left") : QStringLiteral("Right")) +
             QStringLiteral(" scrolldelay=95>");
    }
    for (const TickerItem& item : items) {
        s += QStringLiteral("<font face='tahoma' size=2 color=#") + item.colour + QStringLiteral(">") + item.label;
        if (item.gap) s += blanks(3);
        s += item.value + blanks(10);
        if (item.arrow) s += QStringLiteral("<img src='ar.bmp'></img>") + blanks(5);
        s += QStringLiteral("</font>");
    }
    if (marquee) s += QStringLiteral("</marquee>");
    s += QStringLiteral("</b></body></html>");
    return s;
}

// The blanks and the delay of 95 repeat the numbers in html(); change them in both places to keep
// file and strip alike. The arrow is passed on as a flag, without the five blanks that follow it
// in the HTML.
TickerLine TickerPage::line() const {
    TickerLine line;
    // Only a value starting with "#" is parsed; every other background, colour names included,
    // becomes black in the strip.
    line.background = background.startsWith(u'#') ? QColor(background) : QColor(Qt::black);
    line.direction = direction;
    line.scrollDelayMs = 95;
    for (const TickerItem& item : items) {
        TickerPiece p;
        p.colour = QColor(u'#' + item.colour);
        p.text = item.label + (item.gap ? QString(3, QChar::Nbsp) : QString()) + item.value + QString(10, QChar::Nbsp);
        p.arrow = item.arrow;
        line.pieces << p;
    }
    return line;
}

// No items and the default direction None, so the result is a still, empty strip in the background
// colour.
TickerPage EmptyTickerPage() {
    TickerPage page;
    page.background = QStringLiteral("#505050");
    return page;
}

TickerPage BannerTickerPage() {
    TickerPage page;
    page.background = QStringLiteral("Black");
    page.direction = TickerDirection::Left;
    page.items = {
        piece("80BF1C", QStringLiteral("Morvello +")),
        piece("FF931F", QStringLiteral("PLKZ +")),
        piece("FF7E5E", QStringLiteral("Version X24")),
        piece("FF931F", QStringLiteral("Copyright (C) Morvello. All rights reserved.")),
        piece("EEEEEE", QStringLiteral("www.morvello.example")),
    };
    return page;
}

TickerPage KeyFiguresTickerPage(const KeyFigures& f) {
    TickerPage page;
    page.background = QStringLiteral("Black");
    page.direction = TickerDirection::Right;
    // The figures come in pairs, and the arrow is set on the second of each pair, so it marks
    // where one pair ends and the next begins.
    page.items = {
        figure("80BF1C", QStringLiteral("اجمالي عدد العملاء = "), count(f.customers), false, true),
        figure("FF7E5E", QStringLiteral("اجمالي رصيد العملاء = "), f.customersBalance.toString(), true, true),
        figure("FF931F", QStringLiteral("اجمالي عدد الأصناف = "), count(f.products), false, true),
        figure("EEEEEE", QStringLiteral("قيمة المخزون حاليا = "),
               f.stockAtSelling.toString() + QStringLiteral(" / ") + f.stockAtBuying.toString(), true),
        figure("FF931F", QStringLiteral("اجمالي المبيعات في الشهر الحالي = "), f.monthSales.toString(), false),
        figure("80BF1C", QStringLiteral("اجمالي المبيعات في السنة الحالية = "), f.yearSales.toString(), true),
        figure("FF931F", QStringLiteral("عدد الشيكات المستحقة للشركة = "), count(f.incomeCheques), false),
        figure("EEEEEE", QStringLiteral("اجمالي الشيكات المستحقة للشركة = "), f.incomeChequesTotal.toString(), true),
        figure("FF931F", QStringLiteral("عدد الشيكات المستحقة على الشركة = "), count(f.outcomeCheques), false),
        figure("EEEEEE", QStringLiteral("اجمالي الشيكات المستحقة على الشركة = "), f.outcomeChequesTotal.toString(),
               true),
    };
    return page;
}

QString TickerFolder() { return ownFilesFolder(); }

QString TickerPagePath() { return TickerFolder() + u'/' + kTickerPageName; }
QString TickerArrowPath() { return TickerFolder() + u'/' + kTickerArrowName; }

bool WriteTickerFiles(const TickerPage& page, QString* error) {
    // A page without a character set is read in the system code page of an Arabic desktop.
    QTextCodec* codec = QTextCodec::codecForName("windows-1256");
    if (!codec) {
        qCWarning(lcTicker) << "windows-1256 is not available";
        if (error) *error = kUnexpectedFailureText;
        return false;
    }
    const QString folder = TickerFolder();
    // The folder and file helpers return 0 on success and otherwise the cause, which failedWrite
    // turns into the user's text.
    if (int cause = makeOwnFilesFolder()) return failedWrite(folder, cause, folder, error);
    int cause = 0;
    const QString pagePath = folder + u'/' + kTickerPageName;
    if ((cause = writeOwnFile(pagePath, codec->fromUnicode(page.html() + QStringLiteral("\r\n")))))
        return failedWrite(pagePath, cause, folder, error);
    QByteArray arrow;
    QBuffer buffer(&arrow);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failure here leaves the arrow file alone. The
    // page file has already been replaced by then.
    if (!TickerArrow().save(&buffer, "BMP")) {
        qCWarning(lcTicker) << "the arrow picture cannot be made";
        if (error) *error = kUnexpectedFailureText;
        return false;
    }
    const QString arrowPath = folder + u'/' + kTickerArrowName;
    if ((cause = writeOwnFile(arrowPath, arrow))) return failedWrite(arrowPath, cause, folder, error);
    return true;
}

// Replaces any earlier source; an empty function makes HasKeyFiguresSource return false again.
void SetKeyFiguresSource(KeyFiguresSource source) { keyFiguresSource() = std::move(source); }
bool HasKeyFiguresSource() { return bool(keyFiguresSource()); }

bool TickerClearInfoMsg(TickerStrip* strip) { return writeAndShow(strip, &EmptyTickerPage); }

bool TickerMainUpdateInfoMsg(TickerStrip* strip) { return writeAndShow(strip, &BannerTickerPage); }

bool TickerUpdateInfoMsg(TickerStrip* strip) {
    // Calling an empty std::function throws, so this case is caught beforehand. It is only logged:
    // no box appears, and files and strip stay as they are.
    if (!HasKeyFiguresSource()) {
        qCWarning(lcTicker) << "no key figures source was set at start-up";
        return false;
    }
    return writeAndShow(strip, [] { return KeyFiguresTickerPage(keyFiguresSource()()); });
}

}  // namespace tirvex

#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "controls/TickerStrip.h"
#include "core/Currency.h"

namespace tirvex {

// The shop's key figures as the ticker shows them.
struct KeyFigures {
    qint64 customers = 0;
    Currency customersBalance;
    qint64 products = 0;
    Currency stockAtSelling;
    Currency stockAtBuying;
    Currency monthSales;
    Currency yearSales;
    qint64 incomeCheques = 0;
    Currency incomeChequesTotal;
    qint64 outcomeCheques = 0;
    Currency outcomeChequesTotal;
};

// One coloured item of the ticker page: label, an optional gap, value, ten blanks, an optional arrow.
struct TickerItem {
    QString colour;  // six upper-case hex digits, RRGGBB
    QString label;
    bool gap = false;
    QString value;
    bool arrow = false;
};

struct TickerPage {
    QString background;  // as the body's bgcolor: "#505050" or "Black"
    TickerDirection direction = TickerDirection::None;
    QList<TickerItem> items;

    // The page text, without its line break.
    QString html() const;
    // The same content for the strip.
    TickerLine line() const;
};

TickerPage EmptyTickerPage();
TickerPage BannerTickerPage();
TickerPage KeyFiguresTickerPage(const KeyFigures& figures);

// The user's own folder of the program's files (see core/OwnFiles), never a folder others write.
QString TickerFolder();
inline const QString kTickerPageName = QStringLiteral("Advisory.htm");
inline const QString kTickerArrowName = QStringLiteral("ar.bmp");
QString TickerPagePath();
QString TickerArrowPath();

// Replaces the page file (windows-1256 text and CR LF) and the arrow picture beside it, each whole
// and never through a link. On failure returns false with the reason (its real cause), and what
// followed the failure is not written.
bool WriteTickerFiles(const TickerPage& page, QString* error = nullptr);

// Where the key figures come from; the figures need the customer balances of a later module,
// so the program hands the reader in at start-up.
using KeyFiguresSource = std::function<KeyFigures()>;
void SetKeyFiguresSource(KeyFiguresSource source);
bool HasKeyFiguresSource();

// The main window's three page routines: write the page and show it in the strip. Each reports
// its own failure in an error box and then leaves the strip showing what it showed before.
// Returns true when the page was written and shown.
bool TickerClearInfoMsg(TickerStrip* strip);       // the empty page
bool TickerMainUpdateInfoMsg(TickerStrip* strip);  // the banner
bool TickerUpdateInfoMsg(TickerStrip* strip);      // the key figures as of now

}  // namespace tirvex

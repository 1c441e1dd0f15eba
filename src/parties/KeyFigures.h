#pragma once

#include <QDate>

#include "mainwindow/TickerPage.h"
#include "parties/StockValue.h"

namespace tirvex {

// The shop's key figures as of `today`, read on the session's connection. Throws DbError.
KeyFigures ReadKeyFigures(const QDate& today);
// The same for the platform clock's today; what the main window's ticker is handed at start-up.
KeyFigures ReadKeyFiguresNow();

}  // namespace tirvex

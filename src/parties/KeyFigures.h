#pragma once

#include <QDate>

#include "mainwindow/TickerPage.h"
#include "parties/StockValue.h"

namespace tirvex {

// The shop's key figures as of `today`, read on the session's connection. Throws DbError.
KeyFigures ReadKeyFigures(const QDate& today);
// The same for the platform clock's today; what the main window's ticker is handed at start-up.
KeyFigures ReadKeyFiguresNow();

// The cheques not yet cleared of `table` (IncomeCheck or OutcomeCheck, never input): their count
// and their total, empty amounts adding nothing.
void ReadOpenCheques(const QString& table, qint64& count, Currency& total);

}  // namespace tirvex

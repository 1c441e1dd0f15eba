#pragma once

#include <QString>
#include <functional>

namespace tirvex {

// The customer's account statement lives in a module built after the documents: the program
// wires the opener at start. It gets the chosen customer's name, or an empty text when none is
// chosen, puts a name into the statement window's customer box and shows the window (not modal).
using SaleStatementOpener = std::function<void(const QString& customerName)>;
void SetSaleStatementOpener(SaleStatementOpener opener);
// Runs the wired opener; nothing happens when none is wired.
void OpenSaleStatementFor(const QString& customerName);

}  // namespace tirvex

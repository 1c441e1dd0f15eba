#pragma once

#include <QString>
#include <QVariant>

namespace tirvex {

// The command by which other windows hand label jobs: a list of maps with "barcode", "title",
// "font" and "size", one label each.
inline const QString kLabelPrintJobs = QStringLiteral("LabelPrintJobs");

// Prints each job by code through the sheet print window, as the purchase form asks.
void PrintLabelJobs(const QVariant& jobs);

// Hands the product forms the designer and registers the label jobs' command.
void registerLabelForms();

}  // namespace tirvex

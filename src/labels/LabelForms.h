#pragma once

#include <QString>
#include <QVariant>

namespace tirvex {

// Other windows hand label jobs through the command kLabelPrintCommand, the jobs in the shape of
// LabelJobsArgument (purchases/ReceivedLabels.h), one label each.

// Prints each job by code through the sheet print window, as the purchase form asks.
void PrintLabelJobs(const QVariant& jobs);

// Hands the product forms the designer and registers the label jobs' command.
void registerLabelForms();

}  // namespace tirvex

#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// One print job of the label designer: the barcode text, the title and the font of the label.
struct LabelJob {
    QString barcode;  // Text1
    QString title;    // Text9
    QString fontName = QStringLiteral("Arabic Transparent");
    int fontSize = 10;
};

// A purchase line as the labels read it: its product and its quantity as the grid shows it.
struct LabelLine {
    qint64 productId = 0;
    QString quantity;
};

// The command the label printing registers; its argument is the jobs (LabelJobsArgument).
inline const QString kLabelPrintCommand = QStringLiteral("PrintLabelJobs");

// The labels of the received goods, in grid order: one job per unit, the quantity rounded half to
// even; a line whose product is gone gets none, a negative quantity none. A count beyond what the
// designer takes (32767) refuses the whole run before any job: nullopt, with the text in `refusal`.
std::optional<std::vector<LabelJob>> ReceivedGoodsLabels(Database& db, const std::vector<LabelLine>& lines,
                                                         QString* refusal = nullptr);

// The jobs as the command's argument: a list of maps with Text1, Text9, FontName and FontSize.
QVariant LabelJobsArgument(const std::vector<LabelJob>& jobs);

}  // namespace tirvex

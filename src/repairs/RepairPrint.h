#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <optional>

#include "reports/Layout.h"
#include "reports/ReportPrint.h"

namespace tirvex {

// The accessory and service flags of a card as stored: the first nine components count only at
// exactly 1, the tenth and the four accessories at any non-zero value.
struct CardExtras {
    std::array<int, 10> partFlags{};
    std::array<QString, 10> partTexts;
    int charger = 0, battery = 0, cable = 0, screws = 0;
    int installWin = 0, installProg = 0;
    QString installWinText, installProgText;
};

// "Processor : i5, Ram : 4GB," and so on; empty when nothing is flagged.
QString AccessoriesLine(const CardExtras& extras);
// "تركيب : Win11, تحميل : Office,"; empty when neither installation is flagged.
QString ServicesLine(const CardExtras& extras);

// The card number as a Code 39 picture, drawn as the card form draws it; a null image when the
// number cannot be drawn.
QImage CardBarcodePicture(const QString& number);

struct CardPrintOptions {
    bool a4 = true;
    bool taxNumber = false;  // Check4
    bool notes = false;      // Check5, A4 only
    std::array<QString, 3> noteTexts;
};

// The filled layouts and their one row, or nothing when the card is 0 or gone. Throw on failure
// (no Setup row, the card's customer or device type gone, a database error).
std::optional<std::pair<reports::Layout, reports::ReportRows>> PrepareRepairTicket(qint64 cardId);
std::optional<std::pair<reports::Layout, reports::ReportRows>> PrepareRepairCard(qint64 cardId,
                                                                                const CardPrintOptions& options);

// The ticket and the card shown as a modal preview; a failure is shown in an error box.
reports::PrintOutcome PrintRepairTicket(qint64 cardId);
reports::PrintOutcome PrintRepairCard(qint64 cardId, const CardPrintOptions& options);

}  // namespace tirvex

#pragma once

#include <QtGlobal>
#include <functional>

namespace tirvex {

// The document forms the serial tracking opens, which live in other modules or files. Each opener
// shows its form; the tracking has already set the form's hand-off values (the document id and
// DocEditMode or MaintEditMode -1) and checked the right of the form's menu entry. While an opener is
// not wired, its button is greyed.
using SerialDocumentOpener = std::function<void(qint64 documentId)>;

void SetSerialPurchaseOpener(SerialDocumentOpener opener);    // CompinFrm, a purchase for editing
void SetSerialSaleOpener(SerialDocumentOpener opener);        // SellComputerFrm, a sales invoice for editing
void SetSerialRepairCardOpener(SerialDocumentOpener opener);  // MaintFrm, a repair card for editing

const SerialDocumentOpener& SerialPurchaseOpener();
const SerialDocumentOpener& SerialSaleOpener();
const SerialDocumentOpener& SerialRepairCardOpener();

// Hands the serial windows to the forms that open them: the product form's serial button and the main
// window's serial tracking entries. The program calls it once at start.
void registerSerialWindows();

}  // namespace tirvex

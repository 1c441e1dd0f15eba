/*
 * Keeps the openers for three kinds of document in one shared store, and connects the serial
 * windows to the forms and menu entries that start them. An opener is empty until its setter runs.
 */
#include "documents/SerialHooks.h"

#include <utility>

#include "catalogue/ProductsFrm.h"
#include "documents/SerialFrm.h"
#include "documents/SerialTrakingfrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

namespace {
struct Openers {
    SerialDocumentOpener purchase, sale, repairCard;
};
// Built on first call, so a setter can run at any point of the start-up.
Openers& openers() {
    static Openers all;
    return all;
}
}  // namespace

void SetSerialPurchaseOpener(SerialDocumentOpener opener) { openers().purchase = std::move(opener); }
void SetSerialSaleOpener(SerialDocumentOpener opener) { openers().sale = std::move(opener); }
void SetSerialRepairCardOpener(SerialDocumentOpener opener) { openers().repairCard = std::move(opener); }

// Returns a reference to the stored opener, so a later set shows through it; test it before
// calling, as an empty std::function throws.
const SerialDocumentOpener& SerialPurchaseOpener() { return openers().purchase; }
const SerialDocumentOpener& SerialSaleOpener() { return openers().sale; }
const SerialDocumentOpener& SerialRepairCardOpener() { return openers().repairCard; }

void registerSerialWindows() {
    ProductsFrm::links().serialList = [] { OpenProductSerials(); };
    registerFormOpener<SerialTrakingfrm>(QStringLiteral("SerialTrakingfrm"));
}

}  // namespace tirvex

#pragma once

#include <QString>

#include "documents/WorkingSerialsRegister.h"

namespace tirvex {

// How the serial register stores and reads the kinds of document that move units.
namespace SerialMoveKinds {

// The kind as Serial_Moves.DocKind stores it.
inline int storedKind(SerialDocument kind) {
    switch (kind) {
    case SerialDocument::Purchase: return 1;
    case SerialDocument::Sale: return 2;
    case SerialDocument::SalesReturn: return 3;
    case SerialDocument::PurchaseReturn: return 4;
    case SerialDocument::Transfer: return 5;
    case SerialDocument::Quotation: break;
    }
    return 0;
}

inline SerialDocument kindOfStored(int stored) {
    switch (stored) {
    case 1: return SerialDocument::Purchase;
    case 2: return SerialDocument::Sale;
    case 3: return SerialDocument::SalesReturn;
    case 4: return SerialDocument::PurchaseReturn;
    default: return SerialDocument::Transfer;
    }
}

// The register column that links a unit to the document of that kind; never built from a caller's text.
inline QString linkColumn(SerialDocument kind) {
    switch (kind) {
    case SerialDocument::Purchase: return QStringLiteral("Comp_in_id");
    case SerialDocument::Sale: return QStringLiteral("Sell_id");
    case SerialDocument::SalesReturn: return QStringLiteral("ReSellid");
    case SerialDocument::PurchaseReturn: return QStringLiteral("ReBuyid");
    case SerialDocument::Transfer: return QStringLiteral("Out_id");
    case SerialDocument::Quotation: break;
    }
    return QStringLiteral("Sell_id");
}

// The state a document of the kind leaves its units in: 0 in stock, 1 gone.
inline int statusAfter(SerialDocument kind) {
    return kind == SerialDocument::Sale || kind == SerialDocument::PurchaseReturn ? 1 : 0;
}

}  // namespace SerialMoveKinds

}  // namespace tirvex

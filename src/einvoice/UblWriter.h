#pragma once

#include <QByteArray>

#include "einvoice/EDocument.h"

namespace tirvex::einvoice {

// An amount as the documents write it: two decimals, halves away from zero, no grouping.
QByteArray UblAmount(Currency amount);

// The document as UBL 2.1 bytes, UTF-8. With an empty stamp the signature parts stand empty: the
// hash of the result is the same, since the hash leaves those parts out.
QByteArray WriteUbl(const Document& document, const Stamp& stamp);

// The XAdES signed properties: with `forDigest` the text the authority hashes (each element
// declaring its namespace), else the text the document carries at its place.
QByteArray SignedPropertiesText(const Stamp& stamp, bool forDigest);

}  // namespace tirvex::einvoice

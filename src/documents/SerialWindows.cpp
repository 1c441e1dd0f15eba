/*
 * Connects the serial windows to their openers: a hook on the product form, and a form registered
 * by name.
 */
#include "documents/SerialWindows.h"

#include "catalogue/ProductsFrm.h"
#include "documents/SerialFrm.h"
#include "documents/SerialTrakingfrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

void registerSerialWindows() {
    ProductsFrm::links().serialList = [] { OpenProductSerials(); };
    registerFormOpener<SerialTrakingfrm>(QStringLiteral("SerialTrakingfrm"));
}

}  // namespace tirvex

#pragma once

#include "documents/SerialNoFrm.h"

namespace tirvex {

// The serial window of the store transfer: the same grid and pick list, no typing into the grid, the
// pick list limited to the units in stock at the transfer's source store.
class SerialNoFrm2 : public SerialEntryWindow {
    Q_OBJECT
public:
    SerialNoFrm2(WorkingSerials& list, SerialWindowContext context, QWidget* parent = nullptr);
};

}  // namespace tirvex

/*
 * Sets up the serial entry window for a store transfer, laying out its fixed frame before loading
 * the form.
 */
#include "documents/SerialNoFrm2.h"

#include "controls/OwnerButton.h"
#include "core/Twips.h"

namespace tirvex {

SerialNoFrm2::SerialNoFrm2(WorkingSerials& list, SerialWindowContext context, QWidget* parent)
    : SerialEntryWindow(list, [&] {
          // Overwrites whatever kind the caller passed, before the base class sees the context.
          context.document = SerialDocument::Transfer;
          return std::move(context);
      }(), false, parent) {
    setObjectName(QStringLiteral("SerialNoFrm2"));
    setFixedSize(twips(6315), twips(6345));
    CloseBut->setGeometry(twips(4680), twips(5880), twips(1575), twips(375));
    CloseBut->setCaption(QStringLiteral("Close"));
    Form_Load();
}

}  // namespace tirvex

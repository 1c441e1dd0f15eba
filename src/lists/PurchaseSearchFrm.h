#pragma once

#include "lists/FinderFrm.h"

namespace tirvex {

// The purchase form's finder: purchases by number, or by period and supplier.
class PurchaseSearchFrm : public FinderFrm {
    Q_OBJECT
public:
    PurchaseSearchFrm() : FinderFrm(FinderRole::Purchases) {}

    PurchaseListFilter filter() const { return purchaseFilter(); }

    QComboBox*& Companytxt = partyBox;
    QLabel*& Label7 = partyCaption;
    QLabel*& Label1 = fromCaption;
    QLabel*& Label2 = toCaption;
};

}  // namespace tirvex

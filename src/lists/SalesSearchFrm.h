#pragma once

#include "lists/FinderFrm.h"

namespace tirvex {

// The sales form's finder: invoices by number, or by period and customer.
class SalesSearchFrm : public FinderFrm {
    Q_OBJECT
public:
    SalesSearchFrm() : FinderFrm(FinderRole::Sales) {}

    SalesListFilter filter() const { return salesFilter(); }

    QComboBox*& CustNametxt = partyBox;
    QLabel*& Label2 = partyCaption;
    QLabel*& Label18 = fromCaption;
    QLabel*& Label5 = toCaption;
    qint64& ChosenCustomerId = chosenPartyId;
};

}  // namespace tirvex

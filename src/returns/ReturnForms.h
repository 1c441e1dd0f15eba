#pragma once

#include <QtGlobal>

namespace tirvex {

// The return lists reopen a stored return on its form, in edit mode; false when the return on screen
// stays (its question about unsaved work answered Cancel).
bool OpenSalesReturnForEditing(qint64 id);
bool OpenPurchaseReturnForEditing(qint64 id);

// The menu entries of both forms, and their named commands: "ReSalesFrm" (the sales form's return
// button hands its customer's id) and "RePurchaseFrm" (with a return's id it opens that return).
void registerReturnForms();

}  // namespace tirvex

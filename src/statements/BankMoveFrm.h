#pragma once

#include "statements/StatementWindow.h"

namespace tirvex {

// A bank's statement: its opening (or previous) balance, the vouchers of the bank as party by its
// id and those of other parties that name it, by its stored name; open cheques of other parties
// wait until they are cleared.
const StatementKind& BankStatementKind();

// "كشف حساب البنوك": one bank's statement with its running balance, a print and the bank picker.
// It keeps the bank it chose (id and stored name) apart from SelectedPartyId, so a picker left
// without a choice, or another window's choice, never changes the bank it builds or prints.
class BankMoveFrm : public StatementWindow {
    Q_OBJECT
public:
    BankMoveFrm();

    // The bank's all-time balance into TotalBalancelbl.
    void CreditDue(qint64 bankId);
    // The print: the balance reckoned afresh, then the last build's lines, title and total.
    void PrintBut_Click();

protected:
    qint64 pickParty() override;
    bool partyChosen() override;
};

// The bank master's openers, the bank statement's menu entry and the pickers' hand-over.
void registerBankForms();

}  // namespace tirvex

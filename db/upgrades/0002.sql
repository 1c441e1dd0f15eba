-- The schema as it stood when every document form was in place: the purchase's own cheque row,
-- the covering indexes of the lists, balances and analyses, a quotation's payment left unset, and
-- the due cheques export's amounts as numbers.

-- A purchase keeps the id of its own cheque row.
ALTER TABLE Comp_in ADD COLUMN ChequeId INTEGER;

-- One salary terms row a member: the program always read the first of any repeats.
DELETE FROM Emps WHERE EmpID IS NOT NULL AND rowid NOT IN (SELECT min(rowid) FROM Emps GROUP BY EmpID);
DROP INDEX ix_Emps_EmpID;
CREATE UNIQUE INDEX ix_Emps_EmpID ON Emps (EmpID);

-- Indexes that now carry the period or the summed amounts.
DROP INDEX ix_Sell_Computer_CustomerId;
CREATE INDEX ix_Sell_Computer_CustomerId ON Sell_Computer (CustomerId, DateofSaleNo, Pure_Amount);
DROP INDEX ix_Sell_Computer_DateofSaleNo;
CREATE INDEX ix_Sell_Computer_DateofSaleNo ON Sell_Computer (DateofSaleNo, Pure_Amount, Rem_Amount, Buying_Price);
DROP INDEX ix_Sell_Computer_Employee_Name;
CREATE INDEX ix_Sell_Computer_Employee_Name ON Sell_Computer (Employee_Name, DateofSaleNo, Pure_Amount);
CREATE INDEX ix_Sell_Computer_DueCredit ON Sell_Computer (DateofSaleNo) WHERE Payed = 0 AND CheckNo > 0;
DROP INDEX ix_Components_SellComputer_id;
CREATE INDEX ix_Components_SellComputer_id ON Components (SellComputer_id, Component_id, Amount, TotalSum);
DROP INDEX ix_Comp_in_Company_id;
CREATE INDEX ix_Comp_in_Company_id ON Comp_in (Company_id, DateNo_of_Purchase, TotalSum);
CREATE INDEX ix_Comp_in_Due ON Comp_in (DateNo_of_Purchase) WHERE Payed = 0 AND CheckDueNo > 0;
DROP INDEX ix_ReSComp_in_Company_id;
CREATE INDEX ix_ReSComp_in_Company_id ON ReSComp_in (Company_id, DateNo_of_Purchase, TotalSum);
DROP INDEX ix_ReSComp_in_Employee_ID;
CREATE INDEX ix_ReSComp_in_Employee_ID ON ReSComp_in (Employee_ID, DateNo_of_Purchase);
DROP INDEX ix_ReComp_in_Company_id;
CREATE INDEX ix_ReComp_in_Company_id ON ReComp_in (Company_id, DateNo_of_Purchase, TotalSum);
DROP INDEX ix_Maint_CustomerId;
CREATE INDEX ix_Maint_CustomerId ON Maint (CustomerId, ReceiveDateno, Amount);
DROP INDEX ix_Receipt_CustKind_CustID;
CREATE INDEX ix_Receipt_CustKind_CustID ON Receipt (CustKind, CustID, ReceDateNo, Amount);
CREATE INDEX ix_Receipt_ChequeId ON Receipt (ChequeId);
DROP INDEX ix_Pays_CustKind_CustID;
CREATE INDEX ix_Pays_CustKind_CustID ON Pays (CustKind, CustID, ReceDateNo, Amount);
CREATE INDEX ix_Pays_ChequeId ON Pays (ChequeId);
CREATE INDEX ix_IncomeCheck_Cleared_CheckDue ON IncomeCheck (Cleared, CheckDue);
CREATE INDEX ix_OutcomeCheck_Cleared_CheckDue ON OutcomeCheck (Cleared, CheckDue);
DROP INDEX ix_Payments_DoctorId;
CREATE INDEX ix_Payments_DoctorId ON Payments (DoctorId, DateFromNo);
DROP INDEX ix_ElMasrofat_MId;
CREATE INDEX ix_ElMasrofat_MId ON ElMasrofat (MId, DT_Purchaseno, Tribute, ETribute, Rebate, ERebate);
CREATE INDEX ix_Receipt_Bank_ReceDateNo ON Receipt (Bank, ReceDateNo, PayKind, CustKind, Amount);
CREATE INDEX ix_Pays_Bank_ReceDateNo ON Pays (Bank, ReceDateNo, PayKind, CustKind, Amount);
CREATE INDEX ix_Maint_ReceiveDateno_Amount ON Maint (ReceiveDateno, Amount);
CREATE INDEX ix_Receipt_CustKind_ReceDateNo_Amount ON Receipt (CustKind, ReceDateNo, Amount);
CREATE INDEX ix_Pays_CustKind_ReceDateNo_Amount ON Pays (CustKind, ReceDateNo, Amount);
CREATE INDEX ix_Comp_in_DateNo_TotalSum_CheckNo ON Comp_in (DateNo_of_Purchase, TotalSum, CheckNo);
CREATE INDEX ix_ReComp_in_DateNo_TotalSum_CheckNo ON ReComp_in (DateNo_of_Purchase, TotalSum, CheckNo);
CREATE INDEX ix_ReSComp_in_DateNo_TotalSum_CheckNo ON ReSComp_in (DateNo_of_Purchase, TotalSum, CheckNo);
CREATE INDEX ix_SProducts_Product_BranchID_Available ON SProducts (Product, BranchID, Available);
CREATE INDEX ix_IncomeCheck_Cleared_Amount ON IncomeCheck (Cleared, Amount);
CREATE INDEX ix_OutcomeCheck_Cleared_Amount ON OutcomeCheck (Cleared, Amount);

-- Quotations lose the default of Payed. The quotation form never writes it, so a 0 there came
-- from the old default alone and made the print show a payment line: it becomes unset.
CREATE TABLE QSell_Computer_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    DateofSale TEXT,
    DateofSaleNo INTEGER,
    STime TEXT,
    CustomerId INTEGER,
    PayKind INTEGER,
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Rebate_Chk INTEGER,
    Rebate REAL,
    Tribute_Chk INTEGER,
    Tribute REAL,
    Pure_Amount REAL,
    Buying_Price REAL,
    Employee_Name INTEGER,
    Payed INTEGER,
    DateofPayed TEXT,
    Estimate INTEGER DEFAULT 0
);
INSERT INTO QSell_Computer_new (id, InvNo, DateofSale, DateofSaleNo, STime, CustomerId, PayKind, CheckNo, Bank,
    CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Pure_Amount, Buying_Price,
    Employee_Name, Payed, DateofPayed, Estimate)
SELECT id, InvNo, DateofSale, DateofSaleNo, STime, CustomerId, PayKind, CheckNo, Bank,
    CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Pure_Amount, Buying_Price,
    Employee_Name, CASE WHEN Payed = 0 THEN NULL ELSE Payed END, DateofPayed, Estimate
FROM QSell_Computer;
-- The numbers of deleted quotations are never handed out again.
DELETE FROM sqlite_sequence WHERE name = 'QSell_Computer_new';
UPDATE sqlite_sequence SET name = 'QSell_Computer_new' WHERE name = 'QSell_Computer';
DROP TABLE QSell_Computer;
ALTER TABLE QSell_Computer_new RENAME TO QSell_Computer;
CREATE INDEX ix_QSell_Computer_CustomerId ON QSell_Computer (CustomerId);
CREATE INDEX ix_QSell_Computer_DateofSaleNo ON QSell_Computer (DateofSaleNo);
CREATE INDEX ix_QSell_Computer_InvNo ON QSell_Computer (InvNo);
CREATE INDEX ix_QSell_Computer_Employee_Name ON QSell_Computer (Employee_Name);

-- The due cheques export's amounts become numbers (a stored '21' reads 21.0).
CREATE TABLE Checksdue_XML_new (
    CheckNo TEXT,
    CheckDue TEXT,
    Bank TEXT,
    Amount REAL,
    Description TEXT
);
INSERT INTO Checksdue_XML_new (rowid, CheckNo, CheckDue, Bank, Amount, Description)
SELECT rowid, CheckNo, CheckDue, Bank, Amount, Description FROM Checksdue_XML;
DROP TABLE Checksdue_XML;
ALTER TABLE Checksdue_XML_new RENAME TO Checksdue_XML;

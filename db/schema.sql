-- Tirvex shop database: every table and index of the installed file.
-- Dates are ISO text (yyyy-MM-dd), times HH:mm:ss, and a ...No column holds the
-- same date as the integer yyyymmdd and is what period filters compare.
-- Text compared as names, codes, barcodes, user names and serials ignores
-- letter case (COLLATE NOCASE), as the earlier shop database did.
-- Tables exported column by column keep their exact column order.

-- ===================================================================
-- Masters
-- ===================================================================

-- Users and employees, row 1 is the administrator.
CREATE TABLE Staff (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    First_Name TEXT,
    Last_Name TEXT,
    UserName TEXT COLLATE NOCASE,
    Pwd TEXT, -- Argon2id hash string
    Address TEXT,
    City TEXT,
    Phone TEXT,
    Mobile TEXT,
    Email TEXT,
    Comment TEXT,
    FixSalary REAL,
    SalaryPercent REAL,
    Active INTEGER,
    Admin INTEGER
);
CREATE INDEX ix_Staff_UserName ON Staff (UserName);
CREATE INDEX ix_Staff_First_Name ON Staff (First_Name);

-- One row of 0/1 rights per staff member, a missing row refuses every right.
CREATE TABLE Staff_Permission (
    Staff_id INTEGER,
    Check11 INTEGER,
    Check11_1 INTEGER,
    Check11_2 INTEGER,
    Check11_3 INTEGER,
    Check10 INTEGER,
    CheckMS INTEGER,
    CheckMS_1 INTEGER,
    CheckMS_2 INTEGER,
    CheckMS_3 INTEGER,
    CheckQ INTEGER,
    CheckSoldCo INTEGER,
    CheckEhsa INTEGER,
    Check1 INTEGER,
    Check1_1 INTEGER,
    Check1_2 INTEGER,
    Check1_3 INTEGER,
    Check0 INTEGER,
    CheckMP INTEGER,
    CheckMP_1 INTEGER,
    CheckMP_2 INTEGER,
    CheckMP_3 INTEGER,
    CheckMove INTEGER,
    Check5 INTEGER,
    Check5_1 INTEGER,
    Check5_2 INTEGER,
    Check5_3 INTEGER,
    CheckExact INTEGER,
    CheckExpOl INTEGER,
    Check3 INTEGER,
    Check3_1 INTEGER,
    Check3_2 INTEGER,
    Check3_3 INTEGER,
    Check2 INTEGER,
    Check7 INTEGER,
    CheckRece INTEGER,
    CheckRece_1 INTEGER,
    CheckRece_2 INTEGER,
    CheckPay INTEGER,
    CheckPay_1 INTEGER,
    CheckPay_2 INTEGER,
    Check8 INTEGER,
    Check6 INTEGER,
    Check9 INTEGER,
    CheckCust INTEGER,
    CheckBank INTEGER,
    CheckMas INTEGER,
    Check4 INTEGER,
    Check25 INTEGER DEFAULT 0 -- scheduled alert save, never written by the rights editor
);
CREATE UNIQUE INDEX ix_Staff_Permission_Staff_id ON Staff_Permission (Staff_id);

-- Customers (account kind 1), row 2 is the cash customer.
CREATE TABLE Customers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE,
    ContactPerson TEXT COLLATE NOCASE,
    Address TEXT,
    City TEXT COLLATE NOCASE,
    PostCode TEXT,
    Country TEXT,
    Phone TEXT,
    Fax TEXT,
    Mobile TEXT,
    Email TEXT,
    VatNo TEXT COLLATE NOCASE,
    Comment TEXT,
    Active INTEGER,
    MD INTEGER, -- opening balance side: 1 debit, 2 credit
    RSD REAL,   -- opening balance amount
    Street TEXT,        -- the address in the tax authority's parts, with City and PostCode
    BuildingNo TEXT,
    District TEXT,
    AdditionalNo TEXT
);
CREATE INDEX ix_Customers_Name ON Customers (Name);
CREATE INDEX ix_Customers_Mobile ON Customers (Mobile);
CREATE INDEX ix_Customers_Phone ON Customers (Phone);
CREATE INDEX ix_Customers_Active ON Customers (Active);
-- The customer search's prefix fields.
CREATE INDEX ix_Customers_ContactPerson ON Customers (ContactPerson);
CREATE INDEX ix_Customers_City ON Customers (City);
CREATE INDEX ix_Customers_VatNo ON Customers (VatNo);

-- Suppliers (account kind 2).
CREATE TABLE Company (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Code TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Address TEXT,
    Address1 TEXT,
    Phone1 TEXT,
    Phone2 TEXT,
    Fax TEXT,
    Mobile TEXT,
    City TEXT COLLATE NOCASE,
    Zip TEXT,
    Country TEXT COLLATE NOCASE,
    WebSite TEXT,
    Email TEXT,
    Notetxt TEXT,
    MD INTEGER,
    RSD REAL
);
CREATE INDEX ix_Company_Name ON Company (Name);
CREATE INDEX ix_Company_Code ON Company (Code);
-- The supplier search's prefix fields.
CREATE INDEX ix_Company_City ON Company (City);
CREATE INDEX ix_Company_Country ON Company (Country);

-- The bank accounts of the shop (account kind 4), vouchers name a bank by Name.
CREATE TABLE Banks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE,
    ContactPerson TEXT,
    Address TEXT,
    City TEXT,
    PostCode TEXT,
    Country TEXT,
    Phone TEXT,
    Fax TEXT,
    Mobile TEXT,
    Email TEXT,
    VatNo TEXT,
    Comment TEXT,
    Active INTEGER,
    MD INTEGER,
    RSD REAL
);
CREATE INDEX ix_Banks_Name ON Banks (Name);

-- Branch stores, the sales hall is store 0 and has no row.
CREATE TABLE Branches (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Code TEXT COLLATE NOCASE,
    Name TEXT,
    Address TEXT,
    Address1 TEXT, -- person in charge
    Phone1 TEXT,
    Phone2 TEXT,
    Fax TEXT,
    Mobile TEXT,
    City TEXT,
    Zip TEXT,
    Country TEXT,
    WebSite TEXT,
    Email TEXT,
    Notetxt TEXT
);
CREATE INDEX ix_Branches_Code ON Branches (Code);
CREATE INDEX ix_Branches_Name ON Branches (Name);

-- Co-owner accounts (account kind 5).
CREATE TABLE AccountsName (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    AccountName TEXT COLLATE NOCASE
);

-- Expense items (account kind 3 of payment vouchers).
CREATE TABLE Masrofat (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT
);

-- Device types of repair cards.
CREATE TABLE Devices (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT
);

-- Models of a device type.
CREATE TABLE Models (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT,
    Devid INTEGER
);
CREATE INDEX ix_Models_Devid ON Models (Devid);

-- Product groups, the group named Other is hidden from most lists.
CREATE TABLE Products_Group (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Groupt TEXT COLLATE NOCASE
);
CREATE INDEX ix_Products_Group_Groupt ON Products_Group (Groupt);

-- Manufacturers / countries of origin.
CREATE TABLE Manuf (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Manuf TEXT COLLATE NOCASE
);

-- Offers and systems (bundles).
CREATE TABLE Computer_System (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    System_Name TEXT
);

-- Components of a bundle.
CREATE TABLE Systems_Components (
    ComputerSystem_id INTEGER,
    Component_id INTEGER,
    Component_No REAL,
    ReAmount REAL -- discount in percent
);
CREATE INDEX ix_Systems_Components_ComputerSystem_id ON Systems_Components (ComputerSystem_id);

-- Product catalogue with the sales hall stock.
CREATE TABLE Products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Group_id INTEGER,
    Product TEXT COLLATE NOCASE,
    Available REAL,
    ExactQ REAL,
    Buying_Value REAL,
    Selling_Value REAL,
    ReAmount REAL DEFAULT 0, -- default discount per unit (amount)
    Manuf_id INTEGER,
    BarCode TEXT COLLATE NOCASE,
    ExpChk INTEGER DEFAULT 0, -- 1 = VAT added on top of the price
    ExpDate TEXT,
    ExpDateNo INTEGER,
    LastSold TEXT,
    LastSoldNo INTEGER,
    OrderLimit REAL,
    schk INTEGER DEFAULT 0, -- 1 = service item
    Location TEXT,
    Selling_Value2 REAL,
    "Group" TEXT
);
CREATE INDEX ix_Products_BarCode ON Products (BarCode);
CREATE INDEX ix_Products_Group_id ON Products (Group_id);
CREATE INDEX ix_Products_Manuf_id ON Products (Manuf_id);
CREATE INDEX ix_Products_LastSoldNo ON Products (LastSoldNo);
CREATE INDEX ix_Products_List ON Products (Product, Available, Buying_Value, Selling_Value, BarCode, Group_id, Manuf_id);

-- Stock of one product in one branch store.
CREATE TABLE SProducts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Product INTEGER, -- Products.id
    BranchID INTEGER,
    Available REAL,
    ExpChk INTEGER DEFAULT 0, -- the row has an expiry date
    ExpDate TEXT,
    Group_id INTEGER
);
CREATE UNIQUE INDEX ix_SProducts_Product_BranchID ON SProducts (Product, BranchID);
CREATE INDEX ix_SProducts_BranchID ON SProducts (BranchID);

-- Standing incentive/deduction amounts per employee.
CREATE TABLE Emps (
    EmpID INTEGER,
    Tribute REAL,
    Rebate REAL
);
CREATE UNIQUE INDEX ix_Emps_EmpID ON Emps (EmpID);

-- ===================================================================
-- Documents, lines and number registers
-- ===================================================================

-- Product number register (four-digit barcode tail).
CREATE TABLE ProNo (
    Inv_id INTEGER,
    Inv_No TEXT
);
CREATE INDEX ix_ProNo_Inv_id ON ProNo (Inv_id);

-- Sales invoice header.
CREATE TABLE Sell_Computer (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    DateofSale TEXT,
    DateofSaleNo INTEGER,
    STime TEXT,
    CustomerId INTEGER,
    Payed INTEGER,
    PayKind INTEGER,
    CheckNo INTEGER, -- credit period in days
    Bank INTEGER,    -- 1 = stock prices included VAT at the save
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Rebate_Chk INTEGER,
    Rebate REAL,
    Tribute_Chk INTEGER,
    Tribute REAL,
    Rem_Amount REAL, -- VAT amount
    Pure_Amount REAL,
    Buying_Price REAL,
    Employee_Name INTEGER, -- Staff.id
    Estimate INTEGER DEFAULT 0,
    DateofPayed TEXT
);
-- The party indexes carry the summed amount: a balance reads the index alone; a customer's sales of a
-- period (the sales lists) are one range of it.
CREATE INDEX ix_Sell_Computer_CustomerId ON Sell_Computer (CustomerId, DateofSaleNo, Pure_Amount);
-- Period sums (key figures, analyses, the monthly review's sales and buying totals) read the date
-- index alone; a user's sales of a period (commissions, the lists' user filter) are one range of
-- the user index.
CREATE INDEX ix_Sell_Computer_DateofSaleNo ON Sell_Computer (DateofSaleNo, Pure_Amount, Rem_Amount, Buying_Price);
CREATE INDEX ix_Sell_Computer_Employee_Name ON Sell_Computer (Employee_Name, DateofSaleNo, Pure_Amount);
CREATE INDEX ix_Sell_Computer_InvNo ON Sell_Computer (InvNo);
-- Unpaid credit invoices by sale date: the invoices falling due in a period.
CREATE INDEX ix_Sell_Computer_DueCredit ON Sell_Computer (DateofSaleNo) WHERE Payed = 0 AND CheckNo > 0;

-- Sales invoice lines, read back in stored order.
CREATE TABLE Components (
    SellComputer_id INTEGER,
    Component_id INTEGER,
    Amount REAL,
    Price REAL,
    ReAmount REAL,
    TotalSum REAL,
    Buying_Price REAL,
    ServicePro INTEGER,
    addvaluetax REAL
);
-- An invoice's lines as the sold items list reads them, from the index alone.
CREATE INDEX ix_Components_SellComputer_id ON Components (SellComputer_id, Component_id, Amount, TotalSum);
CREATE INDEX ix_Components_Component_id ON Components (Component_id);

-- Sales invoice number register.
CREATE TABLE InvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Quotation header.
CREATE TABLE QSell_Computer (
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
    Payed INTEGER, -- never written by the quotation form: a new row prints no payment line
    DateofPayed TEXT,
    Estimate INTEGER DEFAULT 0
);
CREATE INDEX ix_QSell_Computer_CustomerId ON QSell_Computer (CustomerId);
CREATE INDEX ix_QSell_Computer_DateofSaleNo ON QSell_Computer (DateofSaleNo);
CREATE INDEX ix_QSell_Computer_InvNo ON QSell_Computer (InvNo);
CREATE INDEX ix_QSell_Computer_Employee_Name ON QSell_Computer (Employee_Name);

-- Quotation lines.
CREATE TABLE QComponents (
    SellComputer_id INTEGER,
    Component_id INTEGER,
    Amount REAL,
    Price REAL,
    ReAmount REAL, -- discount in percent
    TotalSum REAL,
    Buying_Price REAL
);
CREATE INDEX ix_QComponents_SellComputer_id ON QComponents (SellComputer_id);

-- Quotation number register.
CREATE TABLE QInvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Purchase invoice header.
CREATE TABLE Comp_in (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    Company_id INTEGER,
    BranchID INTEGER, -- 0 = sales hall
    Date_of_Purchase TEXT,
    DateNo_of_Purchase INTEGER,
    PTime TEXT,
    Payed INTEGER,
    Date_of_Payed TEXT,
    PayKind INTEGER,
    CheckNo TEXT,       -- VAT amount as plain number text
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER, -- credit period in days
    TotalSum REAL,
    Employee_ID INTEGER,
    ChequeId INTEGER -- OutcomeCheck.id of the purchase's own cheque row; NULL without one
);
CREATE INDEX ix_Comp_in_Company_id ON Comp_in (Company_id, DateNo_of_Purchase, TotalSum);
CREATE INDEX ix_Comp_in_DateNo_of_Purchase ON Comp_in (DateNo_of_Purchase);
CREATE INDEX ix_Comp_in_InvNo ON Comp_in (InvNo);
CREATE INDEX ix_Comp_in_Employee_ID ON Comp_in (Employee_ID);
-- The unpaid purchases with a payment period, by date: the purchase inquiry's invoices due.
CREATE INDEX ix_Comp_in_Due ON Comp_in (DateNo_of_Purchase) WHERE Payed = 0 AND CheckDueNo > 0;

-- Purchase lines.
CREATE TABLE Comp_in_data (
    Comp_in_id INTEGER,
    Component_id INTEGER,
    Amount REAL,
    Price REAL,
    Cost REAL, -- share of the purchase expenses
    TotalSum REAL,
    Component_Serial TEXT
);
CREATE INDEX ix_Comp_in_data_Comp_in_id ON Comp_in_data (Comp_in_id);
CREATE INDEX ix_Comp_in_data_Component_id ON Comp_in_data (Component_id);

-- Purchase number register.
CREATE TABLE PInvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Sales return header, Company_id holds the customer.
CREATE TABLE ReSComp_in (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    Company_id INTEGER,
    Date_of_Purchase TEXT,
    DateNo_of_Purchase INTEGER,
    PTime TEXT,
    Payed INTEGER,
    Date_of_Payed TEXT,
    PayKind INTEGER,
    CheckNo TEXT, -- VAT amount as plain number text
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    TotalSum REAL,
    Buying_Price REAL,
    Employee_ID INTEGER
);
-- A customer's or a seller's returns of a period are one range of these.
CREATE INDEX ix_ReSComp_in_Company_id ON ReSComp_in (Company_id, DateNo_of_Purchase, TotalSum);
CREATE INDEX ix_ReSComp_in_DateNo_of_Purchase ON ReSComp_in (DateNo_of_Purchase);
CREATE INDEX ix_ReSComp_in_InvNo ON ReSComp_in (InvNo);
CREATE INDEX ix_ReSComp_in_Employee_ID ON ReSComp_in (Employee_ID, DateNo_of_Purchase);

-- Sales return lines.
CREATE TABLE ReSComp_in_data (
    Comp_in_id INTEGER,
    Component_id INTEGER,
    Amount REAL,
    Price REAL,
    Cost REAL,
    TotalSum REAL,
    Buying_Price REAL
);
CREATE INDEX ix_ReSComp_in_data_Comp_in_id ON ReSComp_in_data (Comp_in_id);
CREATE INDEX ix_ReSComp_in_data_Component_id ON ReSComp_in_data (Component_id);

-- Sales return number register.
CREATE TABLE RSInvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Purchase return header.
CREATE TABLE ReComp_in (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    Company_id INTEGER,
    Date_of_Purchase TEXT,
    DateNo_of_Purchase INTEGER,
    PTime TEXT,
    Payed INTEGER,
    Date_of_Payed TEXT,
    PayKind INTEGER,
    CheckNo TEXT, -- VAT amount as plain number text
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    TotalSum REAL,
    Employee_ID INTEGER
);
CREATE INDEX ix_ReComp_in_Company_id ON ReComp_in (Company_id, DateNo_of_Purchase, TotalSum);
CREATE INDEX ix_ReComp_in_DateNo_of_Purchase ON ReComp_in (DateNo_of_Purchase);
CREATE INDEX ix_ReComp_in_InvNo ON ReComp_in (InvNo);
CREATE INDEX ix_ReComp_in_Employee_ID ON ReComp_in (Employee_ID);

-- Purchase return lines.
CREATE TABLE ReComp_in_data (
    Comp_in_id INTEGER,
    Component_id INTEGER,
    Amount REAL,
    Price REAL,
    Cost REAL,
    TotalSum REAL
);
CREATE INDEX ix_ReComp_in_data_Comp_in_id ON ReComp_in_data (Comp_in_id);
CREATE INDEX ix_ReComp_in_data_Component_id ON ReComp_in_data (Component_id);

-- Purchase return number register.
CREATE TABLE RPInvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Store transfer header.
CREATE TABLE OutComp_in (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    OPT INTEGER, -- 1 store to hall, 2 hall to store, 3 store to store
    BranchID INTEGER,
    ToBranchID INTEGER,
    Company_id INTEGER,
    Date_of_Purchase TEXT,
    DateNo_of_Purchase INTEGER,
    PTime TEXT,
    Payed INTEGER,
    Date_of_Payed TEXT,
    PayKind INTEGER,
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    TotalSum REAL,
    Employee_ID INTEGER
);
CREATE INDEX ix_OutComp_in_DateNo_of_Purchase ON OutComp_in (DateNo_of_Purchase);
CREATE INDEX ix_OutComp_in_BranchID ON OutComp_in (BranchID);
CREATE INDEX ix_OutComp_in_ToBranchID ON OutComp_in (ToBranchID);
CREATE INDEX ix_OutComp_in_InvNo ON OutComp_in (InvNo);
CREATE INDEX ix_OutComp_in_Employee_ID ON OutComp_in (Employee_ID);

-- Store transfer lines.
CREATE TABLE OutComp_in_data (
    Comp_in_id INTEGER,
    Component_id INTEGER,
    Amount REAL,
    Price REAL,
    Cost REAL,
    TotalSum REAL
);
CREATE INDEX ix_OutComp_in_data_Comp_in_id ON OutComp_in_data (Comp_in_id);
CREATE INDEX ix_OutComp_in_data_Component_id ON OutComp_in_data (Component_id);

-- Store transfer number register.
CREATE TABLE OutInvNo (
    Inv_id INTEGER,
    Inv_No TEXT,
    BranchID INTEGER
);

-- Repair cards.
CREATE TABLE Maint (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    refno TEXT,
    CustomerId INTEGER,
    Device INTEGER,
    DevModel INTEGER,
    DevStatus INTEGER,
    CardStatus INTEGER,
    ReceiveDate TEXT,
    ReceiveDateno INTEGER,
    DelevaryDate TEXT,
    DelevaryDateno INTEGER,
    MTime TEXT,
    Payed INTEGER,
    PayKind INTEGER, -- 0 cash, 1 cheque, 2 Visa, 3 MasterCard
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Des TEXT,
    SerialNo TEXT COLLATE NOCASE,
    Problem TEXT,
    Amount REAL,
    Pay REAL,
    Rem REAL,
    Maint TEXT,
    Comment TEXT,
    DelChk INTEGER,
    Pchk INTEGER,
    Ptxt TEXT,
    Rchk INTEGER,
    RAMtxt TEXT,
    CDVchk INTEGER,
    CDVtxt TEXT,
    LANchk INTEGER,
    LANtxt TEXT,
    CASEchk INTEGER,
    CASEtxt TEXT,
    MBchk INTEGER,
    MBtxt TEXT,
    HDchk INTEGER,
    HDtxt TEXT,
    VGAchk INTEGER,
    VGAtxt TEXT,
    Mchk INTEGER,
    Mtxt TEXT,
    Otherchk INTEGER,
    Othertxt TEXT,
    CHAchk INTEGER,
    Batchk INTEGER,
    CABLEchk INTEGER,
    MASAchk INTEGER,
    InstallWinchk INTEGER,
    InstallWintxt TEXT,
    InstallProgchk INTEGER,
    InstallProgtxt TEXT,
    WorkORNo INTEGER,
    EmployeeId INTEGER,
    ChequeId INTEGER -- IncomeCheck.id of the card's own cheque row; NULL without one
);
CREATE INDEX ix_Maint_CustomerId ON Maint (CustomerId, ReceiveDateno, Amount);
-- A card's cheque row is found as some other card's, or as nobody's.
CREATE INDEX ix_Maint_ChequeId ON Maint (ChequeId);
CREATE INDEX ix_Maint_ReceiveDateno ON Maint (ReceiveDateno);
CREATE INDEX ix_Maint_DelevaryDateno ON Maint (DelevaryDateno);
CREATE INDEX ix_Maint_InvNo ON Maint (InvNo);
CREATE INDEX ix_Maint_refno ON Maint (refno);
CREATE INDEX ix_Maint_SerialNo ON Maint (SerialNo);

-- Receipt vouchers, addressed by ReceNo.
CREATE TABLE Receipt (
    ReceNo TEXT,
    ReceDate TEXT,
    ReceDateNo INTEGER,
    RTime TEXT,
    CustKind INTEGER, -- 1 customer, 2 supplier, 3 revenue, 4 bank, 5 co-owner account
    CustID INTEGER,
    PayKind INTEGER,
    CheckNo TEXT,
    Bank TEXT, -- a Banks.Name, or the placeholder for the cash drawer
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Detail TEXT,
    Employee_ID INTEGER,
    ChequeId INTEGER -- IncomeCheck.id of the voucher's own cheque row; NULL without one
);
CREATE UNIQUE INDEX ix_Receipt_ReceNo ON Receipt (ReceNo);
CREATE INDEX ix_Receipt_CustKind_CustID ON Receipt (CustKind, CustID, ReceDateNo, Amount);
CREATE INDEX ix_Receipt_ReceDateNo ON Receipt (ReceDateNo);
CREATE INDEX ix_Receipt_CheckNo ON Receipt (CheckNo);
-- A cheque's clearing finds its own vouchers.
CREATE INDEX ix_Receipt_ChequeId ON Receipt (ChequeId);
CREATE INDEX ix_Receipt_PayKind_Bank ON Receipt (PayKind, Bank);
-- The receipt list: a pay kind over a period.
CREATE INDEX ix_Receipt_PayKind_ReceDateNo ON Receipt (PayKind, ReceDateNo);

-- Payment vouchers, same columns as Receipt with PTime for RTime.
CREATE TABLE Pays (
    ReceNo TEXT,
    ReceDate TEXT,
    ReceDateNo INTEGER,
    PTime TEXT,
    CustKind INTEGER, -- 1 customer, 2 supplier, 3 expense item, 4 bank, 5 co-owner account
    CustID INTEGER,
    PayKind INTEGER,
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Detail TEXT,
    Employee_ID INTEGER,
    ChequeId INTEGER -- OutcomeCheck.id of the voucher's own cheque row; NULL without one
);
CREATE UNIQUE INDEX ix_Pays_ReceNo ON Pays (ReceNo);
CREATE INDEX ix_Pays_CustKind_CustID ON Pays (CustKind, CustID, ReceDateNo, Amount);
CREATE INDEX ix_Pays_ReceDateNo ON Pays (ReceDateNo);
CREATE INDEX ix_Pays_CheckNo ON Pays (CheckNo);
-- A cheque's clearing finds its own vouchers.
CREATE INDEX ix_Pays_ChequeId ON Pays (ChequeId);
CREATE INDEX ix_Pays_PayKind_Bank ON Pays (PayKind, Bank);
-- The payment list (a pay kind over a period) and the expenses statement (kind 3 over a period).
CREATE INDEX ix_Pays_PayKind_ReceDateNo ON Pays (PayKind, ReceDateNo);
CREATE INDEX ix_Pays_CustKind_ReceDateNo ON Pays (CustKind, ReceDateNo);

-- Cheques received.
CREATE TABLE IncomeCheck (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Description TEXT,
    Cleared INTEGER DEFAULT 0 -- no insert names it
);
CREATE INDEX ix_IncomeCheck_CheckNo ON IncomeCheck (CheckNo);
CREATE INDEX ix_IncomeCheck_Cleared ON IncomeCheck (Cleared);
CREATE INDEX ix_IncomeCheck_CheckDue ON IncomeCheck (CheckDue);
-- The due cheques list: the open cheques by due date.
CREATE INDEX ix_IncomeCheck_Cleared_CheckDue ON IncomeCheck (Cleared, CheckDue);

-- Cheques paid.
CREATE TABLE OutcomeCheck (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Description TEXT,
    Cleared INTEGER DEFAULT 0
);
CREATE INDEX ix_OutcomeCheck_CheckNo ON OutcomeCheck (CheckNo);
CREATE INDEX ix_OutcomeCheck_Cleared ON OutcomeCheck (Cleared);
CREATE INDEX ix_OutcomeCheck_CheckDue ON OutcomeCheck (CheckDue);
-- The due cheques list: the open cheques by due date.
CREATE INDEX ix_OutcomeCheck_Cleared_CheckDue ON OutcomeCheck (Cleared, CheckDue);

-- Salary payments.
CREATE TABLE Payments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    DoctorId INTEGER, -- Staff.id of the employee
    DateFrom TEXT,
    DateFromNo INTEGER,
    DateTo TEXT,
    DateToNo INTEGER,
    Amount REAL,
    Tribute REAL,
    Rebate REAL,
    Safi REAL
);
CREATE INDEX ix_Payments_DoctorId ON Payments (DoctorId, DateFromNo);
CREATE INDEX ix_Payments_DateFromNo ON Payments (DateFromNo);
CREATE INDEX ix_Payments_DateToNo ON Payments (DateToNo);

-- Incentives and deductions ledger of employees.
CREATE TABLE ElMasrofat (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    MId INTEGER,
    DT_Purchase TEXT,
    DT_Purchaseno INTEGER,
    Tribute REAL,
    Rebate REAL,
    Description TEXT,
    ETribute REAL DEFAULT 0,
    ERebate REAL DEFAULT 0,
    done INTEGER DEFAULT 0, -- 1 = settlement row
    PaymentId INTEGER -- Payments.id of the salary payment a settlement row belongs to
);
CREATE INDEX ix_ElMasrofat_MId ON ElMasrofat (MId, DT_Purchaseno, Tribute, ETribute, Rebate, ERebate);
CREATE INDEX ix_ElMasrofat_DT_Purchaseno ON ElMasrofat (DT_Purchaseno);
CREATE INDEX ix_ElMasrofat_PaymentId ON ElMasrofat (PaymentId);

-- Co-owner account movements (read only).
CREATE TABLE AccountsMove (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    AccountName INTEGER, -- AccountsName.id
    ADate TEXT,
    Dateno INTEGER,
    Description TEXT,
    Debts REAL,
    Demand REAL,
    ActiveChk INTEGER,
    TheUser INTEGER
);
CREATE INDEX ix_AccountsMove_AccountName_Dateno ON AccountsMove (AccountName, Dateno);

-- ===================================================================
-- Links
-- ===================================================================

-- Serial register, one row per unit.
CREATE TABLE Serial_Table (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Comp_in_id INTEGER, -- NULL for rows added by a sale or a transfer
    cmp_index INTEGER,
    product_id INTEGER,
    serial TEXT COLLATE NOCASE,
    BranchID INTEGER,
    PicStatus INTEGER DEFAULT 0, -- 0 in stock, 1 gone
    Sell_id INTEGER,
    ReBuyid INTEGER,
    ReSellid INTEGER,
    Out_id INTEGER
);
CREATE INDEX ix_Serial_Table_product_state_place_serial ON Serial_Table (product_id, PicStatus, BranchID, serial);
CREATE INDEX ix_Serial_Table_serial ON Serial_Table (serial);
CREATE INDEX ix_Serial_Table_Comp_in_id ON Serial_Table (Comp_in_id);
CREATE INDEX ix_Serial_Table_Sell_id ON Serial_Table (Sell_id);
CREATE INDEX ix_Serial_Table_ReSellid ON Serial_Table (ReSellid);
CREATE INDEX ix_Serial_Table_ReBuyid ON Serial_Table (ReBuyid);
CREATE INDEX ix_Serial_Table_Out_id ON Serial_Table (Out_id);

-- The units in stock of each product at each place, so that a document weighs them against the stock
-- without counting them: the register counts a place the first time it is asked for and keeps the
-- count with every unit it moves (a place without a row is not counted yet).
CREATE TABLE Serial_Stock (
    product_id INTEGER NOT NULL,
    BranchID INTEGER NOT NULL,
    Units INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (product_id, BranchID)
) WITHOUT ROWID;

-- Every change a document made to a unit of Serial_Table, with the unit's state before it, so that
-- an edit or a delete gives the unit back exactly.
CREATE TABLE Serial_Moves (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    unit_id INTEGER, -- Serial_Table.id
    DocKind INTEGER, -- 1 purchase, 2 sale, 3 sales return, 4 purchase return, 5 transfer
    DocId INTEGER,
    Added INTEGER DEFAULT 0, -- 1: the document added the unit's row
    PicStatus_before INTEGER,
    BranchID_before INTEGER,
    Link_before INTEGER, -- the document kind's own column of the unit before (Sell_id, ReSellid, ...)
    BranchID_after INTEGER,
    Serial_before TEXT, -- the serial the move replaced (an unnumbered unit numbered), else NULL
    Unnamed INTEGER DEFAULT 0 -- 1: taken for a unit of a line without a serial typed
);
CREATE INDEX ix_Serial_Moves_DocKind_DocId ON Serial_Moves (DocKind, DocId);
CREATE INDEX ix_Serial_Moves_unit_id ON Serial_Moves (unit_id, id);

-- Sales invoice to repair card link.
CREATE TABLE maint_sales (
    sellid INTEGER,
    sellinv TEXT,
    maintid INTEGER
);
CREATE INDEX ix_maint_sales_maintid ON maint_sales (maintid);
CREATE INDEX ix_maint_sales_sellid ON maint_sales (sellid);

-- ===================================================================
-- One-row settings tables (row id 1)
-- ===================================================================

-- Company data, currency words and VAT rate.
CREATE TABLE Setup (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Company TEXT,
    Address TEXT,
    Tel TEXT,
    Om1 TEXT,
    Om2 TEXT,
    TaxNo TEXT,
    Tax_add REAL,
    SellerId TEXT,        -- the other seller ID of the tax authority's documents
    SellerIdScheme TEXT,  -- CRN, MOM, MLS, SAG, OTH or 700
    Street TEXT,
    BuildingNo TEXT,      -- 4 digits
    District TEXT,
    City TEXT,
    PostalCode TEXT,      -- 5 digits
    AdditionalNo TEXT,
    EInvoicing INTEGER DEFAULT 0  -- 1: every invoice and note is signed
);

-- Guarantee texts of invoices and repair cards.
CREATE TABLE Gurantee (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Gurantee TEXT,
    MaintGurantee TEXT
);

-- Scheduled alert.
CREATE TABLE AlertMSG (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Alert_MSG TEXT,
    Alert_Show INTEGER,
    Alert_Date TEXT,
    Alert_Time TEXT
);

-- Cash drawer opening balance.
CREATE TABLE CashDrawer (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    MD INTEGER,
    RSD REAL
);

-- ===================================================================
-- Scratch and print tables (emptied and refilled by their users,
-- read back in rowid order)
-- ===================================================================

-- Working serials of the open document.
CREATE TABLE Serial_Temp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cmp_index INTEGER,
    product_id INTEGER,
    component TEXT COLLATE NOCASE,
    serial TEXT COLLATE NOCASE
);
CREATE INDEX ix_Serial_Temp_cmp_index ON Serial_Temp (cmp_index);
CREATE INDEX ix_Serial_Temp_product_id ON Serial_Temp (product_id);

-- Snapshot of the lines of an opened document.
CREATE TABLE Backup_Temp (
    ProductID INTEGER,
    Product TEXT,
    Amount REAL,
    Price REAL,
    ReAmount REAL,
    Sum REAL,
    BuyingSum REAL,
    ServicePro INTEGER,
    Cost REAL
);

-- Kept lines while a line is removed (grid texts).
CREATE TABLE Comin_Detail_Temp (
    ProductID TEXT,
    Product TEXT,
    Amount TEXT,
    Price TEXT,
    ReAmount TEXT,
    Sum TEXT,
    BuyingSum TEXT,
    Serial_Count TEXT,
    ServicePro TEXT,
    Cost TEXT
);

-- Draft of the unsaved sales invoice (grid texts).
CREATE TABLE Comin_Detail_Temp1 (
    ProductID TEXT,
    Product TEXT,
    Amount TEXT,
    Price TEXT,
    ReAmount TEXT,
    Sum TEXT,
    BuyingSum TEXT,
    Serial_Count TEXT,
    ServicePro TEXT,
    addvaluetax TEXT
);

-- The rest of the unsaved sales invoice the draft brings back with its lines: one header row, and
-- the working serials of the lines (one row per unit, its serial NULL while none is typed).
CREATE TABLE Sell_Draft (
    CustomerId INTEGER,  -- the customer the box shows; 0 none
    CustomerName TEXT,   -- the box's text, for a typed name that matches no customer
    DateofSale TEXT,     -- yyyy-MM-dd when typed; NULL: the day the draft is brought back
    PayKind INTEGER,
    CheckNo TEXT,        -- the credit days as typed
    Payed INTEGER,
    Rebate_Chk INTEGER,
    Rebate TEXT,
    Tribute_Chk INTEGER,
    Tribute TEXT,
    Service_Chk INTEGER,
    Service TEXT,
    Paid TEXT,
    ChequeNo TEXT,
    Bank TEXT,
    CheckDue TEXT,       -- yyyy-MM-dd when typed; NULL: the day the draft is brought back
    FromOtherShop INTEGER DEFAULT 0, -- 1: read from another shop's file, never signed here
    CarriedVat TEXT,     -- a sale read from another shop's file: the VAT the sender stated; NULL: computed here
    CarriedNet TEXT      -- and its net
);
CREATE TABLE Sell_Draft_Serials (
    cmp_index INTEGER,
    product_id INTEGER,
    component TEXT,
    serial TEXT,
    stored INTEGER DEFAULT 0  -- 1: as a transfer file gave it
);

-- Rows of the account statement on screen.
CREATE TABLE CustMove (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Move TEXT,
    M REAL DEFAULT 0,
    D REAL DEFAULT 0,
    InvNo TEXT,
    MoveDate TEXT,
    MoveTime TEXT,
    Detail TEXT,
    Product TEXT,
    Amount REAL,
    Price REAL,
    TotalSum REAL
);
CREATE INDEX ix_CustMove_MoveDate_MoveTime ON CustMove (MoveDate, MoveTime);

-- Summary statement print.
CREATE TABLE CustMoveRPT (
    Move TEXT,
    M REAL,
    D REAL,
    Rasid REAL,
    InvNo TEXT,
    MoveDate TEXT,
    Detail TEXT
);

-- Detailed statement print.
CREATE TABLE CustMoveRPT1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Move TEXT,
    M REAL,
    D REAL,
    Rasid REAL,
    InvNo TEXT,
    MoveDate TEXT,
    Detail TEXT,
    Product TEXT,
    Amount REAL,
    Price REAL,
    TotalSum REAL
);

-- Print buffer of sales invoices and quotations.
CREATE TABLE BillRPT (
    M INTEGER,
    Product TEXT,
    "Group" TEXT, -- unit price
    Manuf TEXT,
    Selling_Value TEXT,
    Component_No REAL,
    Component_Serial TEXT,
    addvaluetax REAL,
    taxamount TEXT
);

-- Print buffer of purchases, returns and transfers.
CREATE TABLE PBillRPT (
    M INTEGER,
    Product TEXT,
    Buying_Value TEXT,
    Component_No REAL,
    Cost REAL,
    TotalSum REAL,
    UnitCost REAL
);

-- Print buffer of product lists.
CREATE TABLE Products_RPT (
    Product TEXT,
    Available REAL,
    Buying_Value REAL,
    Selling_Value REAL,
    "Group" TEXT,
    BarCode TEXT,
    ExpDate TEXT
);

-- XML export of product lists.
CREATE TABLE Products_XML (
    Product TEXT,
    Available TEXT,
    Buying_Value TEXT,
    Selling_Value TEXT,
    "Group" TEXT
);

-- Averaging buffer and placeholder row of label-only prints.
CREATE TABLE Components_RPT (
    SellComputer_id INTEGER,
    M INTEGER,
    Product TEXT,
    Price REAL,
    Amount REAL,
    ReAmount REAL,
    TotalSum REAL
);

-- Print of customer/bank balances and the WhatsApp working list.
CREATE TABLE CustBalance (
    Name TEXT,
    Tele TEXT,
    Balance REAL
);

-- XML export of customer/bank balances.
CREATE TABLE CustBalance_XML (
    Name TEXT,
    Tele TEXT,
    Balance REAL
);

-- Print of supplier/store lists.
CREATE TABLE Company_RPT (
    Code TEXT,
    Name TEXT,
    City TEXT,
    Country TEXT,
    Phone1 TEXT,
    Email TEXT,
    Balance REAL
);

-- XML export of supplier/store lists.
CREATE TABLE Company_XML (
    Code TEXT,
    Name TEXT,
    Phone1 TEXT,
    City TEXT,
    Country TEXT,
    Email TEXT
);

-- Data source of the voucher print.
CREATE TABLE Esal (
    EDate TEXT,
    Name TEXT,
    Amount TEXT,
    Detail TEXT
);

-- Print of voucher lists and the expenses statement.
CREATE TABLE Sanad (
    ReceNo TEXT,
    Sanad_Date TEXT,
    CustKind TEXT,
    Name TEXT,
    Amount TEXT
);

-- Print of due cheques.
CREATE TABLE PrintCheck (
    CheckNo TEXT,
    Bank TEXT,
    CheckDue TEXT,
    Amount REAL
);

-- XML export of due cheques.
CREATE TABLE Checksdue_XML (
    CheckNo TEXT,
    CheckDue TEXT,
    Bank TEXT,
    Amount REAL,
    Description TEXT
);

-- Print of the transfer list.
CREATE TABLE QStores (
    Employee TEXT,
    InvNo TEXT,
    FromB TEXT,
    ToB TEXT,
    TDate TEXT,
    OutNo TEXT
);

-- Print of branch stock.
CREATE TABLE SProducts_RPT (
    Product TEXT,
    Available REAL,
    Store TEXT,
    "Group" TEXT,
    BarCode TEXT
);

-- Print of stocktaking differences.
CREATE TABLE StoreRiskRPT (
    Product TEXT,
    Available REAL,
    ExactQ REAL,
    StoreRisk REAL
);

-- XML export and print of the repair card list.
CREATE TABLE Maint_XML (
    Employee TEXT,
    Customer TEXT,
    Enter_Date TEXT,
    Receive_Date TEXT,
    Description TEXT,
    Amount TEXT,
    Pay TEXT,
    Receive TEXT
);

-- Print of co-owner balances.
CREATE TABLE AccountsBalance (
    Name TEXT,
    Balance REAL
);

-- Print of the movements of a co-owner account.
CREATE TABLE AccountsMoveRPT (
    ADate TEXT,
    Description TEXT,
    Debts REAL,
    Demand REAL
);

-- Print of the staff list.
CREATE TABLE Staff_RPT (
    First_Name TEXT,
    Last_Name TEXT,
    Designation TEXT, -- login name
    Phone_Number TEXT,
    Mobile_Number TEXT,
    Email TEXT
);

-- XML export of the staff list.
CREATE TABLE Staff_XML (
    First_Name TEXT,
    Last_Name TEXT,
    User_Name TEXT,
    Phone_Number TEXT,
    Mobile_Number TEXT,
    Email TEXT
);

-- Print of commissions.
CREATE TABLE Payments_RPT (
    Doctor TEXT,
    Amount REAL
);

-- Print of salary payments.
CREATE TABLE Payments2_RPT (
    Doctor TEXT,
    DateFrom TEXT,
    DateTo TEXT,
    Amount REAL,
    Tribute REAL,
    Rebate REAL,
    Safi REAL
);

-- Print of the incentives/deductions statement.
CREATE TABLE ElMasrofat_RPT (
    MId TEXT, -- full name of the employee
    Tribute REAL,
    Rebate REAL,
    Description TEXT,
    DT_Purchase TEXT
);

-- XML export and print of sales and quotation lists.
CREATE TABLE Sales_XML (
    Employee TEXT,
    InvNo TEXT,
    Sales_Date TEXT,
    Pay TEXT,
    Sum TEXT,
    Customer TEXT,
    Outstanding TEXT,
    Profit TEXT
);

-- XML export and print of purchase and return lists.
CREATE TABLE Purchase_XML (
    Invoice_No TEXT,
    Employee TEXT,
    Purchase_Date TEXT,
    Company TEXT,
    Pay TEXT,
    Pay_Date TEXT,
    Sum TEXT
);

-- Print of profit and loss / return on investment.
CREATE TABLE Budget_RPT (
    SName TEXT,
    TotalS REAL,
    MName TEXT,
    TotalM REAL
);

-- XML export of item reports (filled by position).
CREATE TABLE SoldComponents_XML (
    Component TEXT,
    Quantity TEXT,
    Price TEXT,
    Invoice_No TEXT,
    Sale_Date TEXT
);

-- Print of the monthly sales review.
CREATE TABLE Ehsa (
    TheMonth TEXT,
    TheSum REAL,
    TheProfit REAL
);

-- XML export of the monthly sales review.
CREATE TABLE Monthly_XML (
    MonthView TEXT,
    TotalSum TEXT,
    TotalProfit TEXT
);

-- Print of best-selling/stagnant items and item purchases.
CREATE TABLE LastSold (
    Product TEXT,
    Q REAL,
    Amount REAL,
    LastSold TEXT
);

-- Movement cycle of one item (print and chart).
CREATE TABLE ProMove (
    Move TEXT,
    InvNo TEXT,
    InvDate TEXT,
    Q REAL,
    Price REAL,
    Cust TEXT
);

-- A bank's balance and statement: the vouchers of other parties that name the bank, by day,
-- carrying what the sums test and add.
CREATE INDEX ix_Receipt_Bank_ReceDateNo ON Receipt (Bank, ReceDateNo, PayKind, CustKind, Amount);
CREATE INDEX ix_Pays_Bank_ReceDateNo ON Pays (Bank, ReceDateNo, PayKind, CustKind, Amount);

-- Covering indexes of the financial analyses' period sums and the stock valuation.
CREATE INDEX ix_Maint_ReceiveDateno_Amount ON Maint (ReceiveDateno, Amount);
CREATE INDEX ix_Receipt_CustKind_ReceDateNo_Amount ON Receipt (CustKind, ReceDateNo, Amount);
CREATE INDEX ix_Pays_CustKind_ReceDateNo_Amount ON Pays (CustKind, ReceDateNo, Amount);
CREATE INDEX ix_Comp_in_DateNo_TotalSum_CheckNo ON Comp_in (DateNo_of_Purchase, TotalSum, CheckNo);
CREATE INDEX ix_ReComp_in_DateNo_TotalSum_CheckNo ON ReComp_in (DateNo_of_Purchase, TotalSum, CheckNo);
CREATE INDEX ix_ReSComp_in_DateNo_TotalSum_CheckNo ON ReSComp_in (DateNo_of_Purchase, TotalSum, CheckNo);
CREATE INDEX ix_SProducts_Product_BranchID_Available ON SProducts (Product, BranchID, Available);
CREATE INDEX ix_IncomeCheck_Cleared_Amount ON IncomeCheck (Cleared, Amount);
CREATE INDEX ix_OutcomeCheck_Cleared_Amount ON OutcomeCheck (Cleared, Amount);

-- The signed documents of the tax authority and each till's chain: no trading table, a period
-- close keeps them whole.
CREATE TABLE EInvoice_Documents (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Till TEXT NOT NULL,       -- the till's UUID
    Icv INTEGER NOT NULL,     -- the till's counter
    Uuid TEXT NOT NULL UNIQUE,
    TypeCode INTEGER NOT NULL,  -- 388, 381 or 383
    TypeName TEXT NOT NULL,     -- 0100000 standard, 0200000 simplified
    DocKind INTEGER,          -- the shop's document: 1 sale, 2 sales return
    DocId INTEGER,            -- its row: Sell_Computer.id, ReSComp_in.id
    Pih TEXT NOT NULL,
    Hash TEXT NOT NULL,
    Qr TEXT,
    Xml BLOB NOT NULL,        -- the exact bytes signed
    SignedAt TEXT NOT NULL,   -- UTC
    State TEXT NOT NULL DEFAULT 'signed',
    UNIQUE (Till, Icv)
);
CREATE INDEX ix_EInvoice_Documents_Doc ON EInvoice_Documents (DocKind, DocId);
CREATE TABLE EInvoice_Tills (
    Till TEXT PRIMARY KEY,    -- the till's UUID
    MachineId TEXT,           -- the PC's machine id when the till was made
    LastIcv INTEGER NOT NULL DEFAULT 0,
    LastHash TEXT NOT NULL,
    KeyPem BLOB NOT NULL,     -- the till's key, encrypted under the secret of its settings file
    Certificate BLOB NOT NULL -- DER: the till's own until the authority's
);

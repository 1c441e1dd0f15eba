-- Template of the document transfer files (help/DATA.htm).
-- Same tables as the main database plus the name columns that the importing
-- shop matches on. Some payment columns carry other content here than in the
-- main database, as the column comments say.

-- Sales invoice header.
CREATE TABLE Sell_Computer (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    DateofSale TEXT,
    DateofSaleNo INTEGER,
    STime TEXT,
    CustomerId INTEGER,
    Customer TEXT, -- customer name, the match key
    Payed INTEGER DEFAULT 0, -- read by the import, never written by the export
    PayKind INTEGER,
    CheckNo TEXT, -- cheque number text
    Bank TEXT,    -- bank name text
    CheckDue TEXT,
    CheckDueNo INTEGER,
    Amount REAL,
    Rebate_Chk INTEGER,
    Rebate REAL,
    Tribute_Chk INTEGER,
    Tribute REAL,
    Rem_Amount REAL,
    Pure_Amount REAL,
    Buying_Price REAL,
    Employee_Name INTEGER,
    Estimate INTEGER DEFAULT 0,
    DateofPayed TEXT
);

-- Sales invoice lines.
CREATE TABLE Components (
    SellComputer_id INTEGER,
    Component_id INTEGER,
    Product TEXT, -- product name, the match key
    "Group" TEXT, -- group name
    Amount REAL,
    Price REAL,
    ReAmount REAL,
    TotalSum REAL,
    Buying_Price REAL,
    ServicePro INTEGER,
    addvaluetax REAL
);

-- Sales invoice number register.
CREATE TABLE InvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Serials of the exported document, matched by product name.
CREATE TABLE Serial_Temp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cmp_index INTEGER,
    product_id INTEGER,
    component TEXT COLLATE NOCASE,
    serial TEXT COLLATE NOCASE
);

-- Purchase invoice header.
CREATE TABLE Comp_in (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    Company_id INTEGER,
    Company TEXT, -- supplier name, the match key
    BranchID INTEGER,
    Date_of_Purchase TEXT,
    DateNo_of_Purchase INTEGER,
    PTime TEXT,
    Payed INTEGER,
    Date_of_Payed TEXT,
    PayKind INTEGER,
    CheckNo TEXT,       -- cheque number
    Bank TEXT,
    CheckDue TEXT,
    CheckDueNo INTEGER, -- cheque due date as yyyymmdd
    TotalSum REAL,
    Employee_ID INTEGER
);

-- Purchase lines.
CREATE TABLE Comp_in_data (
    Comp_in_id INTEGER,
    Component_id INTEGER,
    Product TEXT,
    "Group" TEXT,
    Amount REAL,
    Price REAL,
    Cost REAL,
    TotalSum REAL,
    Component_Serial TEXT
);

-- Purchase number register.
CREATE TABLE PInvNo (
    Inv_id INTEGER,
    Inv_No TEXT
);

-- Store transfer header.
CREATE TABLE OutComp_in (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    InvNo TEXT,
    OPT INTEGER,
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

-- Store transfer lines.
CREATE TABLE OutComp_in_data (
    Comp_in_id INTEGER,
    Component_id INTEGER,
    Product TEXT,
    "Group" TEXT,
    Amount REAL,
    Price REAL,
    Cost REAL,
    TotalSum REAL
);

-- Store transfer number register.
CREATE TABLE OutInvNo (
    Inv_id INTEGER,
    Inv_No TEXT,
    BranchID INTEGER
);

-- The unsaved sales invoice's draft brings back its header and its lines' serials with the lines.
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
    CheckDue TEXT        -- yyyy-MM-dd when typed; NULL: the day the draft is brought back
);
CREATE TABLE Sell_Draft_Serials (
    cmp_index INTEGER,
    product_id INTEGER,
    component TEXT,
    serial TEXT,
    stored INTEGER DEFAULT 0  -- 1: as a transfer file gave it
);

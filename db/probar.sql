-- Barcode print file (help/probar.mdb, no key): product rows for an outside label program.
CREATE TABLE Products (
    Product TEXT,
    Available REAL,
    Selling_Value REAL,
    Barcode TEXT,
    company_name TEXT -- Setup.Company, the same in every row
);

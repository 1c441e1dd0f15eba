-- The seller's details the tax authority's documents carry, the buyer's address in the same parts,
-- the integration's switch, and the signed documents with each till's chain.
ALTER TABLE Setup ADD COLUMN SellerId TEXT;        -- the other seller ID (commercial registration…)
ALTER TABLE Setup ADD COLUMN SellerIdScheme TEXT;  -- CRN, MOM, MLS, SAG, OTH or 700
ALTER TABLE Setup ADD COLUMN Street TEXT;
ALTER TABLE Setup ADD COLUMN BuildingNo TEXT;      -- 4 digits
ALTER TABLE Setup ADD COLUMN District TEXT;
ALTER TABLE Setup ADD COLUMN City TEXT;
ALTER TABLE Setup ADD COLUMN PostalCode TEXT;      -- 5 digits
ALTER TABLE Setup ADD COLUMN AdditionalNo TEXT;
ALTER TABLE Setup ADD COLUMN EInvoicing INTEGER DEFAULT 0;  -- 1: every invoice and note is signed
-- The unsaved sale remembers that it was read from another shop's file, which this shop never signs.
ALTER TABLE Sell_Draft ADD COLUMN FromOtherShop INTEGER DEFAULT 0;
ALTER TABLE Customers ADD COLUMN Street TEXT;
ALTER TABLE Customers ADD COLUMN BuildingNo TEXT;
ALTER TABLE Customers ADD COLUMN District TEXT;
ALTER TABLE Customers ADD COLUMN AdditionalNo TEXT;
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

-- Every unit stands at a place and in a state: no NULL, so the look-ups by place use the index.
UPDATE Serial_Table SET BranchID = 0 WHERE BranchID IS NULL;
UPDATE Serial_Table SET PicStatus = 0 WHERE PicStatus IS NULL;
-- A serial is kept without the blanks around it; blanks alone are no serial. A serial whose trimmed
-- form another unit holds stays as it was, so no serial comes to stand for two units.
UPDATE Serial_Table SET serial = '' WHERE serial IS NULL OR (serial <> '' AND trim(serial, ' ' || char(9, 10, 11, 12, 13)) = '');
UPDATE Serial_Table SET serial = trim(serial, ' ' || char(9, 10, 11, 12, 13))
 WHERE serial <> trim(serial, ' ' || char(9, 10, 11, 12, 13))
   AND NOT EXISTS (SELECT 1 FROM Serial_Table AS o WHERE o.id <> Serial_Table.id
                   AND o.serial = trim(Serial_Table.serial, ' ' || char(9, 10, 11, 12, 13)));
DROP INDEX IF EXISTS ix_Serial_Table_product_id_serial_PicStatus;
CREATE INDEX ix_Serial_Table_product_serial_state_place ON Serial_Table (product_id, serial, PicStatus, BranchID);

-- The units in stock of each product at each place, so that a document weighs them against the stock
-- without counting them: the register counts a place the first time it is asked for and keeps the
-- count with every unit it moves (a place without a row is not counted yet).
CREATE TABLE Serial_Stock (
    product_id INTEGER NOT NULL,
    BranchID INTEGER NOT NULL,
    Units INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (product_id, BranchID)
) WITHOUT ROWID;

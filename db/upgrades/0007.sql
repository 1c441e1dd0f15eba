-- Every unit stands at a place and in a state: no NULL, so the look-ups by place use the index.
UPDATE Serial_Table SET BranchID = 0 WHERE BranchID IS NULL;
UPDATE Serial_Table SET PicStatus = 0 WHERE PicStatus IS NULL;
-- A serial is kept without the blanks around it; blanks alone are no serial. A serial whose trimmed
-- form another unit holds stays as it was, so no serial comes to stand for two units.
UPDATE Serial_Table SET serial = '' WHERE serial IS NULL OR trim(serial, ' ' || char(9, 10, 11, 12, 13)) = '';
UPDATE Serial_Table SET serial = trim(serial, ' ' || char(9, 10, 11, 12, 13))
 WHERE serial <> trim(serial, ' ' || char(9, 10, 11, 12, 13))
   AND NOT EXISTS (SELECT 1 FROM Serial_Table AS o WHERE o.id <> Serial_Table.id
                   AND o.serial = trim(Serial_Table.serial, ' ' || char(9, 10, 11, 12, 13)));
DROP INDEX IF EXISTS ix_Serial_Table_product_id_serial_PicStatus;
CREATE INDEX ix_Serial_Table_product_serial_state_place ON Serial_Table (product_id, serial, PicStatus, BranchID);

-- The units in stock of each product at each place, kept by the triggers below whoever writes the
-- register, so that a document compares them with the stock without counting them.
CREATE TABLE Serial_Stock (
    product_id INTEGER NOT NULL,
    BranchID INTEGER NOT NULL,
    Units INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (product_id, BranchID)
) WITHOUT ROWID;
INSERT INTO Serial_Stock (product_id, BranchID, Units)
SELECT product_id, BranchID, count(*) FROM Serial_Table WHERE PicStatus = 0 AND product_id IS NOT NULL
 GROUP BY product_id, BranchID;

CREATE TRIGGER Serial_Stock_insert AFTER INSERT ON Serial_Table
WHEN COALESCE(NEW.PicStatus, 0) = 0 AND NEW.product_id IS NOT NULL
BEGIN
    INSERT OR IGNORE INTO Serial_Stock (product_id, BranchID, Units) VALUES (NEW.product_id, COALESCE(NEW.BranchID, 0), 0);
    UPDATE Serial_Stock SET Units = Units + 1 WHERE product_id = NEW.product_id AND BranchID = COALESCE(NEW.BranchID, 0);
END;

CREATE TRIGGER Serial_Stock_delete AFTER DELETE ON Serial_Table
WHEN COALESCE(OLD.PicStatus, 0) = 0 AND OLD.product_id IS NOT NULL
BEGIN
    UPDATE Serial_Stock SET Units = Units - 1 WHERE product_id = OLD.product_id AND BranchID = COALESCE(OLD.BranchID, 0);
END;

CREATE TRIGGER Serial_Stock_leave AFTER UPDATE OF PicStatus, BranchID, product_id ON Serial_Table
WHEN COALESCE(OLD.PicStatus, 0) = 0 AND OLD.product_id IS NOT NULL
BEGIN
    UPDATE Serial_Stock SET Units = Units - 1 WHERE product_id = OLD.product_id AND BranchID = COALESCE(OLD.BranchID, 0);
END;

CREATE TRIGGER Serial_Stock_enter AFTER UPDATE OF PicStatus, BranchID, product_id ON Serial_Table
WHEN COALESCE(NEW.PicStatus, 0) = 0 AND NEW.product_id IS NOT NULL
BEGIN
    INSERT OR IGNORE INTO Serial_Stock (product_id, BranchID, Units) VALUES (NEW.product_id, COALESCE(NEW.BranchID, 0), 0);
    UPDATE Serial_Stock SET Units = Units + 1 WHERE product_id = NEW.product_id AND BranchID = COALESCE(NEW.BranchID, 0);
END;

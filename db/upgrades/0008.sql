-- The register counts the units in stock of a product at a place, and looks for an unnumbered one
-- there, by product, state and place; its look-up by serial has an index of its own.
DROP INDEX IF EXISTS ix_Serial_Table_product_serial_state_place;
CREATE INDEX ix_Serial_Table_product_state_place_serial ON Serial_Table (product_id, PicStatus, BranchID, serial);
-- The stored serials are trimmed and told apart by the program's own rule, in code after this file.

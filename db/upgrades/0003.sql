-- Moves of the serial register: every change a document makes to a unit, with the unit's state
-- before it. Documents saved before this step have no moves; their edits and deletes are undone
-- from the links Serial_Table already holds, so nothing is filled in here.
CREATE TABLE Serial_Moves (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    unit_id INTEGER, -- Serial_Table.id
    DocKind INTEGER, -- 1 purchase, 2 sale, 3 sales return, 4 purchase return, 5 transfer
    DocId INTEGER,
    Added INTEGER DEFAULT 0, -- 1: the document added the unit's row
    PicStatus_before INTEGER,
    BranchID_before INTEGER,
    Link_before INTEGER, -- the document kind's own column of the unit before (Sell_id, ReSellid, ...)
    BranchID_after INTEGER
);
CREATE INDEX ix_Serial_Moves_DocKind_DocId ON Serial_Moves (DocKind, DocId);
CREATE INDEX ix_Serial_Moves_unit_id ON Serial_Moves (unit_id, id);

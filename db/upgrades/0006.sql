-- A unit without a serial can be numbered by the document that takes it, and lines without serials
-- take such units: each move keeps the serial it replaced and whether a serial named the unit.
ALTER TABLE Serial_Moves ADD COLUMN Serial_before TEXT;
ALTER TABLE Serial_Moves ADD COLUMN Unnamed INTEGER DEFAULT 0;

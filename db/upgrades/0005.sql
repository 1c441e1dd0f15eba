-- A repair card keeps the id of its own cheque row, so that a save replaces that row and no other.
ALTER TABLE Maint ADD COLUMN ChequeId INTEGER;
CREATE INDEX ix_Maint_ChequeId ON Maint (ChequeId);

-- Cards paid by a numbered cheque take the repair cheque row of that number: the first card of a
-- number the first row, the second card the second row, and so on. Cards without a number, or
-- whose row is gone, keep none.
UPDATE Maint SET ChequeId = (
    SELECT c.id FROM IncomeCheck AS c
    WHERE c.CheckNo = Maint.CheckNo AND c.Description = 'بطاقة صيانة'
      AND (SELECT count(*) FROM IncomeCheck AS e
           WHERE e.CheckNo = c.CheckNo AND e.Description = c.Description AND e.id < c.id) =
          (SELECT count(*) FROM Maint AS m
           WHERE m.CheckNo = Maint.CheckNo AND m.Payed = 1 AND m.PayKind = 1 AND m.id < Maint.id))
WHERE Payed = 1 AND PayKind = 1 AND coalesce(CheckNo, '') <> '';

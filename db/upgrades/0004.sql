-- A salary payment's settlement row keeps the id of its payment, so that deleting the payment
-- deletes the settlement with it.
ALTER TABLE ElMasrofat ADD COLUMN PaymentId INTEGER;
CREATE INDEX ix_ElMasrofat_PaymentId ON ElMasrofat (PaymentId);

-- Existing settlements: a payment and its settlement were written together, with the same member,
-- period end and amounts, so the k-th settlement of such a group (by id) belongs to the k-th
-- payment of the same group. A settlement whose payment is gone stays unlinked.
UPDATE ElMasrofat SET PaymentId = (
    SELECT p.id FROM Payments AS p
    WHERE p.DoctorId = ElMasrofat.MId AND p.DateToNo = ElMasrofat.DT_Purchaseno
      AND coalesce(p.Tribute, 0) = coalesce(ElMasrofat.ETribute, 0) AND coalesce(p.Rebate, 0) = coalesce(ElMasrofat.ERebate, 0)
      AND (SELECT count(*) FROM Payments AS q
           WHERE q.DoctorId = p.DoctorId AND q.DateToNo = p.DateToNo AND coalesce(q.Tribute, 0) = coalesce(p.Tribute, 0)
             AND coalesce(q.Rebate, 0) = coalesce(p.Rebate, 0) AND q.id <= p.id)
        = (SELECT count(*) FROM ElMasrofat AS e
           WHERE e.done = 1 AND e.Description = 'سداد' AND e.MId = ElMasrofat.MId
             AND e.DT_Purchaseno = ElMasrofat.DT_Purchaseno AND coalesce(e.ETribute, 0) = coalesce(ElMasrofat.ETribute, 0)
             AND coalesce(e.ERebate, 0) = coalesce(ElMasrofat.ERebate, 0) AND e.id <= ElMasrofat.id))
WHERE done = 1 AND Description = 'سداد';

-- A sale read from another shop's file keeps the sender's figures through its draft: the VAT and
-- net the sender stated, NULL for a draft whose figures are computed here (every older draft).
ALTER TABLE Sell_Draft ADD COLUMN CarriedVat TEXT;
ALTER TABLE Sell_Draft ADD COLUMN CarriedNet TEXT;

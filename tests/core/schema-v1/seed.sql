-- Rows every installed database starts with.
-- The administrator and his rights row are written by the installer itself.

-- Company settings row 1: empty company data, VAT rate 0, the currency words
-- that amounts in words use when nothing else is set.
INSERT INTO Setup (id, Company, Address, Tel, Om1, Om2, TaxNo, Tax_add)
VALUES (1, '', '', '', 'ريال سعودي', 'هللة', '', 0);

-- Guarantee texts row 1, filled in the settings window.
INSERT INTO Gurantee (id, Gurantee, MaintGurantee)
VALUES (1, '', '');

-- The cash customer, always id 2 (the F2 key of the sales, quotation and repair forms).
INSERT INTO Customers (id, Name, ContactPerson, Address, City, PostCode, Country, Phone, Fax, Mobile, Email, VatNo, Comment, Active, MD, RSD)
VALUES (2, 'عميل نقدي', '', '', '', '', '', '', '', '', '', '', '', 1, 1, 0);

-- The damaged-goods store, left out of the stock values of the ticker and the analyses.
-- The store master refuses this name, so the row can only come from here.
INSERT INTO Branches (Code, Name, Address, Address1, Phone1, Phone2, Fax, Mobile, City, Zip, Country, WebSite, Email, Notetxt)
VALUES ('999', 'مخزن التوالف', '', '', '', '', '', '', '', '', '', '', '', '');

-- The hidden product group.
INSERT INTO Products_Group (Groupt)
VALUES ('Other');

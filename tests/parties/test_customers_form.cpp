// The customer window worked as a user works it: typing, pressing its buttons, clicking the list,
// then looking at Customers and at what was shown.
#include <QHeaderView>

#include "CustomersFixture.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// These texts are compared whole with what the window shows, so a changed letter or space in a
// message fails the tests that expect it.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kChanged = QStringLiteral("تم تعديل البيانات");
const QString kDeleted = QStringLiteral("تم حذف البيانات");
const QString kConfirm = QStringLiteral("من فضلك أكد أمر الحذف ؟");
const QString kNoRight = QStringLiteral("عفواً ليس لديك صلاحية");
const QString kCash = QStringLiteral("عميل نقدي");
}  // namespace

// Drives one customer window per test through the CustomersDriver, with a test platform that
// records the messages shown and supplies the answers to questions. A test usually adds rows,
// opens the window, works its controls and then compares the message texts, the boxes, the list
// and the Customers table. The window must be opened after the rows and the session are prepared,
// and closed before the platform and the database folder go away.
class TestCustomersForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: set in init and dangling once cleanup has reset it, so it must not
    // be kept beyond one test.
    TestPlatform* tp = nullptr;
    CustomersDriver ui;

    // Messages recorded while opening are dropped, so texts() afterwards holds just what the test
    // itself caused.
    void openForm() {
        ui.open();
        tp->clear();
    }
    // The cash customer is counted too, so an expected total is one more than the number of
    // customers a test has added.
    qint64 customers() { return count(QStringLiteral("SELECT COUNT(*) FROM Customers")); }
    // The column name is spliced in since it cannot be bound as a value. A row that does not exist
    // gives a null QVariant, which the delete tests use as proof that the customer is gone.
    QVariant column(qint64 id, const char* name) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Customers WHERE id = ?").arg(QLatin1String(name)), {id});
    }

private slots:
    // The session and the window's links outlive a single test, so both are set back here;
    // otherwise a test that signs in as a clerk would hand its rights on to the next one.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().CurrentStaffId = 1;
        CustomersFrm::links() = {};
    }
    // The order matters: the window works on the database and reports through the platform, so it
    // is closed while both still exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void openingState() {
        // The installed file holds the cash customer.
        QCOMPARE(column(2, "Name").toString(), kCash);
        QCOMPARE(column(2, "Active").toInt(), 1);
        // A value that cannot be there by chance, so the zero checked after opening proves that
        // the window cleared it.
        session().SelectedPartyId = 77;
        openForm();
        QCOMPARE(session().SelectedPartyId, 0);
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("العمـــلاء"));
        for (const char* box : {"Nametxt", "ContactPersontxt", "Addresstxt", "Citytxt", "PostCodetxt", "Countrytxt",
                                "Phonetxt", "Faxtxt", "Mobiletxt", "Emailtxt", "VATtxt", "Commenttxt", "NameSearchtxt"})
            QCOMPARE(ui.text(box), QString());
        QVERIFY(ui.w<QCheckBox>("ActiveCheck")->isChecked());
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        // A new card shows a plain 0, whereas a loaded one shows two decimals: an opening balance
        // saved from an empty box comes back as 0.00.
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("0"));
        auto* fields = ui.w<QComboBox>("SearchFieldtxt");
        QStringList entries;
        for (int i = 0; i < fields->count(); ++i) entries << fields->itemText(i);
        QCOMPARE(entries, (QStringList{"الاسم", "المندوب", "المدينة", "VAT number"}));
        QCOMPARE(fields->currentIndex(), 0);
        QVERIFY(ui.w<QCheckBox>("Activeonlycheck")->isChecked());
        QVERIFY(!ui.w<QCheckBox>("Check1")->isChecked());
        QVERIFY(!ui.enabled("DeleteBut"));
        // An empty list still has one row, so the row count alone does not say that nothing was
        // found; the disabled grid does.
        QCOMPARE(ui.gridRows(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QStringList headers;
        for (int c = 0; c < 4; ++c) headers << ui.grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"الاسم", "الهاتف", "المدينة", "الرصــيد"}));
        QCOMPARE(ui.grid()->columnWidth(0), 233);
        QCOMPARE(ui.grid()->columnWidth(2), 167);
        // Boxes turn white while they hold the focus; the notes box selects its text on entry too.
        auto* notes = ui.w<QPlainTextEdit>("Commenttxt");
        // Two lines make the later check cover a selection that runs across paragraphs, not just
        // the line holding the cursor.
        notes->setPlainText(QStringLiteral("two\nlines"));
        const QColor rest(239, 244, 248), focus(255, 255, 255);
        QCOMPARE(notes->palette().color(QPalette::Base), rest);
        // Enter moves on, as Tab does.
        ui.w<QLineEdit>("Nametxt")->setFocus();
        QTest::keyClick(ui.w<QLineEdit>("Nametxt"), Qt::Key_Return);
        // Focus may move only after events have been processed, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(ui.w<QLineEdit>("ContactPersontxt")->hasFocus());
        QCOMPARE(ui.w<QLineEdit>("ContactPersontxt")->palette().color(QPalette::Base), focus);
        QCOMPARE(ui.w<QLineEdit>("Nametxt")->palette().color(QPalette::Base), rest);
        notes->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(notes->hasFocus());
        // QTextCursor gives a paragraph break as U+2029 and not as a newline, hence the separator
        // in the expected text.
        QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("two\u2029lines"));
        QCOMPARE(notes->palette().color(QPalette::Base), focus);
        QVERIFY(!ui.w<OwnerButton>("ownerButton9")->PictureNormal().isNull());
        QCOMPARE(ui.w<OwnerButton>("ownerButton9")->toolTip(), QStringLiteral("بحث"));
    }

    void savesANewCustomer() {
        openForm();
        // The order here is the order of the first twelve columns in the query below. The check
        // pairs them by index, so a box added or moved must be added or moved in both places.
        const std::pair<const char*, QString> typed[] = {
            {"Nametxt", "شركة النور"},       {"ContactPersontxt", "سالم"},   {"Addresstxt", "شارع 5"},
            {"Citytxt", "جدة"},              {"PostCodetxt", "21411"},      {"Countrytxt", "السعودية"},
            {"Phonetxt", "0126000000"},      {"Faxtxt", "0126000001"},      {"Mobiletxt", "0550000000"},
            {"Emailtxt", "nour@example.com"}, {"VATtxt", "300012345600003"}, {"Commenttxt", "عميل جملة"}};
        for (const auto& [box, text] : typed) ui.type(box, text);
        ui.tick("ActiveCheck", false);
        ui.choose("Option2");
        ui.type("Rasidtxt", QStringLiteral("1,250.50"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));

        // Customer 2 is the cash customer from the installed file; without it the query should
        // give exactly one row, which the second next() confirms.
        Query q = db().query(QStringLiteral(
            "SELECT Name, ContactPerson, Address, City, PostCode, Country, Phone, Fax, Mobile, Email, VatNo, Comment, "
            "Active, MD, RSD FROM Customers WHERE id <> 2"));
        QVERIFY(q.next());
        for (int c = 0; c < 12; ++c) QCOMPARE(q.toText(c), typed[c].second);
        // Columns 12 to 14 are the active flag, the opening side and the opening amount: unticked
        // gives 0, Option2 gives 2, and "1,250.50" is stored as the number 1250.5 without its
        // separator.
        QCOMPARE(q.toInt(12), 0);
        QCOMPARE(q.toInt(13), 2);
        QCOMPARE(q.toDouble(14), 1250.5);
        QVERIFY(!q.next());

        // Back to a new customer: post code and country stay, the rest is empty, the list too.
        QCOMPARE(ui.text("Nametxt"), QString());
        QCOMPARE(ui.text("Commenttxt"), QString());
        QCOMPARE(ui.text("PostCodetxt"), QStringLiteral("21411"));
        QCOMPARE(ui.text("Countrytxt"), QStringLiteral("السعودية"));
        QVERIFY(ui.w<QCheckBox>("ActiveCheck")->isChecked());
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("0"));
        QVERIFY(!ui.grid()->isEnabled());
    }

    // One typed text gives three results: the number stored, the text in the card's box and the
    // signed balance in the list. The side is stored apart from the amount, so 100 on the credit
    // side is stored as 100, shown as 100.00 and listed as -100.00.
    void openingBalance_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("balance");
        QTest::newRow("empty box") << "" << false << 0.0 << "0.00" << "0.00";
        QTest::newRow("thousands separator") << "1,250.50" << false << 1250.5 << "1,250.50" << "1,250.50";
        QTest::newRow("credit side") << "100" << true << 100.0 << "100.00" << "-100.00";
        QTest::newRow("letters only") << "abc" << false << 0.0 << "0.00" << "0.00";
        // The sign is kept as typed and the side stays debit, so the amount alone makes the
        // balance negative.
        QTest::newRow("negative, as typed") << "-40" << false << -40.0 << "-40.00" << "-40.00";
        // Reading stops at the first character that is not part of the number, so 75 is kept; text
        // with no leading number counts as zero.
        QTest::newRow("number then text") << "75 ريال" << true << 75.0 << "75.00" << "-75.00";
    }
    void openingBalance() {
        QFETCH(QString, typed);
        QFETCH(bool, credit);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(QString, balance);
        openForm();
        ui.type("Nametxt", QStringLiteral("Opening"));
        if (credit) ui.choose("Option2");
        ui.type("Rasidtxt", typed);
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        // The new id is looked up by name because the window does not report it here; the name is
        // unique in a new database.
        const qint64 id = db().scalar(QStringLiteral("SELECT id FROM Customers WHERE Name = 'Opening'")).toLongLong();
        QCOMPARE(column(id, "MD").toInt(), credit ? 2 : 1);
        QCOMPARE(column(id, "RSD").toDouble(), stored);

        ui.load(QStringLiteral("Opening"));
        // The list applies the side to the amount while the box repeats the stored figure, so the
        // two differ in sign for credit rows.
        QCOMPARE(ui.cell(1, 3), balance);
        QCOMPARE(ui.text("Rasidtxt"), shown);
        QCOMPARE(ui.w<QRadioButton>("Option2")->isChecked(), credit);
    }

    // Names are compared without regard to case, and the message repeats the name as it was typed,
    // not as it is stored.
    void refusesDuplicateAndEmptyNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name") << "Ahmed Ali" << "العميل Ahmed Ali تم تسجيله مسبقاً !";
        QTest::newRow("lower case") << "ahmed ali" << "العميل ahmed ali تم تسجيله مسبقاً !";
        QTest::newRow("upper case") << "AHMED ALI" << "العميل AHMED ALI تم تسجيله مسبقاً !";
        QTest::newRow("the cash customer") << "عميل نقدي" << "العميل عميل نقدي تم تسجيله مسبقاً !";
        QTest::newRow("empty") << "" << "من فضلك ادخل الاسم";
    }
    void refusesDuplicateAndEmptyNames() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addCustomer({QStringLiteral("Ahmed Ali")});
        openForm();
        ui.type("Nametxt", typed);
        ui.type("Citytxt", QStringLiteral("Riyadh"));
        // Counted before the press, so the comparison afterwards shows that a refused save added
        // no row.
        const qint64 before = customers();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(customers(), before);
        // Nothing typed is lost, and the name box has the focus again.
        QCOMPARE(ui.text("Nametxt"), typed);
        QCOMPARE(ui.text("Citytxt"), QStringLiteral("Riyadh"));
        QTRY_VERIFY(ui.w<QLineEdit>("Nametxt")->hasFocus());
    }

    void loadsAndEditsACustomer() {
        // The values after the name are side, amount, active flag, contact, city, VAT number and
        // phone. The customer is inactive on purpose, so that loading must clear the tick that a
        // new card starts with.
        const qint64 id = addCustomer({QStringLiteral("Basem"), 2, 300.0, 0, QStringLiteral("Rep"), QStringLiteral("Dammam"),
                                       QStringLiteral("310000000000003"), QStringLiteral("013")});
        addCustomer({QStringLiteral("Other")});
        openForm();
        // Active-only is switched off for this search; with it on, the inactive customer would not
        // be listed and there would be no row to click.
        ui.search(QStringLiteral("Bas"), 0, false);
        ui.clickRow(1);
        QCOMPARE(ui.form->selectedRow(), 1);
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("Basem"));
        QCOMPARE(ui.text("ContactPersontxt"), QStringLiteral("Rep"));
        QCOMPARE(ui.text("Citytxt"), QStringLiteral("Dammam"));
        QCOMPARE(ui.text("VATtxt"), QStringLiteral("310000000000003"));
        QCOMPARE(ui.text("Phonetxt"), QStringLiteral("013"));
        QCOMPARE(ui.text("Addresstxt"), QString());  // empty columns give empty boxes
        QVERIFY(!ui.w<QCheckBox>("ActiveCheck")->isChecked());
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        // The box shows the amount without the sign of its side: the credit side appears in
        // Option2 alone.
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("300.00"));
        QVERIFY(ui.enabled("DeleteBut"));

        // An edit may take another customer's name.
        ui.type("Nametxt", QStringLiteral("Other"));
        ui.tick("ActiveCheck", true);
        ui.choose("Option1");
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kChanged});
        QCOMPARE(column(id, "Name").toString(), QStringLiteral("Other"));
        QCOMPARE(column(id, "Active").toInt(), 1);
        QCOMPARE(column(id, "MD").toInt(), 1);
        // Changing the side from 2 to 1 leaves the amount at 300, so the balance moves from -300
        // to 300.
        QCOMPARE(column(id, "RSD").toDouble(), 300.0);
        QCOMPARE(column(id, "City").toString(), QStringLiteral("Dammam"));
        // The cash customer and the two added ones: the save updated the loaded row instead of
        // inserting another. The duplicate check seen with new customers does not stop an edit.
        QCOMPARE(customers(), 3);
        QVERIFY(!ui.enabled("DeleteBut"));
        QVERIFY(!ui.grid()->isEnabled());
    }

    // The buyer's details a tax invoice carries: the VAT number and the address's parts, each
    // checked when given, in Arabic with its box focused; sound ones stored with ASCII digits and
    // shown again when the card is loaded.
    void taxDetails_data() {
        QTest::addColumn<QStringList>("typed");  // VAT, street, building, district, post code, additional
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The VAT number and the building number are typed in Arabic-Indic digits and the other
        // numbers in ASCII, so one row covers both ways of typing.
        const QStringList all = {"٣١٠٠٠٠٠٠٠٠٠٠٠٠٣", "شارع التحلية", "٤٣٢١", "الروضة", "23435", "8765"};
        // Copies the sound set and spoils a single box, so the message and the focus in that row
        // can come from that box alone.
        const auto with = [&](int box, const QString& text) {
            QStringList t = all;
            t[box] = text;
            return t;
        };
        QTest::newRow("all sound") << all << QString() << QString();
        // Six empty strings, one for each box: the details are optional and are checked only when
        // something was typed.
        QTest::newRow("none given") << QStringList(6) << QString() << QString();
        QTest::newRow("VAT number of 14 digits") << with(0, "31000000000003") << QStringLiteral("الرقم الضريبي يتكون من 15 رقماً، أوله 3 وآخره 3") << "VATtxt";
        QTest::newRow("VAT number not ending in 3") << with(0, "310000000000001") << QStringLiteral("الرقم الضريبي يتكون من 15 رقماً، أوله 3 وآخره 3") << "VATtxt";
        QTest::newRow("building of 5 digits") << with(2, "43210") << QStringLiteral("رقم المبنى يتكون من 4 أرقام") << "BuildingNotxt";
        QTest::newRow("post code of 4 digits") << with(4, "2343") << QStringLiteral("الرمز البريدي يتكون من 5 أرقام") << "PostCodetxt";
        QTest::newRow("additional number of 3 digits") << with(5, "876") << QStringLiteral("الرقم الإضافي يتكون من 4 أرقام") << "AdditionalNotxt";
    }
    void taxDetails() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        openForm();
        ui.type("Nametxt", QStringLiteral("شركة الأفق"));
        const char* boxes[] = {"VATtxt", "Streettxt", "BuildingNotxt", "Districttxt", "PostCodetxt", "AdditionalNotxt"};
        for (int i = 0; i < 6; ++i) ui.type(boxes[i], typed[i]);
        ui.press("SaveBut");
        if (!message.isEmpty()) {
            QCOMPARE(tp->texts(), QStringList{message});
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            // Just the cash customer is left, so a single bad detail holds back the whole card,
            // the name included.
            QCOMPARE(customers(), 1);
            return;
        }
        QCOMPARE(tp->texts(), QStringList{kSaved});
        const qint64 id = db().scalar(QStringLiteral("SELECT id FROM Customers WHERE Name = ?"), {QStringLiteral("شركة الأفق")}).toLongLong();
        QCOMPARE(column(id, "Street").toString(), typed[1]);
        // "٤٣٢١" must arrive as "4321", while a box left empty is stored as empty text or null;
        // toString() gives an empty string for both.
        QCOMPARE(column(id, "BuildingNo").toString(), typed[2].isEmpty() ? QString() : QStringLiteral("4321"));
        QCOMPARE(column(id, "District").toString(), typed[3]);
        QCOMPARE(column(id, "AdditionalNo").toString(), typed[5]);
        ui.load(QStringLiteral("شركة الأفق"));
        QCOMPARE(ui.text("Streettxt"), typed[1]);
        QCOMPARE(ui.text("BuildingNotxt"), typed[2].isEmpty() ? QString() : QStringLiteral("4321"));
        QCOMPARE(ui.text("Districttxt"), typed[3]);
        QCOMPARE(ui.text("AdditionalNotxt"), typed[5]);
        // An edit writes them again in the card's save.
        ui.type("Districttxt", QStringLiteral("النعيم"));
        // The card is still loaded after ui.load, so this press takes the edit path and reports a
        // change, not a new customer.
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kChanged);
        QCOMPARE(column(id, "District").toString(), QStringLiteral("النعيم"));
    }

    // The window remembers a loaded customer by id while the list is refilled beneath it. Had the
    // search kept that id, saving Gamma would have overwritten Alpha.
    void aNewSearchLeavesTheLoadedCustomer() {
        const qint64 first = addCustomer({QStringLiteral("Alpha")});
        addCustomer({QStringLiteral("Beta")});
        openForm();
        ui.load(QStringLiteral("Alpha"));
        ui.search();
        QCOMPARE(ui.text("Nametxt"), QString());
        QVERIFY(!ui.enabled("DeleteBut"));
        QCOMPARE(ui.form->selectedRow(), 0);
        // The row of Alpha now holds someone else; the next save adds a customer.
        ui.type("Nametxt", QStringLiteral("Gamma"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(column(first, "Name").toString(), QStringLiteral("Alpha"));
        // The cash customer, Alpha, Beta and the newly added Gamma.
        QCOMPARE(customers(), 4);
        // "جديد" too returns to a new customer.
        ui.load(QStringLiteral("Beta"));
        ui.press("NewBut");
        QCOMPARE(ui.text("Nametxt"), QString());
        QVERIFY(!ui.enabled("DeleteBut"));
        QVERIFY(!ui.form->isEditing());
    }

    void deleteAsksFirst() {
        const qint64 id = addCustomer({QStringLiteral("Gone")});
        openForm();
        ui.load(QStringLiteral("Gone"));
        // Answers must be in place before the press, because the question is asked and answered
        // while the press is being handled.
        tp->answers = {MsgAnswer::No};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts(), QStringList{kConfirm});
        QCOMPARE(tp->last().icon, MsgIcon::Question);
        QCOMPARE(tp->last().buttons, MsgButtons::YesNo);
        QCOMPARE(column(id, "Name").toString(), QStringLiteral("Gone"));
        // After a No the customer stays loaded, which is why the second press needs no new search.
        QVERIFY(ui.enabled("DeleteBut"));

        // Without this the first question would still be in the list, and the comparison below
        // would find three texts instead of two.
        tp->clear();
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts(), (QStringList{kConfirm, kDeleted}));
        QVERIFY(column(id, "Name").isNull());
        QVERIFY(!ui.enabled("DeleteBut"));
        QCOMPARE(ui.text("Nametxt"), QString());
    }

    // Every kind of document that counts towards a balance blocks the delete, and the cash
    // customer is refused even with none. Vouchers of party kinds 2 to 5 carry the same number but
    // belong to other parties, so they block nothing.
    void refusedDeletes_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("refused");
        QTest::newRow("cash customer") << "cash" << true;
        QTest::newRow("sales invoice") << "sale" << true;
        QTest::newRow("receipt") << "receipt" << true;
        QTest::newRow("payment") << "payment" << true;
        QTest::newRow("sales return") << "return" << true;
        QTest::newRow("repair card") << "repair" << true;
        QTest::newRow("vouchers of other parties only") << "others" << false;
    }
    void refusedDeletes() {
        QFETCH(QString, kept);
        QFETCH(bool, refused);
        const qint64 id = kept == "cash" ? kCashCustomerId : addCustomer({QStringLiteral("Zed")});
        if (kept == "sale") addSale(id, 10);
        if (kept == "receipt") addVoucher(QStringLiteral("Receipt"), 1, id, 10);
        if (kept == "payment") addVoucher(QStringLiteral("Pays"), 1, id, 10);
        if (kept == "return") addReturn(id, 10);
        if (kept == "repair") addRepairCard(id, 10);
        if (kept == "others")
            for (int kind : {2, 3, 4, 5}) addVoucher(QStringLiteral("Receipt"), kind, id, 10), addVoucher(QStringLiteral("Pays"), kind, id, 10);
        openForm();
        ui.load(kept == "cash" ? kCash : QStringLiteral("Zed"));
        // Yes is ready in the refused cases too. As the refusal is then the only text recorded, it
        // must come before the question is put to the user.
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        if (!refused) {
            QCOMPARE(tp->texts(), (QStringList{kConfirm, kDeleted}));
            QVERIFY(column(id, "id").isNull());
            return;
        }
        const QString why = kept == "cash"
                                ? QStringLiteral("لا يمكن حذف العميل النقدي")
                                : QStringLiteral("لا يمكن حذف العميل لوجود فواتير أو سندات أو مرتجعات أو بطاقات صيانة مسجلة باسمه");
        QCOMPARE(tp->texts(), QStringList{why});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(column(id, "id").toLongLong(), id);
        QVERIFY(ui.enabled("DeleteBut"));  // still loaded
    }

    // Only the value 1 is shown to be enough elsewhere in these tests, so 0, 2 and a missing value
    // are all tried here as a refusal.
    void saveAndDeleteNeedTheCustomersRight_data() {
        QTest::addColumn<QVariant>("right");
        QTest::newRow("right 0") << QVariant(0);
        QTest::newRow("right 2") << QVariant(2);
        QTest::newRow("no value") << QVariant();
    }
    void saveAndDeleteNeedTheCustomersRight() {
        QFETCH(QVariant, right);
        const qint64 id = addCustomer({QStringLiteral("Kept")});
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        // Every right except CheckCust is granted, so a refusal can come from that one alone.
        setRights(clerk, [&](const QString& c) { return c == QLatin1String("CheckCust") ? right : QVariant(1); });
        session().CurrentStaffId = clerk;
        openForm();
        ui.type("Nametxt", QStringLiteral("New one"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kNoRight});
        QCOMPARE(customers(), 2);
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("New one"));

        ui.load(QStringLiteral("Kept"));
        // Drops the refusal of the first save; the two expected below are those of the edit and of
        // the delete.
        tp->clear();
        ui.type("Nametxt", QStringLiteral("Renamed"));
        ui.press("SaveBut");
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        // Two refusals and no confirmation text: the right is checked before the user is asked, so
        // the Yes is not used.
        QCOMPARE(tp->texts(), (QStringList{kNoRight, kNoRight}));
        QCOMPARE(column(id, "Name").toString(), QStringLiteral("Kept"));
    }

    // Balances are receipts less sales plus the signed opening: A has 40 - 100 = -60 and B has 25
    // - 10 = 15. Rows alternate between white and cream, and the balance cell of a customer who
    // owes turns green over either band.
    void searchListsBalancesInBands() {
        const qint64 a = addCustomer({QStringLiteral("A owes"), QVariant(), QVariant(), 1, {}, QStringLiteral("Jeddah"), {},
                                      QStringLiteral("0101")});
        addSale(a, 100);
        addVoucher(QStringLiteral("Receipt"), 1, a, 40);
        const qint64 b = addCustomer({QStringLiteral("B ahead")});
        addSale(b, 10);
        addVoucher(QStringLiteral("Receipt"), 1, b, 25);
        addCustomer({QStringLiteral("C owes"), 2, 1234.5});
        addCustomer({QStringLiteral("D sleeping"), 2, 50.0, 0});
        openForm();
        ui.search(QString(), 0, true);
        QVERIFY(ui.grid()->isEnabled());
        // Sorted by name, with the Arabic cash customer after the Latin names; D is missing
        // because it is inactive.
        QCOMPARE(ui.column(0), (QStringList{"A owes", "B ahead", "C owes", kCash}));
        QCOMPARE(ui.column(3), (QStringList{"-60.00", "15.00", "-1,234.50", "0.00"}));
        QCOMPARE(ui.cell(1, 1), QStringLiteral("0101"));
        QCOMPARE(ui.cell(1, 2), QStringLiteral("Jeddah"));
        QCOMPARE(ui.cell(2, 2), QString());
        const QColor white(255, 255, 255), cream(255, 238, 192), green(128, 255, 128);
        QCOMPARE(ui.cellColour(1, 0), white);
        QCOMPARE(ui.cellColour(1, 3), green);
        QCOMPARE(ui.cellColour(2, 0), cream);
        // A balance of 15 is not a debt, so this cell keeps the colour of its row, as does the
        // zero in row 4.
        QCOMPARE(ui.cellColour(2, 3), cream);
        QCOMPARE(ui.cellColour(3, 2), white);
        QCOMPARE(ui.cellColour(3, 3), green);
        QCOMPARE(ui.cellColour(4, 3), cream);
        // Four customers give five entries: the first is kept for the header, so a grid row number
        // serves directly as the index. An empty result still leaves that one entry.
        QCOMPARE(ui.form->rowIds().size(), size_t(5));
        QCOMPARE(ui.form->rowIds()[1], a);

        ui.search(QString(), 0, false);
        QCOMPARE(ui.column(0), (QStringList{"A owes", "B ahead", "C owes", "D sleeping", kCash}));
        ui.search(QStringLiteral("zz"));
        QCOMPARE(ui.gridRows(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.form->rowIds().size(), size_t(1));
    }

    // The view lists customers with a negative balance: Owes A has 200 - 500 = -300 and Owes B an
    // opening of -100. Settled at zero and Ahead at 100 stay out, and the inactive debtor waits
    // for the active-only tick to go.
    void unpaidList() {
        const qint64 a = addCustomer({QStringLiteral("Owes A")});
        addSale(a, 500);
        addVoucher(QStringLiteral("Receipt"), 1, a, 200);
        addCustomer({QStringLiteral("Settled")});
        addCustomer({QStringLiteral("Owes B"), 2, 100.0});
        addCustomer({QStringLiteral("Owes C sleeping"), 2, 5.0, 0});
        addCustomer({QStringLiteral("Ahead"), 1, 100.0});
        openForm();
        ui.load(QStringLiteral("Settled"));
        // Emptied first, since a name left from loading Settled would narrow the debtors to none.
        ui.type("NameSearchtxt", QString());  // the list takes the search boxes too
        ui.tick("Check1", true);
        QCOMPARE(ui.column(0), (QStringList{"Owes A", "Owes B"}));
        QCOMPARE(ui.column(3), (QStringList{"-300.00", "-100.00"}));
        QCOMPARE(ui.cellColour(1, 0), QColor(255, 255, 255));
        QCOMPARE(ui.cellColour(2, 0), QColor(255, 238, 192));
        QCOMPARE(ui.cellColour(2, 3), QColor(128, 255, 128));
        // The loaded customer is left and no row stays chosen.
        QCOMPARE(ui.text("Nametxt"), QString());
        QVERIFY(!ui.enabled("DeleteBut"));
        QCOMPARE(ui.form->selectedRow(), 0);
        // In this view a click loads nothing.
        ui.clickRow(1);
        QCOMPARE(ui.text("Nametxt"), QString());
        // Row 1 does hold a customer here, so the empty card and the zero come from the view and
        // not from a click on nothing.
        QCOMPARE(ui.form->selectedRow(), 0);
        // Unticking resets the whole window; the search boxes narrow the next list, and inactive
        // debtors join when the active-only tick is off.
        ui.type("NameSearchtxt", QStringLiteral("owes"));
        ui.tick("Check1", false);
        QCOMPARE(ui.gridRows(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.text("NameSearchtxt"), QString());
        // Typed again because unticking has just emptied the box; the lower-case text also shows
        // that the search ignores case.
        ui.type("NameSearchtxt", QStringLiteral("owes"));
        ui.tick("Activeonlycheck", false);
        ui.tick("Check1", true);
        QCOMPARE(ui.column(0), (QStringList{"Owes A", "Owes B", "Owes C sleeping"}));
        ui.tick("Check1", false);
        ui.type("NameSearchtxt", QStringLiteral("owes b"));
        ui.tick("Check1", true);
        // Lists a customer with a zero balance while the tick is on, so the name search is not
        // limited to debtors.
        QCOMPARE(ui.column(0), QStringList{"Owes B"});
        // A search still lists in this view.
        ui.search(QStringLiteral("Sett"));
        QCOMPARE(ui.column(0), QStringList{"Settled"});
        ui.tick("Check1", false);
        // Nobody owes: header and one empty row, disabled.
        db().exec(QStringLiteral("UPDATE Customers SET MD = 1"));
        // Side 1 turns the openings of Owes B and Owes C into credit balances in the customers'
        // favour, and for Owes A the receipts now reach 200 + 300 = 500, equal to the sale. The
        // rows change behind the window, so the view has to be ticked again to read them.
        db().exec(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (1, ?, 300)"), {a});
        ui.tick("Check1", false);
        ui.tick("Check1", true);
        QCOMPARE(ui.gridRows(), 1);
        QVERIFY(!ui.grid()->isEnabled());
    }

    // FillFG is called directly, without a button or a search text, and lists active customers
    // with their balances, leaving out Asleep although it owes the same as Zeta.
    void fillListsTheActiveCustomers() {
        addCustomer({QStringLiteral("Zeta"), 2, 10.0});
        addCustomer({QStringLiteral("Asleep"), 2, 10.0, 0});
        openForm();
        ui.form->FillFG();
        QCOMPARE(ui.column(0), (QStringList{"Zeta", kCash}));
        QCOMPARE(ui.column(3), (QStringList{"-10.00", "0.00"}));
        QVERIFY(ui.grid()->isEnabled());
    }
};

// The widgets need a QApplication, which this macro creates; the guiless variant would not do. The
// moc include after it is needed because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestCustomersForm)
#include "test_customers_form.moc"

// The customer window as the picker of other forms: each tag's hand-over, worked through the modal
// window as the callers open it, with stand-in receiving forms for the callers not built yet.
#include <QSettings>
#include <QTimer>

#include "CustomersFixture.h"
#include "core/UserSettings.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/Shortcuts.h"
#include "parties/CustomerPicker.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// A receiving form as the callers will have it: its customer controls by their names.
class StandInForm : public QWidget {
public:
    StandInForm(const QString& name, const QStringList& combos, const QStringList& boxes) {
        setObjectName(name);
        for (const QString& c : combos) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(c);
            combo->setEditable(true);
            combo->addItems({QStringLiteral("-- اختر --"), QStringLiteral("Someone")});
        }
        for (const QString& b : boxes) (new QLineEdit(this))->setObjectName(b);
    }
    QString text(const QString& control) const {
        if (auto* c = findChild<QComboBox*>(control)) return c->currentText();
        return findChild<QLineEdit*>(control)->text();
    }
};

// The supplier master, loaded through the form registry when the picker writes into it.
class SupplierFormStandIn : public QWidget, public FormBase {
public:
    static inline int loads = 0;
    SupplierFormStandIn() {
        setObjectName(QStringLiteral("InsuranceFrm"));
        for (const char* name : {"Nametxt", "Addresstxt", "Citytxt", "phonetxt"}) (new QLineEdit(this))->setObjectName(name);
    }
    void Form_Load() override { ++loads; }
    QString text(const char* control) const { return findChild<QLineEdit*>(QLatin1String(control))->text(); }
};

QString setting(const char* key) { return GetSetting(QStringLiteral("TRVX"), QStringLiteral("software"), QLatin1String(key)); }

}  // namespace

class TestCustomerPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    CustomersDriver ui;
    std::vector<std::unique_ptr<StandInForm>> standIns;
    qint64 nour = 0;

    StandInForm* standIn(const QString& form, const QStringList& combos, const QStringList& boxes = {}) {
        standIns.push_back(std::make_unique<StandInForm>(form, combos, boxes));
        StandInForm* f = standIns.back().get();
        registerPickerForm(form, [f] { return static_cast<QWidget*>(f); });
        return f;
    }

    // Runs `steps` on the customer window once the opener has shown it modally; a window the steps
    // leave open is closed by its exit button, so a failing step cannot hold the test.
    void whileOpen(const std::function<void()>& steps, const std::function<void()>& open) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ui.form = forms().loaded<CustomersFrm>();
            if (ui.form && ui.form->isVisible()) steps();
            ran = true;
            if (CustomersFrm* f = forms().loaded<CustomersFrm>()) f->ownerButton3_Click();
        });
        open();
        QVERIFY(ran);
        QCOMPARE(forms().loaded<CustomersFrm>(), nullptr);
    }
    // Searches for the customer, clicks its row and presses "اختيار"; whether the window closed.
    bool choose(const QString& name, const std::function<void()>& beforeChoose = {}) {
        ui.search(name);
        ui.clickRow(1);
        if (beforeChoose) beforeChoose();
        ui.press("ownerButton2");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return forms().loaded<CustomersFrm>() == nullptr;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().CurrentStaffId = 1;
        QSettings(QStringLiteral("TRVX"), QStringLiteral("Tirvex")).clear();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Address, City, Phone, Active, MD, RSD) "
                                 "VALUES ('Nour', 'Street 1', 'Jeddah', '0126', 1, 1, 0)"));
        nour = db().lastInsertId();
        SupplierFormStandIn::loads = 0;
    }
    void cleanup() {
        unloadAllForms();
        for (const PickerRoute& r : pickerRoutes()) registerPickerForm(r.form, {});
        standIns.clear();
        CustomersFrm::links() = {};
        platform.reset();
        folder.reset();
    }

    // Each tag writes into its form; the list-sourced tags hand over the name as listed, also when
    // the customer was renamed after the search, the others the name as it now stands.
    void handsOverByTag_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("comboBox");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("settings");  // key=value pairs left in the user's settings
        const QStringList none;
        const QString id = QString::number(3);  // the first customer after the cash customer
        QTest::newRow("receipt voucher") << "ReceFrm" << "ReceFrm" << "CustNametxt" << true << "Nour" << none;
        QTest::newRow("receipt list") << "QReceFrm" << "QReceFrm" << "CustNametxt" << false << "Nour" << none;
        QTest::newRow("payment voucher") << "PayFrm" << "PayFrm" << "CustNametxt" << true << "Nour" << none;
        QTest::newRow("payment list") << "QPayFrm" << "QPayFrm" << "CustNametxt" << false << "Nour" << none;
        QTest::newRow("customer statement") << "CustMove" << "CustMoveFrm" << "CustNametxt" << true << "Nour" << none;
        QTest::newRow("sales inquiry") << "MainMenu" << "MainMenuFrm" << "CustNametxt" << true << "Nour" << none;
        QTest::newRow("repair inquiry") << "ViewMaint" << "ViewMaintFrm" << "CustNametxt" << true << "Nour" << none;
        QTest::newRow("repair card") << "Maint" << "MaintFrm" << "Nametxt" << true << "Nour"
                                     << QStringList{"MCNM=Nour", "MCNO=" + id, "SCNM=", "SCNO="};
        QTest::newRow("sales invoice") << "Sales" << "SellComputerFrm" << "CustNametxt" << true << "Nour Trading"
                                       << QStringList{"SCNM=Nour Trading", "SCNO=" + id, "MCNM=", "MCNO="};
    }
    void handsOverByTag() {
        QFETCH(QString, tag);
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(bool, comboBox);
        QFETCH(QString, written);
        QFETCH(QStringList, settings);
        QCOMPARE(nour, 3);
        StandInForm* receiver = comboBox ? standIn(form, {control}) : standIn(form, {}, {control});
        bool closed = false;
        whileOpen([&] {
            closed = choose(QStringLiteral("Nour"), [] {
                db().exec(QStringLiteral("UPDATE Customers SET Name = 'Nour Trading' WHERE Name = 'Nour'"));
            });
        }, [&] { QCOMPARE(OpenCustomerPicker(tag), nour); });
        QVERIFY(closed);
        QCOMPARE(session().SelectedPartyId, nour);
        QCOMPARE(receiver->text(control), written);
        QCOMPARE(session().PickerCaller, tag);  // the tag stays for the next opener to overwrite
        for (const QString& pair : settings) {
            const QStringList kv = pair.split(u'=');
            QCOMPARE(setting(qPrintable(kv[0])), kv[1]);
        }
        QVERIFY(tp->messages.isEmpty());
    }

    void copiesACustomerIntoTheSupplierForm() {
        // Picking needs no right, unlike saving.
        session().CurrentStaffId = addStaff(QStringLiteral("no rights row"));
        registerPickerForm<SupplierFormStandIn>(QStringLiteral("InsuranceFrm"));
        QCOMPARE(forms().loaded<SupplierFormStandIn>(), nullptr);
        whileOpen([&] { QVERIFY(choose(QStringLiteral("Nour"))); }, [&] { OpenCustomerPicker(QStringLiteral("C2S")); });
        // The form is loaded without being shown, and holds the four values.
        auto* supplier = forms().loaded<SupplierFormStandIn>();
        QVERIFY(supplier);
        QVERIFY(!supplier->isVisible());
        QCOMPARE(SupplierFormStandIn::loads, 1);
        QCOMPARE(supplier->text("Nametxt"), QStringLiteral("Nour"));
        QCOMPARE(supplier->text("Addresstxt"), QStringLiteral("Street 1"));
        QCOMPARE(supplier->text("Citytxt"), QStringLiteral("Jeddah"));
        QCOMPARE(supplier->text("phonetxt"), QStringLiteral("0126"));
        QCOMPARE(setting("SCNM"), QString());
    }

    // Tags outside the table, a caller not built yet, and a customer deleted since the search: the
    // id is handed over, nothing else is written, and the picker closes.
    void writesNothingElse_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("empty tag") << "" << false;
        QTest::newRow("letter case differs") << "sales" << false;
        QTest::newRow("unknown tag") << "QuFrm" << false;
        QTest::newRow("caller without its form") << "PayFrm" << false;
        QTest::newRow("sales, customer deleted") << "Sales" << true;
        QTest::newRow("supplier form, customer deleted") << "C2S" << true;
    }
    void writesNothingElse() {
        QFETCH(QString, tag);
        QFETCH(bool, deleted);
        StandInForm* sales = standIn(QStringLiteral("SellComputerFrm"), {QStringLiteral("CustNametxt")});
        StandInForm* supplier = standIn(QStringLiteral("InsuranceFrm"), {},
                                        {QStringLiteral("Nametxt"), QStringLiteral("Addresstxt"),
                                         QStringLiteral("Citytxt"), QStringLiteral("phonetxt")});
        bool closed = false;
        whileOpen([&] {
            closed = choose(QStringLiteral("Nour"), [&] {
                if (deleted) db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {nour});
            });
        }, [&] { OpenCustomerPicker(tag); });
        QVERIFY(closed);
        QCOMPARE(session().SelectedPartyId, nour);
        QCOMPARE(sales->text(QStringLiteral("CustNametxt")), QStringLiteral("-- اختر --"));
        QCOMPARE(supplier->text(QStringLiteral("Nametxt")), QString());
        QCOMPARE(setting("SCNM"), QString());
        QCOMPARE(setting("SCNO"), QString());
        QVERIFY(tp->messages.isEmpty());
    }

    void noChosenRowKeepsThePickerOpen() {
        StandInForm* receipt = standIn(QStringLiteral("ReceFrm"), {QStringLiteral("CustNametxt")});
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active) VALUES ('Nour B', 1), ('Nour C', 1)"));
        session().SelectedPartyId = 99;
        whileOpen([&] {
            // Newly opened: nothing chosen.
            ui.press("ownerButton2");
            QVERIFY(forms().loaded<CustomersFrm>());
            QCOMPARE(session().SelectedPartyId, 0);
            // The third row clicked, then a shorter list: the old row is no choice any more.
            ui.search(QStringLiteral("Nour"));
            ui.clickRow(3);
            QCOMPARE(ui.form->selectedRow(), 3);
            ui.search(QStringLiteral("Nour B"));
            ui.press("ownerButton2");
            QVERIFY(forms().loaded<CustomersFrm>());
            // The list of customers who owe, and a save, leave no row chosen either.
            ui.search(QStringLiteral("Nour"));
            ui.clickRow(1);
            ui.tick("Check1", true);
            ui.press("ownerButton2");
            QVERIFY(forms().loaded<CustomersFrm>());
            ui.tick("Check1", false);
            ui.search(QStringLiteral("Nour"));
            ui.clickRow(2);
            ui.press("SaveBut");
            ui.press("ownerButton2");
            QVERIFY(forms().loaded<CustomersFrm>());
            QCOMPARE(session().SelectedPartyId, 0);
            tp->clear();
        }, [&] { OpenCustomerPicker(QStringLiteral("ReceFrm")); });
        QCOMPARE(receipt->text(QStringLiteral("CustNametxt")), QStringLiteral("-- اختر --"));
        QCOMPARE(session().SelectedPartyId, 0);
    }

    void theCloseBoxHandsNothingOver() {
        StandInForm* sales = standIn(QStringLiteral("SellComputerFrm"), {QStringLiteral("CustNametxt")});
        whileOpen([&] {
            ui.search(QStringLiteral("Nour"));
            ui.clickRow(1);
            ui.form->close();
            QCOMPARE(forms().loaded<CustomersFrm>(), nullptr);
        }, [&] { QCOMPARE(OpenCustomerPicker(QStringLiteral("Sales")), 0); });
        QCOMPARE(sales->text(QStringLiteral("CustNametxt")), QStringLiteral("-- اختر --"));
        QCOMPARE(setting("SCNO"), QString());
    }

    // Opened as the master from the shortcut lists, the window hands nothing to the last caller.
    void theMasterOpeningClearsTheTag() {
        registerFormOpener<CustomersFrm>(QStringLiteral("CustomersFrm"));
        StandInForm* receipt = standIn(QStringLiteral("ReceFrm"), {QStringLiteral("CustNametxt")});
        session().PickerCaller = QStringLiteral("ReceFrm");
        whileOpen([&] {
            QCOMPARE(session().PickerCaller, QString());
            QVERIFY(ui.form->isModal());
            QVERIFY(choose(QStringLiteral("Nour")));
        }, [&] { OpenShortcut(QStringLiteral("CustomersFrm")); });
        QCOMPARE(session().SelectedPartyId, nour);
        QCOMPARE(receipt->text(QStringLiteral("CustNametxt")), QStringLiteral("-- اختر --"));
    }

    void copyFromASupplier() {
        ui.open();
        ui.press("ownerButton10");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("هذه النافذة غير متاحة بعد")});
        ui.close();

        // With a supplier picker: it fills the boxes under "S2C"; the opener's tag and choice come
        // back, and a later save updates the customer who was loaded.
        QString tagSeen;
        CustomersFrm::links().supplierPicker = [&] {
            tagSeen = session().PickerCaller;
            session().SelectedPartyId = 500;  // a supplier's id
            CustomersFrm* f = forms().loaded<CustomersFrm>();
            f->Nametxt->setText(QStringLiteral("Acme"));
            f->Citytxt->setText(QStringLiteral("Riyadh"));
            f->Countrytxt->setText(QStringLiteral("KSA"));
            f->Mobiletxt->setText(QStringLiteral("0551"));
            f->Emailtxt->setText(QStringLiteral("acme@example.com"));
        };
        StandInForm* receipt = standIn(QStringLiteral("ReceFrm"), {QStringLiteral("CustNametxt")});
        whileOpen([&] {
            ui.load(QStringLiteral("Nour"));
            ui.press("ownerButton10");
            QCOMPARE(session().PickerCaller, QStringLiteral("ReceFrm"));
            QCOMPARE(session().SelectedPartyId, 0);
            QCOMPARE(ui.text("Addresstxt"), QStringLiteral("Street 1"));
            ui.press("SaveBut");
        }, [&] { OpenCustomerPicker(QStringLiteral("ReceFrm")); });
        QCOMPARE(tagSeen, QStringLiteral("S2C"));
        QCOMPARE(receipt->text(QStringLiteral("CustNametxt")), QStringLiteral("-- اختر --"));
        Query q = db().query(QStringLiteral("SELECT Name, City, Country, Mobile, Email, Address FROM Customers WHERE id = ?"));
        q.bind(1, nour);
        QVERIFY(q.next());
        QCOMPARE(q.toText(0), QStringLiteral("Acme"));
        QCOMPARE(q.toText(1), QStringLiteral("Riyadh"));
        QCOMPARE(q.toText(2), QStringLiteral("KSA"));
        QCOMPARE(q.toText(3), QStringLiteral("0551"));
        QCOMPARE(q.toText(4), QStringLiteral("acme@example.com"));
        QCOMPARE(q.toText(5), QStringLiteral("Street 1"));
    }

    // The table holds every caller's tag once, and a receiving form missing its control is an
    // error shown to the user: the picker stays open.
    void everyTagOnceAndMissingControls() {
        QStringList tags;
        for (const PickerRoute& r : pickerRoutes()) tags << r.tag;
        QCOMPARE(tags, (QStringList{"ReceFrm", "QReceFrm", "PayFrm", "QPayFrm", "CustMove", "MainMenu", "Maint",
                                    "ViewMaint", "Sales", "Quotation", "QuotationList", "C2S"}));
        standIn(QStringLiteral("CustMoveFrm"), {QStringLiteral("OtherBox")});
        whileOpen([&] {
            QVERIFY(!choose(QStringLiteral("Nour")));
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QCOMPARE(session().SelectedPartyId, nour);
        }, [&] { OpenCustomerPicker(QStringLiteral("CustMove")); });
    }
};

QTEST_MAIN(TestCustomerPicker)
#include "test_customer_picker.moc"

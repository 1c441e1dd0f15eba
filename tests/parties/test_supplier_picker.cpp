// The supplier picker as its callers open it: each tag's hand-over through the modal window, with
// stand-in receiving forms for the voucher and statement windows built elsewhere.
#include <QTimer>

#include "SuppliersFixture.h"
#include "parties/CustomerPicker.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// A receiving form as the callers have it: its party combo, or the customer window's boxes.
class StandIn : public QWidget {
public:
    // The object names are what the hand-over and text() find the boxes by, so they must match the
    // real forms' names letter for letter.
    explicit StandIn(const QString& name) {
        setObjectName(name);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("CustNametxt"));
        // A combo that is not editable accepts only texts already in its list, and this one has
        // none, so a written name would be lost.
        combo->setEditable(true);
        for (const char* box : {"Nametxt", "Citytxt", "Countrytxt", "Mobiletxt", "Emailtxt"})
            (new QLineEdit(this))->setObjectName(QLatin1String(box));
    }
    // The combo is tried first, then the line edits; the name must be one the constructor has
    // given.
    QString text(const QString& control) const {
        if (auto* c = findChild<QComboBox*>(control)) return c->currentText();
        return findChild<QLineEdit*>(control)->text();
    }
};

}  // namespace

class TestSupplierPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    std::vector<std::unique_ptr<StandIn>> standIns;
    qint64 sami = 0;

    StandIn* standIn(const QString& form) {
        standIns.push_back(std::make_unique<StandIn>(form));
        StandIn* w = standIns.back().get();
        registerPickerForm(form, [w] { return static_cast<QWidget*>(w); });
        return w;
    }
    // Opens the picker for the tag, lets `steps` work it and returns whether it closed by itself.
    bool run(const QString& tag, const std::function<void(Driver<MWFrm>&)>& steps) {
        bool closed = false;
        // The timer has to be set before the picker opens, because OpenSupplierPicker does not
        // return until the window is gone; the lambda runs inside that window's event loop.
        QTimer::singleShot(0, [&] {
            Driver<MWFrm> p;
            p.form = forms().loaded<MWFrm>();
            // Leaves closed at false, so a picker that did not appear cannot pass for one that
            // closed after a choice.
            if (!p.form || !p.form->isVisible()) return;
            steps(p);
            closed = forms().loaded<MWFrm>() == nullptr;
            // A picker still open after the steps is unloaded here, which lets the blocked call
            // return.
            if (MWFrm* f = forms().loaded<MWFrm>()) forms().unload(f);
        });
        OpenSupplierPicker(tag);
        return closed;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        session().CurrentStaffId = 1;
        // Entered as Zulu, سامي, Alpha so that the name order expected in tags() differs from the
        // order of entry.
        addSupplier({QStringLiteral("Zulu"), "Z", 1, 0.0});
        sami = addSupplier({QStringLiteral("سامي"), "S", 1, 0.0, QStringLiteral("جدة"), QStringLiteral("مصر"),
                            QStringLiteral("0111"), QStringLiteral("s@x")});
        addSupplier({QStringLiteral("Alpha"), "A", 1, 0.0});
    }
    void cleanup() {
        unloadAllForms();
        for (const char* f : {"ReceFrm", "PayFrm", "MWMoveFrm", "CustomersFrm", "QReceFrm"}) registerPickerForm(QLatin1String(f), {});
        standIns.clear();
        platform.reset();
        folder.reset();
    }

    void tags_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("written");  // control=text, for every control written
        const QString s = QStringLiteral("سامي");
        QTest::newRow("receipt") << "ReceFrm" << "ReceFrm" << QStringList{"CustNametxt=" + s};
        QTest::newRow("payment") << "PayFrm" << "PayFrm" << QStringList{"CustNametxt=" + s};
        QTest::newRow("statement") << "CustMove" << "MWMoveFrm" << QStringList{"CustNametxt=" + s};
        QTest::newRow("customer window")
            << "S2C" << "CustomersFrm"
            << QStringList{"Nametxt=" + s, "Citytxt=جدة", "Countrytxt=مصر", "Mobiletxt=0111", "Emailtxt=s@x"};
        // The receiver is registered under the right form name, so boxes left empty come from the
        // tag's spelling and not from a form that could not be found.
        QTest::newRow("case matters") << "payfrm" << "PayFrm" << QStringList{};
        QTest::newRow("unknown tag") << "QReceFrm" << "QReceFrm" << QStringList{};
    }
    void tags() {
        QFETCH(QString, tag);
        QFETCH(QString, form);
        QFETCH(QStringList, written);
        StandIn* receiver = standIn(form);
        // Cleared so that the id checked below can only come from this run's click.
        session().SelectedPartyId = 0;
        QStringList names;
        const bool closed = run(tag, [&](Driver<MWFrm>& p) {
            names = p.column(0);
            p.clickRow(p.rowOf(QStringLiteral("سامي"), 0));
        });
        // Holds for the unknown tags too: a choice closes the picker and sets the party id even
        // when no form receives anything.
        QVERIFY(closed);
        QCOMPARE(names, (QStringList{"Alpha", "Zulu", "سامي"}));
        QCOMPARE(session().SelectedPartyId, sami);
        QCOMPARE(session().PickerCaller, tag);  // the picker never resets it
        // Going through all six boxes, not just the expected ones, also catches a write into a box
        // the tag should leave alone.
        for (const char* control : {"CustNametxt", "Nametxt", "Citytxt", "Countrytxt", "Mobiletxt", "Emailtxt"}) {
            QString expected;
            // The equals sign is part of the prefix, and section takes everything after the first
            // one, so a value may itself contain that sign.
            for (const QString& w : written)
                if (w.startsWith(QLatin1String(control) + u'=')) expected = w.section(u'=', 1);
            QCOMPARE(receiver->text(QLatin1String(control)), expected);
        }
    }

    void searchHeaderAndClosing() {
        StandIn* pay = standIn(QStringLiteral("PayFrm"));
        // A marker value: it must still be 5 after the picker is closed without a choice.
        session().SelectedPartyId = 5;
        // A search that finds nothing leaves a disabled list; closing without a choice writes nothing.
        const bool closed = run(QStringLiteral("PayFrm"), [&](Driver<MWFrm>& p) {
            p.type("NameSearchtxt", QStringLiteral("q"));
            p.press("ownerButton9");
            QCOMPARE(p.gridRows(), 1);
            QVERIFY(!p.grid()->isEnabled());
            // The lower-case z finds Zulu, so the search ignores case, and a hit after the empty
            // result fills the list again.
            p.type("NameSearchtxt", QStringLiteral("z"));
            p.press("ownerButton9");
            QCOMPARE(p.column(0), QStringList{"Zulu"});
            QCOMPARE(p.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("اسم المورد"));
        });
        // False because run() had to unload the window itself.
        QVERIFY(!closed);
        QCOMPARE(session().SelectedPartyId, 5);
        QCOMPARE(pay->text("CustNametxt"), QString());
    }

    // "S2C" with the supplier deleted after the list was filled: only the listed name is written.
    void deletedSupplierLeavesTheName() {
        StandIn* customers = standIn(QStringLiteral("CustomersFrm"));
        run(QStringLiteral("S2C"), [&](Driver<MWFrm>& p) {
            // The list is already on screen, so the click works with a name whose row is gone; the
            // city, which comes from the row, stays empty.
            db().exec("DELETE FROM Company WHERE id = ?", {sami});
            p.clickRow(p.rowOf(QStringLiteral("سامي"), 0));
        });
        QCOMPARE(customers->text("Nametxt"), QStringLiteral("سامي"));
        QCOMPARE(customers->text("Citytxt"), QString());
        QCOMPARE(session().SelectedPartyId, sami);
    }
};

QTEST_MAIN(TestSupplierPicker)
#include "test_supplier_picker.moc"

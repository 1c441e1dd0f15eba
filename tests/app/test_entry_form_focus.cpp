// The document entry forms are built from shared parts, each form adding its own boxes: Tab must
// still walk a form's header and entry line in the order the user fills them, as the keyboard-first
// staff work them, and a product found by its barcode stands in its own group in every form.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "FreshShop.h"
#include "ShopRows.h"
#include "TestForms.h"
#include "catalogue/EntryList.h"
#include "controls/OwnerButton.h"
#include "core/Forms.h"
#include "purchases/CompinFrm.h"
#include "quotations/QuFrm.h"
#include "returns/ReturnFrm.h"
#include "sales/SellComputerFrm.h"
#include "transfers/OutStoreFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The form is shown first and fetched afterwards: show() brings it up through the shared forms
// registry, and loaded() returns the instance the registry then holds.
template <class Form>
QWidget* showForm() {
    forms().show<Form>(ShowMode::Window);
    return forms().loaded<Form>();
}

// The strings must match the "kind" column of both data tables letter for letter. An unknown kind
// gives nullptr, which the QVERIFY(form) in each test turns into a failure of that row.
QWidget* openForm(const QString& kind) {
    if (kind == QLatin1String("purchase")) return showForm<CompinFrm>();
    if (kind == QLatin1String("sales return")) return showForm<ReSalesFrm>();
    if (kind == QLatin1String("purchase return")) return showForm<RePurchaseFrm>();
    if (kind == QLatin1String("transfer")) return showForm<OutStoreFrm>();
    if (kind == QLatin1String("sale")) return showForm<SellComputerFrm>();
    if (kind == QLatin1String("quotation")) return showForm<QuFrm>();
    return nullptr;
}

// The named control that holds the focus: an inner part of a list counts as the list.
QString focusName() {
    // Climbs from the focus widget to the nearest ancestor with a name of its own. Qt names some
    // inner parts itself, such as qt_scrollarea_viewport, so those are passed over like unnamed
    // ones.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return QString();
}

}  // namespace

class TestEntryFormFocus : public QObject {
    Q_OBJECT
    FreshShop shop;

private slots:
    // Qt Test runs init and cleanup around each data row, so every row starts with a newly opened
    // shop and no row sees another's groups, products or forms.
    void init() {
        shop.openShop();
        shop.signInWithEveryRight(QStringLiteral("boss"));
    }
    void cleanup() {
        // Forms go first, while the platform and folder still exist, so whatever a form does as it
        // closes still finds them.
        unloadAllForms();
        shop.platform.reset();
        shop.folder.reset();
    }

    // Each walk is a run of object names in Tab order. Its first name is where the focus is set,
    // so a row can start in the middle of a form, as the entry line rows do.
    void tabWalksTheFormInWorkingOrder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("walk");
        QTest::newRow("purchase header") << "purchase" << QStringList{"Companytxt", "DTPurchase", "Option1", "Paymenttxt"};
        QTest::newRow("purchase line") << "purchase"
                                       << QStringList{"Amounttxt", "Pricetxt", "Sumtxt", "AddBut", "ClearBut", "AllBut"};
        QTest::newRow("sales return header") << "sales return" << QStringList{"Companytxt", "DTPurchase", "Paymenttxt"};
        QTest::newRow("sales return line") << "sales return"
                                           << QStringList{"Amounttxt", "Pricetxt", "Sumtxt", "AddBut", "ClearBut"};
        QTest::newRow("purchase return line") << "purchase return"
                                              << QStringList{"Amounttxt", "Pricetxt", "Sumtxt", "AddBut", "ClearBut"};
        QTest::newRow("transfer line") << "transfer" << QStringList{"Amounttxt", "AddBut", "ClearBut"};
        QTest::newRow("sale line") << "sale"
                                   << QStringList{"Amounttxt", "Pricetxt", "Rtxt", "Sumtxt", "AddTaxtxt", "AddBut",
                                                  "ClearBut", "AllBut"};
        QTest::newRow("quotation line") << "quotation"
                                        << QStringList{"Amounttxt", "Pricetxt", "Rtxt", "Sumtxt", "AddBut", "ClearBut"};
    }
    void tabWalksTheFormInWorkingOrder() {
        QFETCH(QString, kind);
        QFETCH(QStringList, walk);
        QWidget* form = openForm(kind);
        QVERIFY(form);
        form->activateWindow();
        // Keyboard focus takes effect only in the active window, so the test waits for activation
        // before it sets or reads the focus.
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* first = form->findChild<QWidget*>(walk.first());
        QVERIFY(first);
        // The walk's start is read back from the real focus, not copied from the list, so a first
        // control that refuses the focus fails the comparison.
        first->setFocus(Qt::TabFocusReason);
        // A date box takes Tab from section to section before it hands the focus on.
        QStringList walked{focusName()};
        // Only a change of name counts as a step. A date box with three sections takes three
        // presses, yet adds one name. The limit of 20 presses ends a walk that is stuck; its list
        // is then too short and the comparison fails.
        for (int presses = 0; walked.size() < walk.size() && presses < 20; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (focusName() != walked.last()) walked << focusName();
        }
        QCOMPARE(walked, walk);
    }

    // Two groups of one name (a second save of the groups window, an old database), the first empty:
    // the product that the barcode list or the scanner finds stands in its own group, and is added.
    void barcodePicksTheProductInItsOwnGroup_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("scanner");
        for (const char* kind : {"sale", "purchase", "sales return", "purchase return", "transfer", "quotation"}) {
            QTest::addRow("%s, barcode list", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, scanner", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void barcodePicksTheProductInItsOwnGroup() {
        QFETCH(QString, kind);
        QFETCH(bool, scanner);
        const QString cables = QStringLiteral("كابلات");
        // The id of this first group is dropped and the group stays empty. The product goes into
        // the second, so a form that looked its group up by name could land on the wrong one.
        addGroup(cables);
        const qint64 group = addGroup(cables);
        const QString code = QStringLiteral("6281000000017");
        const qint64 cable = addItem({QStringLiteral("HDMI 2m"), group, code, 10, 5, 20});
        const qint64 store = addStore(QStringLiteral("S1"), QStringLiteral("North"));
        QWidget* form = openForm(kind);
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (kind == QLatin1String("transfer")) {
            // From the hall to the store.
            QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option2")), Qt::LeftButton);
            // The store is chosen with real Down keys, because setCurrentIndex would not emit the
            // signals of a user's choice, such as activated.
            auto* to = form->findChild<QComboBox*>(QStringLiteral("FBtxt"));
            to->setFocus();
            while (to->currentIndex() < to->findData(store)) QTest::keyClick(to, Qt::Key_Down);
        }

        if (scanner) {
            auto* box = form->findChild<QLineEdit*>(QStringLiteral("BarCodetxt"));
            box->setFocus();
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Return);  // the scanner's end key
            QCOMPARE(box->text(), QString());
        } else {
            auto* list = form->findChild<QComboBox*>(QStringLiteral("ProductIDtxt"));
            list->setFocus();
            // Selecting all makes the typed code replace any text already there. No Return
            // follows: typing the code must be enough to pick the product.
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), code);
        }
        // Compared by id, since both groups show the same name and a comparison of texts would
        // pass for the wrong one.
        QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("Grouptxt"))->currentData().toLongLong(), group);
        auto* products = form->findChild<EntryList*>(QStringLiteral("Producttxt"));
        QVERIFY(products->selectedEntry() > 0);
        QCOMPARE(products->selectedId(), cable);

        QTest::mouseClick(form->findChild<OwnerButton*>(QStringLiteral("AddBut")), Qt::LeftButton);
        // The message asks the user to choose the product. Its absence shows that the form
        // accepted the product found by barcode as a real selection.
        for (const ShownMessage& m : shop.tp->messages) QVERIFY2(m.text != QStringLiteral("من فضلك قم باختيار المنتج"), qPrintable(kind));
        auto* grid = form->findChild<QTableView*>(QStringLiteral("FG"));
        QVERIFY(grid->isEnabled());
        QCOMPARE(grid->model()->rowCount(), 1);
        bool named = false;
        // The name is looked for in every column of the only row, so the test does not depend on
        // where a form's grid puts it.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            named = named || grid->model()->index(0, c).data().toString() == QStringLiteral("HDMI 2m");
        QVERIFY(named);
    }
};

QTEST_MAIN(TestEntryFormFocus)
#include "test_entry_form_focus.moc"

// The document entry forms are built from shared parts, each form adding its own boxes: Tab must
// still walk a form's header and entry line in the order the user fills them, as the keyboard-first
// staff work them.

#include <QApplication>
#include <QTest>

#include "FreshShop.h"
#include "TestForms.h"
#include "core/Forms.h"
#include "purchases/CompinFrm.h"
#include "quotations/QuFrm.h"
#include "returns/ReturnFrm.h"
#include "sales/SellComputerFrm.h"
#include "transfers/OutStoreFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

template <class Form>
QWidget* showForm() {
    forms().show<Form>(ShowMode::Window);
    return forms().loaded<Form>();
}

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
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return QString();
}

}  // namespace

class TestEntryFormFocus : public QObject {
    Q_OBJECT
    FreshShop shop;

private slots:
    void init() {
        shop.openShop();
        shop.signInWithEveryRight(QStringLiteral("boss"));
    }
    void cleanup() {
        unloadAllForms();
        shop.platform.reset();
        shop.folder.reset();
    }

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
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* first = form->findChild<QWidget*>(walk.first());
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        // A date box takes Tab from section to section before it hands the focus on.
        QStringList walked{focusName()};
        for (int presses = 0; walked.size() < walk.size() && presses < 20; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (focusName() != walked.last()) walked << focusName();
        }
        QCOMPARE(walked, walk);
    }
};

QTEST_MAIN(TestEntryFormFocus)
#include "test_entry_form_focus.moc"

// What an editable party list stands for after each way a user changes it: a pick keeps its own
// entry among namesakes, a typed name takes the last entry of that text.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "FormControls.h"
#include "controls/ListPick.h"

using namespace tirvex;
using namespace tirvex::test;

class TestListPick : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QComboBox* list = nullptr;
    int chosen = -1;  // what the change handler took the text for

    void typeOver(const QString& text) {
        list->lineEdit()->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(list->lineEdit(), text);
    }

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        list = new QComboBox(window.get());
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        list->addItems({QStringLiteral("-- none --"), QStringLiteral("Amal"), QStringLiteral("Twin"),
                        QStringLiteral("Twin"), QStringLiteral("Zaki")});
        // A handler as the forms have it: the entry taken is made the list's current one.
        connect(list, &QComboBox::editTextChanged, this, [this] {
            chosen = ListEntryForText(list);
            if (chosen >= 1 && list->currentIndex() != chosen) {
                const QSignalBlocker quiet(list);
                list->setCurrentIndex(chosen);
            }
        });
        connect(list, &QComboBox::currentIndexChanged, this, [this](int entry) { chosen = entry; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        list->setCurrentIndex(1);
    }
    void cleanup() { window.reset(); }

    void eachWay_data() {
        QTest::addColumn<QString>("steps");  // "pick N", "type TEXT", "down", "up", one after the other
        QTest::addColumn<int>("entry");
        QTest::newRow("popup pick of the first namesake after another") << "pick 2" << 2;
        QTest::newRow("popup pick of the last namesake after another") << "pick 3" << 3;
        QTest::newRow("popup pick of the current entry after typing") << "pick 2|type x|pick 2" << 2;
        QTest::newRow("arrow keys onto the first namesake") << "down" << 2;
        QTest::newRow("arrow keys back from the last namesake") << "pick 4|up|up" << 2;
        QTest::newRow("typed name: the last of equal names") << "type Twin" << 3;
        QTest::newRow("typed after the first namesake was picked") << "pick 2|type Twin" << 3;
        QTest::newRow("typed text of no entry") << "pick 2|type Twi" << -1;
        QTest::newRow("written from code: the last") << "write Twin" << 3;
    }
    void eachWay() {
        QFETCH(QString, steps);
        QFETCH(int, entry);
        for (const QString& step : steps.split(u'|')) {
            const QString what = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (what == u"pick") clickListEntry(list, arg.toInt());
            if (what == u"type") typeOver(arg);
            if (what == u"write") list->setEditText(arg);
            if (what == u"down" || what == u"up") {
                list->setFocus();
                QTest::keyClick(list, what == u"down" ? Qt::Key_Down : Qt::Key_Up);
            }
        }
        QCOMPARE(chosen, entry);
        if (entry >= 1) QCOMPARE(list->currentIndex(), entry);
    }
};

QTEST_MAIN(TestListPick)
#include "test_list_pick.moc"

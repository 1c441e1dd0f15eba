// The WhatsApp window: its recipient fills on a dated shop, the message counters, and the
// sending through a recording messenger.
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "CustomersFixture.h"
#include "parties/MessengerDriver.h"
#include "parties/WhatsAppRecipients.h"
#include "parties/whatsappFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Records what the window asked of the desktop.
class RecordingMessenger : public MessengerDriver {
public:
    // The recording calls share this one list, so comparing it with an expected list checks the
    // order of openings, keys and waits as well as their texts.
    QStringList log;
    bool readyAnswer = true;
    int activationsLeft = 1000;
    // Asking leaves no entry in the log, so an empty log means the window stopped before it opened
    // or activated anything.
    bool ready(QString* why) override {
        if (!readyAnswer && why) *why = QStringLiteral("no handler");
        return readyAnswer;
    }
    bool open(const QByteArray& address) override {
        log << QStringLiteral("open ") + QString::fromLatin1(address);
        return true;
    }
    bool activate(const QString& title) override {
        log << QStringLiteral("activate ") + title;
        // The count is tested before it is lowered: with 1 left the first call succeeds and the
        // second fails. The failed call is logged too, because the entry is written first.
        return activationsLeft-- > 0;
    }
    void sendKeys(const QString& keys) override { log << QStringLiteral("keys ") + keys; }
    void wait(int ms) override { log << QStringLiteral("wait %1").arg(ms); }
    void processEvents() override { log << QStringLiteral("events"); }
};

// The id is read right after the insert, since another insert in between would change what
// lastInsertId gives.
qint64 customer(const QString& name, const QString& mobile, int active = 1) {
    db().exec("INSERT INTO Customers (Name, Mobile, Active, MD, RSD) VALUES (?, ?, ?, 1, 0)", {name, mobile, active});
    return db().lastInsertId();
}
// The day is one number in the form yyyymmdd, 20260417 for 17 April 2026. The amount is a fixed
// 10, as the tests turn on how many sales there are and when.
void sale(qint64 id, int day) {
    db().exec("INSERT INTO Sell_Computer (CustomerId, Pure_Amount, DateofSaleNo) VALUES (?, 10, ?)", {id, day});
}

// What one recipient adds to the log after his own address is opened. It holds one activation, so
// activationsLeft decides at which row the window is gone.
const QStringList kRowKeys = {"wait 1000", "activate WhatsApp", "wait 1000", "keys {Esc}", "events", "keys ~", "wait 1000",
                              "keys ~", "wait 1000", "keys {Esc}", "wait 1000", "keys (^{3})", "wait 1000", "events",
                              "keys ~", "wait 1000", "keys ~"};

}  // namespace

class TestWhatsApp : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> tp;
    // Borrowed: the installed driver owns the object from init until cleanup puts the earlier
    // driver back, and the pointer must not be used after that.
    RecordingMessenger* messenger = nullptr;
    std::unique_ptr<MessengerDriver> previous;
    // Set by open(). After unloadAllForms the old pointer is stale, so a test that closes the
    // window calls open() before touching it again.
    whatsappFrm* form = nullptr;

    template <class T>
    T* w(const char* name) { return form->findChild<T*>(QLatin1String(name)); }
    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    QStringList names() {
        QStringList out;
        for (int i = 0; i < form->LVAB->topLevelItemCount(); ++i) out << form->LVAB->topLevelItem(i)->text(0);
        return out;
    }
    void open() {
        forms().show<whatsappFrm>(ShowMode::Window);
        form = forms().loaded<whatsappFrm>();
    }

private slots:
    // Qt Test runs this before each test function and again for each data row. The clock, the
    // messenger and the customers must be in place before open(), which therefore comes last.
    void init() {
        folder = std::make_unique<TestFolder>();
        tp = std::make_unique<ScopedTestPlatform>();
        (*tp)->clock = QDateTime(QDate(2026, 5, 17), QTime(9, 0));
        auto fake = std::make_unique<RecordingMessenger>();
        messenger = fake.get();
        previous = MessengerDriver::install(std::move(fake));
        db().exec("DELETE FROM Customers");
        // The cut-off of "شهر" is 2026-04-17.
        const qint64 busy = customer("Busy", "01011112222");
        // The first sale falls on the cut-off day itself. If that day were left out, Busy would
        // have two sales and drop out of the high list.
        for (int day : {20260417, 20260501, 20260516}) sale(busy, day);
        const qint64 two = customer("Two", "0102");
        // Two sales fall inside the period and one lies before it. Two are too few for the high
        // list and too many for the stagnant one, so he is expected in neither.
        for (int day : {20260420, 20260421, 20260101}) sale(two, day);
        // Inactive, yet with three sales in the period: the fill by activity lists him, while
        // ownerButton4 leaves him out.
        const qint64 asleep = customer("Asleep", " 0103 ", 0);
        for (int day : {20260417, 20260418, 20260419}) sale(asleep, day);
        const qint64 still = customer("Still", "0104");
        sale(still, 20260417);
        customer("Never", "0105");
        open();
    }
    // The window goes first, while its messenger still exists, and the folder goes last, in the
    // reverse of the order in init.
    void cleanup() {
        unloadAllForms();
        MessengerDriver::install(std::move(previous));
        tp.reset();
        folder.reset();
    }

    void fillsBySalesActivity_data() {
        QTest::addColumn<bool>("stagnant");
        QTest::addColumn<QStringList>("listed");
        // The expected order is that of insertion; by name, Asleep would come first.
        QTest::newRow("high") << false << QStringList{"Busy", "Asleep"};
        QTest::newRow("stagnant") << true << QStringList{"Still", "Never"};
    }
    void fillsBySalesActivity() {
        QFETCH(bool, stagnant);
        QFETCH(QStringList, listed);
        press("ownerButton6");
        QVERIFY(form->Frame3->isVisible());
        QTest::mouseClick(stagnant ? form->Option2 : form->Option1, Qt::LeftButton);
        press("ownerButton7");
        QCOMPARE(names(), listed);
        QVERIFY(form->Frame3->isHidden());
        QCOMPARE(form->CustCountlbl->text(), QStringLiteral("Customers no. : 0"));
    }

    void fillBySalesDates() {
        const qint64 twice = customer("Aaron", "0106");
        // Five sales by one customer must still give one row in the list and one in CustBalance.
        for (int i = 0; i < 5; ++i) sale(twice, 20260510);
        form->DTFrom->setDate(QDate(2026, 5, 1));
        form->DTTo->setDate(QDate(2026, 5, 31));
        press("ownerButton6");
        press("ownerButton8");
        QVERIFY2((*tp)->messages.isEmpty(), qPrintable((*tp)->texts().join('\n')));
        QCOMPARE(names(), (QStringList{"Aaron", "Busy"}));
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM CustBalance WHERE Name = 'Aaron' AND Balance = ?", {twice}).toInt(), 1);
        // The start now lies after the end, 31 May, so nothing matches. The second fill must also
        // remove the rows the first one left in CustBalance.
        form->DTFrom->setDate(QDate(2026, 6, 1));
        press("ownerButton6");
        press("ownerButton8");
        QVERIFY(names().isEmpty());
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM CustBalance").toInt(), 0);
    }

    void addOneRefusesDuplicatesByMobile() {
        press("ownerButton4");  // every active customer, by name
        QCOMPARE(names(), (QStringList{"Busy", "Never", "Still", "Two"}));
        // Has the mobile of Two under another name and id. The window is reopened so that its name
        // box offers him, which also empties the list filled above.
        const qint64 twin = customer("Other name", "0102");
        unloadAllForms();
        open();
        press("ownerButton5");
        QCOMPARE((*tp)->last().text, QStringLiteral("من فضلك قم باختيار العميل"));
        const auto choose = [&](const QString& name) {
            form->CustNametxt->lineEdit()->selectAll();
            QTest::keyClicks(form->CustNametxt, name);
        };
        choose("Two");
        press("ownerButton5");
        QCOMPARE(form->CustNametxt->currentIndex(), 0);  // back on the placeholder
        choose("Other name");
        // Shows that the typed name chose the twin by id, so the refusal that follows comes from
        // the shared mobile and not from a wrong choice.
        QCOMPARE(form->CustNametxt->itemData(form->chosenEntry()).toLongLong(), twin);
        press("ownerButton5");
        QCOMPARE((*tp)->last().text, QStringLiteral("عفواً تم اضافة العميل"));
        QCOMPARE(form->CustNametxt->currentText(), QStringLiteral("Other name"));
        QCOMPARE(names(), QStringList{"Two"});
    }

    // Two customers of one name: the one picked from the list (a click or Down) is the one added,
    // by his own mobile; a typed name takes the last of them.
    void namesakePickAddsThatCustomer_data() {
        QTest::addColumn<QString>("how");  // "click", "key" or "type"
        QTest::addColumn<bool>("first");
        QTest::newRow("click on the first") << "click" << true;
        QTest::newRow("Down onto the first") << "key" << true;
        QTest::newRow("click on the last") << "click" << false;
        QTest::newRow("typed: the last") << "type" << false;
    }
    void namesakePickAddsThatCustomer() {
        QFETCH(QString, how);
        QFETCH(bool, first);
        customer("Twin", "0201");
        customer("Twin", "0202");
        unloadAllForms();
        open();
        QComboBox* combo = form->CustNametxt;
        QList<int> entries;
        // Entry 0 is the placeholder, so the search starts at 1, and entry - 1 below is still a
        // valid index.
        for (int i = 1; i < combo->count(); ++i)
            if (combo->itemText(i) == QStringLiteral("Twin")) entries << i;
        QCOMPARE(entries.size(), 2);
        const int entry = first ? entries.first() : entries.last();
        if (how == u"click") {
            clickListEntry(combo, entry);
        } else if (how == u"key") {
            clickListEntry(combo, entry - 1);
            QTest::keyClick(combo, Qt::Key_Down);
        } else {
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo, QStringLiteral("Twin"));
        }
        press("ownerButton5");
        QCOMPARE(form->LVAB->topLevelItemCount(), 1);
        QCOMPARE(form->LVAB->topLevelItem(0)->text(1), first ? QStringLiteral("0201") : QStringLiteral("0202"));
    }

    void counters_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("parts");
        QTest::newRow("empty") << QString() << "عدد الحروف 0" << "الرسائل: 1";
        QTest::newRow("70") << QString(70, u'a') << "عدد الحروف 70" << "الرسائل: 1";
        QTest::newRow("71") << QString(71, u'a') << "عدد الحروف 71" << "الرسائل: 2";
        QTest::newRow("140") << QString(140, u'a') << "عدد الحروف 140" << "الرسائل: 2";
        // A line break counts as two characters: 69 + 2 = 71, one past the 70 that a single part
        // holds.
        QTest::newRow("69 and a line break") << QString(69, u'a') + u'\n' << "عدد الحروف 71" << "الرسائل: 2";
        QTest::newRow("160") << QString(160, u'a') << "عدد الحروف 160" << "الرسائل: 3";
        // The 161st character is not taken. The 160 that remain fill parts of 70, 70 and 20, hence
        // three.
        QTest::newRow("161 typed") << QString(161, u'a') << "عدد الحروف 160" << "الرسائل: 3";
    }
    void counters() {
        QFETCH(QString, message);
        QFETCH(QString, characters);
        QFETCH(QString, parts);
        press("ownerButton1");
        QVERIFY(form->Frame2->isVisible() && form->Frame5->isHidden());
        form->txtMessage->setFocus();
        for (QChar c : message) {
            if (c == u'\n')
                QTest::keyClick(form->txtMessage, Qt::Key_Return);
            else
                QTest::keyClicks(form->txtMessage, QString(c));
        }
        QCOMPARE(form->Label3->text(), characters);
        QCOMPARE(form->Label4->text(), parts);
        // A paste past the limit is cut back to it.
        form->txtMessage->clear();
        // 150 + 2 for the line break + 20 makes 172, so the cut has to take place inside the last
        // run of letters.
        form->txtMessage->insertPlainText(QString(150, u'b') + QStringLiteral("\n") + QString(20, u'c'));
        QCOMPARE(form->Label3->text(), QStringLiteral("عدد الحروف 160"));
    }

    void sendsToTheTickedRows() {
        press("ownerButton4");
        press("cmdSend");
        QCOMPARE((*tp)->last().text, QStringLiteral("من فضلك اختر العملاء الذي سوف يتم الارسال لهم"));
        QVERIFY(messenger->log.isEmpty());
        press("ChooseAll");
        QCOMPARE(form->ChooseAll->caption(), QStringLiteral("تجاهل الكل"));
        QCOMPARE(form->CustCountlbl->text(), QStringLiteral("Customers no. : 4"));
        // The rows stand by name as Busy, Never, Still, Two; clearing rows 1 and 2 leaves Busy and
        // Two to be sent to.
        form->LVAB->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        form->LVAB->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(form->CustCountlbl->text(), QStringLiteral("Customers no. : 2"));
        // The ampersand, the hash and the line break have a meaning of their own in an address, so
        // they must arrive as %26, %23 and %0A.
        form->txtMessage->setPlainText(QStringLiteral("عرض & خصم #1\nاليوم"));
        press("cmdSend");
        // The first three entries come once, before the rows. Busy's eleven digits lose their
        // leading 0 after the prefix, while the short 0102 of Two stays whole further down.
        QStringList expected{"open whatsapp://", "wait 200", "activate WhatsApp",
                             "open whatsapp://send?phone=%2B20%201011112222&text=%D8%B9%D8%B1%D8%B6%20%26%20%D8%AE%D8%B5%D9%85%20%231%0A%D8%A7%D9%84%D9%8A%D9%88%D9%85"};
        expected << kRowKeys << "open whatsapp://send?phone=%2B20%200102&text=%D8%B9%D8%B1%D8%B6%20%26%20%D8%AE%D8%B5%D9%85%20%231%0A%D8%A7%D9%84%D9%8A%D9%88%D9%85";
        expected << kRowKeys;
        QCOMPARE(messenger->log, expected);
        // The second number is the rows listed, not the rows ticked.
        QCOMPARE(form->SentCountlbl->text(), QStringLiteral("sent message : 2 from 4"));
        QStringList status;
        for (int i = 0; i < 4; ++i) status << form->LVAB->topLevelItem(i)->text(2);
        QCOMPARE(status, (QStringList{"أرسلت", "", "", "أرسلت"}));
    }

    void stopsWhenTheMessengerCannotBeReached_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("activations");
        QTest::addColumn<QStringList>("status");
        QTest::newRow("no handler") << false << 1000 << QStringList{"", ""};
        // The activation before the rows uses up the one success, so the first row's own
        // activation fails and no row is marked as sent.
        QTest::newRow("first row's window gone") << true << 1 << QStringList{"", ""};
        QTest::newRow("second row's window gone") << true << 2 << QStringList{"أرسلت", ""};
    }
    void stopsWhenTheMessengerCannotBeReached() {
        QFETCH(bool, ready);
        QFETCH(int, activations);
        QFETCH(QStringList, status);
        messenger->readyAnswer = ready;
        messenger->activationsLeft = activations;
        press("ownerButton4");
        form->LVAB->topLevelItem(0)->setCheckState(0, Qt::Checked);
        form->LVAB->topLevelItem(1)->setCheckState(0, Qt::Checked);
        press("cmdSend");
        // One message for the whole run, not one for each ticked row.
        QCOMPARE((*tp)->messages.size(), 1);
        QCOMPARE((*tp)->last().icon, MsgIcon::Critical);
        if (!ready) QVERIFY(messenger->log.isEmpty());
        QCOMPARE((QStringList{form->LVAB->topLevelItem(0)->text(2), form->LVAB->topLevelItem(1)->text(2)}), status);
    }

    void addressRule_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QByteArray>("phone");
        QTest::newRow("eleven digits") << "01234567890" << QByteArray("%2B20%201234567890");
        // The blanks at both ends go, and nine digits are kept whole, unlike the eleven above.
        QTest::newRow("nine digits, blanks") << "  123456789 " << QByteArray("%2B20%20123456789");
        QTest::newRow("empty") << "" << QByteArray("%2B20%20");
    }
    void addressRule() {
        QFETCH(QString, mobile);
        QFETCH(QByteArray, phone);
        QCOMPARE(WhatsAppSendAddress(mobile, "hi", WhatsAppCountryPrefix()), "whatsapp://send?phone=" + phone + "&text=hi");
    }
};

QTEST_MAIN(TestWhatsApp)
#include "test_whatsapp.moc"

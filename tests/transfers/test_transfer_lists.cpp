// Finding stored transfers: the transfer list window by number or by period and source store, its
// printed list, and the finder that opens the clicked transfer on the transfer form.
#include <QDateEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "Tools.h"
#include "TransferFixture.h"
#include "lists/TransferLists.h"
#include "transfers/TransferForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The label the list and its printout show for a place whose stored id is 0; no store row carries
// this name.
const QString kHall = QStringLiteral("صالة المبيعات");
}

// Each test starts from a fresh folder, a signed-in user with every right, two stores, four stored
// transfers and an open list window. The tests drive the window's own controls by clicks and keys,
// then read the result back from the grid's model, the preview PDF or the database.
class TestTransferLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, so it is valid only between init and cleanup.
    TestPlatform* tp = nullptr;
    FormControls<QOutStoreFrm> list;
    QTemporaryDir out;
    qint64 staff = 0, storeA = 0, storeB = 0;

    // Writes the header and one line straight into the tables, so no stock moves and no saving
    // rule applies; that is what allows a source store that does not exist. The date is stored
    // twice, as ISO text and as a number: 10 March 2026 gives 2026 * 10000 + 3 * 100 + 10 =
    // 20260310.
    qint64 transfer(const QString& number, int opt, qint64 from, qint64 to, const QDate& date, qint64 employee) {
        db().exec(QStringLiteral("INSERT INTO OutComp_in (InvNo, OPT, BranchID, ToBranchID, Date_of_Purchase, DateNo_of_Purchase, "
                                 "Employee_ID, TotalSum, PayKind, Payed) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                  {number, opt, from, to, date.toString(Qt::ISODate), date.year() * 10000 + date.month() * 100 + date.day(),
                   employee});
        // Read before the line is inserted, since that insert would replace the last id.
        const qint64 id = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO OutComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, 1, 1, 0, 0, 0)"),
                  {id});
        return id;
    }
    void setPeriod(const QDate& from, const QDate& to) {
        list.w<QDateEdit>("DTFrom")->setDate(from);
        list.w<QDateEdit>("DTTo")->setDate(to);
    }
    void search() { QTest::mouseClick(list.w<OwnerButton>("ownerButton1"), Qt::LeftButton); }
    QTableView* grid() { return list.w<QTableView>("FG"); }
    // The first five columns of each row as text: user, number, source, destination, date. A
    // disabled grid is how the window says nothing was found, so it counts as no rows whatever its
    // model holds.
    QList<QStringList> shown() {
        QList<QStringList> rows;
        if (!grid()->isEnabled()) return rows;
        for (int r = 0; r < grid()->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c) cells << grid()->model()->index(r, c).data().toString();
            rows << cells;
        }
        return rows;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // Comes before the sign-in below, so no session value of an earlier test is left over.
        session().resetValues();
        staff = addStaff(QStringLiteral("keeper"), QString(), true);
        setRights(staff, grantAllBut({}));
        session().CurrentStaffId = staff;
        storeA = addStore(QStringLiteral("A1"), QStringLiteral("Store A"));
        storeB = addStore(QStringLiteral("B1"), QStringLiteral("Store B"));
        // The four transfers fall on 10, 10, 11 and 12 March, so a search of the 10th finds two
        // and a search of the 11th finds only 0000007.
        const QDate day(2026, 3, 10);
        transfer(QStringLiteral("0000005"), 2, 0, storeA, day, staff);
        transfer(QStringLiteral("0000006"), 1, storeA, 0, day, staff);
        transfer(QStringLiteral("0000007"), 3, storeB, storeA, day.addDays(1), staff);
        const qint64 gone = addStaff(QStringLiteral("gone"));
        // The row with broken references: store 999 never exists, and its user is deleted once the
        // transfer is stored.
        transfer(QStringLiteral("0000008"), 3, 999, storeB, day.addDays(2), gone);
        db().exec(QStringLiteral("DELETE FROM Staff WHERE id = ?"), {gone});
        list.showAsWindow();
    }
    // The window closes while the platform and the folder still exist. The named commands are
    // emptied because finderOpensTheClickedTransfer registers forms that would otherwise stay for
    // later tests.
    void cleanup() {
        list.close();
        registerNamedCommand(QStringLiteral("OutStoreSearchFrm"), {});
        registerNamedCommand(QStringLiteral("OutStoreFrm"), {});
        platform.reset();
        folder.reset();
    }

    // One window goes through all the searches, so each step starts from the fields the step
    // before it left.
    void searches() {
        QVERIFY(list.w<QRadioButton>("Option2")->isChecked());
        setPeriod(QDate(2026, 3, 10), QDate(2026, 3, 10));
        search();
        const QList<QStringList> day = shown();
        // Both ends of the period count: with the same first and last day, that day's transfers
        // are still found.
        QCOMPARE(day.size(), 2);
        QCOMPARE(day[0], (QStringList{"keeper ", "0000005", kHall, "Store A", "2026/03/10"}));
        QCOMPARE(day[1][3], kHall);
        // A period whose first day is after its last: nothing.
        setPeriod(QDate(2026, 3, 12), QDate(2026, 3, 10));
        search();
        QVERIFY(!grid()->isEnabled());
        // A chosen store lists only the transfers leaving it; a deleted user or store leaves an empty cell.
        setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        QTest::keyClicks(list.w<QLineEdit>("BranchNotxt"), QStringLiteral("A1"));
        QCOMPARE(list.w<QComboBox>("CustNametxt")->currentText(), QStringLiteral("Store A"));
        search();
        // 0000005 and 0000007 arrive in Store A and are left out; only 0000006 leaves it.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0][1], QStringLiteral("0000006"));
        // Entry 0 is the placeholder: choosing it clears the code box and lifts the store filter,
        // so all four transfers return.
        list.w<QComboBox>("CustNametxt")->setCurrentIndex(0);
        QCOMPARE(list.text("BranchNotxt"), QString());
        search();
        QCOMPARE(shown().size(), 4);
        // Row 3 is 0000008, whose user is deleted and whose source is store 999.
        QCOMPARE(shown()[3][0], QString());
        QCOMPARE(shown()[3][2], QString());
        const QColor white(255, 255, 255), cream(255, 238, 192);
        QCOMPARE(grid()->model()->index(1, 4).data(Qt::BackgroundRole).value<QBrush>().color(), cream);
        QCOMPARE(grid()->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), white);
        // A code no store has empties the box and the list goes back to its placeholder.
        QTest::keyClicks(list.w<QLineEdit>("BranchNotxt"), QStringLiteral("B1"));
        QCOMPARE(list.w<QComboBox>("CustNametxt")->currentText(), QStringLiteral("Store B"));
        QTest::keyClicks(list.w<QLineEdit>("BranchNotxt"), QStringLiteral("Z"));
        QCOMPARE(list.w<QComboBox>("CustNametxt")->currentIndex(), 0);
        QCOMPARE(list.text("BranchNotxt"), QString());

        // By number, exactly as typed.
        QTest::mouseClick(list.w<QRadioButton>("Option1"), Qt::LeftButton);
        // Switching the kind of search drops the four rows still listed.
        QVERIFY(!grid()->isEnabled());
        QTest::keyClicks(list.w<QLineEdit>("InvNotxt"), QStringLiteral("5"));
        search();
        // "5" does not find 0000005: the number is neither padded nor matched in part.
        QVERIFY(!grid()->isEnabled());
        list.w<QLineEdit>("InvNotxt")->setText(QStringLiteral("0000005"));
        search();
        QCOMPARE(shown().size(), 1);
        // A row click opens nothing here.
        const QRect cell = grid()->visualRect(grid()->model()->index(0, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!forms().loaded<OutStoreFrm>());
    }

    void printedList() {
        tp->previewPdf = out.filePath(QStringLiteral("list.pdf"));
        QTest::mouseClick(list.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        // Nothing has been searched yet, so printing opens no preview.
        QCOMPARE(tp->previews, 0);
        setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        QTest::mouseClick(list.w<QRadioButton>("Option1"), Qt::LeftButton);
        // The search goes by number, yet the printed heading still names the period set above.
        list.w<QLineEdit>("InvNotxt")->setText(QStringLiteral("0000006"));
        search();
        QTest::mouseClick(list.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        QCOMPARE(TransferListPeriodLine(QDate(2026, 1, 1), QDate(2026, 12, 31)),
                 QStringLiteral("استعلام عن التحويلات المخزنية من الفترة  2026/01/01  إلى الفترة  2026/12/31"));
        // Compared without spaces, because text read back from a PDF need not keep the spacing;
        // the exact line is checked just before.
        QVERIFY2(text.simplified().remove(u' ').contains(QStringLiteral("استعلامعنالتحويلاتالمخزنيةمنالفترة2026/01/01إلىالفترة2026/12/31")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("0000006")) && text.contains(kHall));
        QVERIFY(!text.contains(QStringLiteral("رقم الخارج")));
        // QStores holds just the printed row, with the places already turned into names.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM QStores")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT FromB || '|' || ToB FROM QStores")).toString(),
                 QStringLiteral("Store A|") + kHall);
    }

    void finderOpensTheClickedTransfer() {
        registerTransferForms();
        registerTransferListForms();
        OpenTransferForEditing(countOf(QStringLiteral("SELECT id FROM OutComp_in WHERE InvNo = '0000005'")));
        auto* form = forms().loaded<OutStoreFrm>();
        QVERIFY(form);
        QVERIFY(form->editingSaved());
        const qint64 seven = countOf(QStringLiteral("SELECT id FROM OutComp_in WHERE InvNo = '0000007'"));
        // Left by its exit button: the transfer form keeps what it edits.
        int step = 0;
        // Must be called before the click that opens the finder: that click returns only after the
        // finder closes, so the queued work runs while it is open. choose is copied because the
        // timer fires after this call has returned.
        const auto work = [&](bool choose) {
            QTimer::singleShot(0, [&, choose] {
                auto* finder = forms().loaded<OutStoreSearchFrm>();
                if (!finder) return;
                // Counted only when the finder was really open, so the step checks after each
                // click fail if it never appeared.
                ++step;
                FormControls<OutStoreSearchFrm> f;
                f.form = finder;
                QVERIFY(!(finder->windowFlags() & Qt::FramelessWindowHint));
                QVERIFY(finder->windowFlags() & Qt::WindowTitleHint);
                QVERIFY(!(finder->windowFlags() & Qt::WindowCloseButtonHint));
                QVERIFY(!finder->findChild<QWidget*>(QStringLiteral("ownerButton7")));
                // The empty grid answers nothing.
                finder->FG_Click(1);
                QVERIFY(forms().loaded<OutStoreSearchFrm>());
                if (!choose) {
                    QTest::mouseClick(f.w<OwnerButton>("ownerButton2"), Qt::LeftButton);
                    return;
                }
                // Only 0000007 lies on 11 March, so row 0 is sure to be it.
                f.w<QDateEdit>("DTFrom")->setDate(QDate(2026, 3, 11));
                f.w<QDateEdit>("DTTo")->setDate(QDate(2026, 3, 11));
                QTest::mouseClick(f.w<OwnerButton>("ownerButton1"), Qt::LeftButton);
                auto* g = f.w<QTableView>("FG");
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
            });
        };
        work(false);
        QTest::mouseClick(form->findChild<OwnerButton*>(QStringLiteral("ownerButton5")), Qt::LeftButton);
        QCOMPARE(step, 1);
        // Leaving without a choice keeps 0000005 open for editing.
        QVERIFY(form->editingSaved());
        QCOMPARE(form->windowTitle(), QStringLiteral("تعديل في طلب تحويل مخزني رقم 0000005"));
        work(true);
        QTest::mouseClick(form->findChild<OwnerButton*>(QStringLiteral("ownerButton5")), Qt::LeftButton);
        QCOMPARE(step, 2);
        // The row click both closed the finder and loaded its transfer into the form that was
        // already open.
        QVERIFY(!forms().loaded<OutStoreSearchFrm>());
        QCOMPARE(form->openedTransferId(), seven);
        QCOMPARE(form->windowTitle(), QStringLiteral("تعديل في طلب تحويل مخزني رقم 0000007"));
    }
};

QTEST_MAIN(TestTransferLists)
#include "test_transfer_lists.moc"

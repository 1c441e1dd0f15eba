/*
 * Checks the staff rights editor through its real window and a real database: which boxes it
 * shows, what it loads, what a save writes and how it closes. A table of boxes ties each database
 * column to the widget, caption and group expected for it, and most tests walk that table to
 * compare screen and row. A test usually stores a rights row, puts the staff id in the session,
 * opens the form, drives its boxes and buttons, then reads the columns back with SQL. Column
 * Check25 lies outside the editor, so the tests give it a value of its own and check that saving
 * leaves it alone. Forms, platform and folder are set up afresh for each test and taken down in
 * reverse order.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "mainwindow/PermissionFrm.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The editor's boxes as an administrator sees them: column, caption, group heading, hidden.
struct Box {
    // Name of the column in Staff_Permission, also the key that PermissionFrm::box() takes.
    const char* column;
    // Object name for findChild. Members of the Check1 array carry their index in brackets, so
    // column Check11 belongs to "Check1(11)", which is form.Check1[11], while Check11_1 is a
    // separate widget named like its column.
    const char* object;
    // Caption as UTF-8 bytes, compared exactly, so even the lengthening strokes within a word
    // count.
    const char* caption;
    // Title of the enclosing group, or null for a box whose group isn't checked.
    const char* heading;
    // A hidden box still exists, loads and saves like the others; the layout checks skip it.
    bool hidden;
};

// These six headings are listed in the order the groups stand from top to bottom. They are UTF-8
// bytes, so they must be read with fromUtf8; fromLatin1 would garble the Arabic.
const char* const kSales = "قائمة المبيعات";
const char* const kPurchases = "قائمة المشتريات";
const char* const kStock = "قائمة المخزون";
const char* const kRepairs = "قائمة الصيانة";
const char* const kAccounts = "قائمة الحسابات";
const char* const kSettings = "قائمة الإعدادات";

// clang-format off
const Box kBoxes[] = {
    {"Check11", "Check1(11)", "المبيــعات", kSales, false},
    {"Check11_1", "Check11_1", "حفظ", kSales, false},
    {"Check11_2", "Check11_2", "تعديل", kSales, false},
    {"Check11_3", "Check11_3", "حذف", kSales, false},
    {"Check10", "Check1(10)", "استعلام عن المبيعات", kSales, false},
    {"CheckMS", "CheckMS", "مرتجع المبيعات", kSales, false},
    {"CheckMS_1", "CheckMS_1", "حفظ", kSales, false},
    {"CheckMS_2", "CheckMS_2", "تعديل", kSales, false},
    {"CheckMS_3", "CheckMS_3", "حذف", kSales, false},
    {"CheckQ", "CheckQ", "عروض الأسعار", kSales, false},
    {"CheckSoldCo", "CheckSoldCo", "قائمة بالمنتجات المباعة", kSales, false},
    {"CheckEhsa", "CheckEhsa", "احصائية شهرية لحجم المبيعات", kSales, false},
    {"Check1", "Check1(1)", "المشتريات", kPurchases, false},
    {"Check1_1", "Check1_1", "حفظ", kPurchases, false},
    {"Check1_2", "Check1_2", "تعديل", kPurchases, false},
    {"Check1_3", "Check1_3", "حذف", kPurchases, false},
    {"Check0", "Check1(0)", "استعلام عن المشتريات", kPurchases, false},
    {"CheckMP", "CheckMP", "مرتجع المشتريات", kPurchases, false},
    {"CheckMP_1", "CheckMP_1", "حفظ", kPurchases, false},
    {"CheckMP_2", "CheckMP_2", "تعديل", kPurchases, false},
    {"CheckMP_3", "CheckMP_3", "حذف", kPurchases, false},
    {"CheckMove", "CheckMove", "حركة الأصناف", kPurchases, false},
    {"Check5", "Check1(5)", "المخزون", kStock, false},
    {"Check5_1", "Check5_1", "حفظ", kStock, false},
    {"Check5_2", "Check5_2", "تعديل", kStock, false},
    {"Check5_3", "Check5_3", "حذف", kStock, false},
    {"CheckExact", "CheckExact", "جرد فعلي للمخزن", kStock, false},
    {"CheckExpOl", "CheckExpOl", "تقارير حد الطلب / أصناف انتهى مدة صلاحيتها", kStock, false},
    {"Check3", "Check1(3)", "بطاقات الصيانة", kRepairs, false},
    {"Check3_1", "Check3_1", "حفظ", kRepairs, false},
    {"Check3_2", "Check3_2", "تعديل", kRepairs, false},
    {"Check3_3", "Check3_3", "حذف", kRepairs, true},
    {"Check2", "Check1(2)", "عرض بطاقات الصيانة", kRepairs, false},
    {"Check7", "Check1(7)", "الحسابات", kAccounts, false},
    {"CheckRece", "CheckRece", "سند قبض", kAccounts, false},
    {"CheckRece_1", "CheckRece_1", "حفظ", kAccounts, false},
    {"CheckRece_2", "CheckRece_2", "تعديل", kAccounts, false},
    {"CheckPay", "CheckPay", "سند صرف", kAccounts, false},
    {"CheckPay_1", "CheckPay_1", "حفظ", kAccounts, false},
    {"CheckPay_2", "CheckPay_2", "تعديل", kAccounts, false},
    {"Check8", "Check1(8)", "الإعدادات", kSettings, false},
    {"Check6", "Check1(6)", "المستخدمين", kSettings, false},
    {"Check9", "Check1(9)", "الموردين", kSettings, false},
    {"CheckCust", "CheckCust", "العملاء", kSettings, false},
    {"CheckBank", "CheckBank", "البنوك", kSettings, false},
    {"CheckMas", "CheckMas", "المصروفات", kSettings, false},
    {"Check4", "Check1(4)", "المدفوعات", nullptr, true},
};
// clang-format on

const QString kSelectAll = QStringLiteral("اختيار الكل");
// AllBut swaps between this caption and kSelectAll, and the caption shown tells what the next
// click will do.
const QString kClearAll = QStringLiteral("مسح الكل");

// Latin-1 is enough here because column names are plain ASCII, unlike the captions.
QString column(const Box& b) { return QString::fromLatin1(b.column); }

// A rights row: every column of the editor from `value(column)`, Check25 as given.
void storeRow(qint64 staffId, const std::function<QVariant(const QString&)>& value, const QVariant& check25) {
    // On failure QVERIFY returns from the function it stands in, which is why this helper is void.
    for (const Box& b : kBoxes) QVERIFY(isRightColumn(column(b)));  // the editor's columns are all rights
    // Check25 is answered here and not passed on to `value`, so a callback that counts its calls
    // counts the editor's columns without it.
    setRights(staffId, [&](const QString& c) { return c == QLatin1String("Check25") ? check25 : value(c); });
}

// Reads one column straight from the table, past the form, so a check doesn't rest on the form's
// own loading.
QVariant stored(qint64 staffId, const QString& col) {
    // A column name can't be bound as a parameter and is put into the SQL text, so it must first
    // be a known right. The staff id is bound in the usual way.
    if (!isRightColumn(col)) return QStringLiteral("not a right");
    return db().scalar(QStringLiteral("SELECT \"%1\" FROM Staff_Permission WHERE Staff_id = ?").arg(col), {staffId});
}

// Tells a member without a row (0) from one whose rights are all off (1), which the boxes alone
// can't show, and would also reveal a duplicate row.
qint64 rowCount(qint64 staffId) {
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Staff_Permission WHERE Staff_id = ?"), {staffId}).toLongLong();
}

// Clicks the middle of the tick square, not of the widget, since a box may be wider than its
// clickable part. initFrom copies the box's rectangle and layout direction, so in this
// right-to-left form the style returns the square at the right-hand end.
void clickBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

}  // namespace

// One object runs all the tests, so whatever a test changes must be undone by cleanup() or
// replaced by init().
class TestPermissionFrm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Declared after the folder, so it would also be destroyed before it.
    std::unique_ptr<ScopedTestPlatform> platform;

    // The session id has to be set before the form is fetched, because it is how the form learns
    // whose rights to load. The form stays owned by forms(); the reference is good until the form
    // is closed and its deferred delete has run.
    PermissionFrm& open(qint64 staffId) {
        session().PermissionStaffId = staffId;
        PermissionFrm& form = forms().form<PermissionFrm>();
        form.show();
        return form;
    }
    // Gives null when no box has that name. windowAndBoxes checks this for the whole table; the
    // other tests use the result directly.
    QCheckBox* boxOf(PermissionFrm& form, const Box& b) {
        return form.findChild<QCheckBox*>(QLatin1String(b.object));
    }
    OwnerButton* button(PermissionFrm& form, const char* name) {
        return form.findChild<OwnerButton*>(QLatin1String(name));
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
    }
    // The forms go first, while the platform and the folder they were opened under still exist.
    // QtTest also calls this after a failed test, so a form left open doesn't reach the next one.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void windowAndBoxes() {
        PermissionFrm& form = open(addStaff(QStringLiteral("clerk")));
        // isVisible() is true just for widgets whose window is shown, so the box checks below need
        // the window up first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("صلاحيات المستخدمين"));
        QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form.size(), QSize(446, 676));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowSystemMenuHint));

        // 47 is the length of kBoxes, the two hidden boxes included, as findChildren returns
        // hidden widgets too. A new right in the editor needs a new table entry and a new number
        // here and in the next line.
        QCOMPARE(form.findChildren<QCheckBox*>().size(), 47);
        QCOMPARE(PermissionFrm::columns().size(), 47);
        QVERIFY(!PermissionFrm::columns().contains(QStringLiteral("Check25")));
        QList<QRect> placed;
        for (const Box& b : kBoxes) {
            QCheckBox* box = boxOf(form, b);
            QVERIFY2(box, b.object);
            // Looking up by column and by object name must lead to the same widget, or a right
            // would be loaded into or saved from the wrong box.
            QCOMPARE(form.box(column(b)), box);
            QCOMPARE(box->text(), QString::fromUtf8(b.caption));
            QCOMPARE(box->isVisible(), !b.hidden);
            // A hidden box has no layout to check, and its heading may be null, as for Check4.
            if (b.hidden) continue;
            // A box sits either directly in its group or one container deeper, so the grandparent
            // is tried when the parent is no group box.
            auto* group = qobject_cast<QGroupBox*>(box->parentWidget());
            if (!group) group = qobject_cast<QGroupBox*>(box->parentWidget()->parentWidget());
            QVERIFY2(group, b.object);
            QCOMPARE(group->title(), QString::fromUtf8(b.heading));
            // mapTo brings boxes from different groups into the form's coordinates, without which
            // the overlap check below would compare unrelated positions.
            const QRect r(box->mapTo(&form, QPoint(0, 0)), box->size());
            QVERIFY2(form.rect().contains(r), b.object);
            QVERIFY2(box->width() >= box->sizeHint().width(), b.object);  // caption not cut
            QVERIFY2(box->height() >= box->sizeHint().height(), b.object);
            QVERIFY2(group->rect().contains(QRect(box->mapTo(group, QPoint(0, 0)), box->size())), b.object);
            // Each box is compared with those placed before it, which covers every pair of visible
            // boxes once.
            for (const QRect& other : placed) QVERIFY2(!other.intersects(r), b.object);
            placed << r;
        }
        // The groups stand one below the other in their order, the buttons below them.
        QList<QGroupBox*> groups = form.findChildren<QGroupBox*>();
        // findChildren returns widgets in child order, not by position, so they are sorted by
        // height on the form. This also makes groups.last() the lowest group, which the button
        // check relies on.
        std::sort(groups.begin(), groups.end(), [](QGroupBox* a, QGroupBox* b) { return a->y() < b->y(); });
        QStringList headings;
        for (QGroupBox* g : groups) headings << g->title();
        QCOMPARE(headings, (QStringList{QString::fromUtf8(kSales), QString::fromUtf8(kPurchases), QString::fromUtf8(kStock),
                                        QString::fromUtf8(kRepairs), QString::fromUtf8(kAccounts),
                                        QString::fromUtf8(kSettings)}));
        QCOMPARE(button(form, "SaveBut")->property("Caption").toString(), QStringLiteral("حفظ"));
        QCOMPARE(button(form, "AllBut")->property("Caption").toString(), kSelectAll);
        QCOMPARE(button(form, "CloseBut")->property("Caption").toString(), QStringLiteral("خروج"));
        // QRect::bottom() is the last row inside the rectangle: a group at y 500 with height 100
        // has bottom 599, so a button at y 600 passes.
        for (const char* name : {"SaveBut", "AllBut", "CloseBut"})
            QVERIFY(button(form, name)->y() > groups.last()->geometry().bottom());
        // Reading right to left: save, select all, close.
        QVERIFY(button(form, "SaveBut")->x() > button(form, "AllBut")->x());
        QVERIFY(button(form, "AllBut")->x() > button(form, "CloseBut")->x());
    }

    void loadShowsTheStoredRow_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("all granted") << "all";
        QTest::newRow("every other one") << "alternate";
        QTest::newRow("odd values and empty columns show unticked") << "odd";
    }
    void loadShowsTheStoredRow() {
        QFETCH(QString, pattern);
        const qint64 id = addStaff(QStringLiteral("clerk"));
        const qint64 other = addStaff(QStringLiteral("other"));
        // A second member with everything granted: if the form loaded the wrong row, boxes
        // expected empty would show ticked.
        storeRow(other, [](const QString&) { return QVariant(1); }, 1);
        QHash<QString, bool> ticked;
        int i = 0;
        storeRow(
            id,
            [&](const QString& c) -> QVariant {
                // n counts the columns in the order they are asked for. The expected state is
                // noted per column name in `ticked`, so the checks don't depend on that order.
                const int n = i++;
                // The comma operator first records the expected tick and then yields 1 as the
                // stored value.
                if (pattern == QLatin1String("all")) return ticked[c] = true, 1;
                if (pattern == QLatin1String("alternate")) return ticked[c] = n % 2 == 0, n % 2 == 0 ? 1 : 0;
                // Columns 0, 1 and 2 get the values 1, 2 and empty, then the pattern repeats. Just
                // the 1 counts as granted; a test for "not zero" would wrongly tick the 2.
                ticked[c] = n % 3 == 0;
                return n % 3 == 0 ? QVariant(1) : (n % 3 == 1 ? QVariant(2) : QVariant());
            },
            0);
        PermissionFrm& form = open(id);
        // A column that was never asked for is missing from the hash, reads as false and is
        // expected unticked.
        for (const Box& b : kBoxes) QVERIFY2(boxOf(form, b)->isChecked() == ticked.value(column(b)), b.object);
        QVERIFY(platform->get()->messages.isEmpty());
    }

    void newMemberGetsARowOnFirstSave() {
        const qint64 id = addStaff(QStringLiteral("newcomer"));
        PermissionFrm& form = open(id);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QCheckBox* b : form.findChildren<QCheckBox*>()) QVERIFY(!b->isChecked());
        // Opening the editor must not create the row; that is left to the first save.
        QCOMPARE(rowCount(id), 0);
        // One main right, one sub-right and one box without sub-rights, each in a different place,
        // so a mix-up of columns would show in the loop below.
        clickBox(form.Check1[11]);
        clickBox(form.CheckMS_2);
        clickBox(form.CheckExpOl);
        QVERIFY(form.Check1[11]->isChecked());
        button(form, "SaveBut")->click();
        QCOMPARE(rowCount(id), 1);
        for (const Box& b : kBoxes) {
            const bool on = column(b) == QLatin1String("Check11") || column(b) == QLatin1String("CheckMS_2") ||
                            column(b) == QLatin1String("CheckExpOl");
            QCOMPARE(stored(id, column(b)).toLongLong(), on ? 1 : 0);
        }
        // The editor has no box for Check25, so a row it creates must leave that right off.
        QCOMPARE(stored(id, QStringLiteral("Check25")).toLongLong(), 0);
        QVERIFY(platform->get()->messages.isEmpty());  // no message confirms the save
        QVERIFY(form.isVisible());
        // The form stays open after a save, so the session must still name the member for the next
        // one.
        QCOMPARE(session().PermissionStaffId, id);
        QVERIFY(HasRight(id, QStringLiteral("Check11")));
        QVERIFY(!HasRight(id, QStringLiteral("Check10")));
    }

    void roundTrip() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        // Starts with CheckMP and its three sub-rights on. With CheckMP_3 off and Check7 and
        // CheckBank on, five columns remain, those listed in `on` below.
        storeRow(id, [](const QString& c) { return QVariant(c.startsWith(QLatin1String("CheckMP")) ? 1 : 0); }, 0);
        PermissionFrm& form = open(id);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.CheckMP->isChecked());
        QVERIFY(form.CheckMP_3->isChecked());
        clickBox(form.CheckMP_3);   // off
        clickBox(form.Check1[7]);   // on
        form.CheckBank->setFocus();
        QTest::keyClick(form.CheckBank, Qt::Key_Space);  // on, by the keyboard
        button(form, "SaveBut")->click();
        button(form, "SaveBut")->click();  // a second save updates the same row
        QCOMPARE(rowCount(id), 1);
        button(form, "CloseBut")->click();
        // Closing leaves the form to a deferred delete, which waits for the event loop. Sending it
        // now makes sure the next open() builds a new form that reads the database, not the old
        // one with its ticks still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!forms().loaded<PermissionFrm>());

        PermissionFrm& again = open(id);
        QSet<QString> on = {QStringLiteral("CheckMP"), QStringLiteral("CheckMP_1"), QStringLiteral("CheckMP_2"),
                            QStringLiteral("Check7"), QStringLiteral("CheckBank")};
        for (const Box& b : kBoxes) {
            QVERIFY2(boxOf(again, b)->isChecked() == on.contains(column(b)), b.object);
            QCOMPARE(stored(id, column(b)).toLongLong(), on.contains(column(b)) ? 1 : 0);
        }
    }

    void selectAllAndClearAll() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        // The boxes start at 0 and Check25 at 1, so a save that wrote Check25 along with the rest
        // would show once the boxes are cleared.
        storeRow(id, [](const QString&) { return QVariant(0); }, 1);
        PermissionFrm& form = open(id);
        OwnerButton* all = button(form, "AllBut");
        all->click();
        for (QCheckBox* b : form.findChildren<QCheckBox*>()) QVERIFY2(b->isChecked(), qPrintable(b->objectName()));
        QCOMPARE(all->property("Caption").toString(), kClearAll);
        button(form, "SaveBut")->click();
        for (const Box& b : kBoxes) QCOMPARE(stored(id, column(b)).toLongLong(), 1);  // the hidden two as well
        QCOMPARE(stored(id, QStringLiteral("Check25")).toLongLong(), 1);
        // The save reloads: the caption offers select all again, though every box is ticked.
        QCOMPARE(all->property("Caption").toString(), kSelectAll);
        // The caption decides, not the boxes: after the reload this click ticks all again, though
        // they already are, and only the next one clears them.
        all->click();
        for (QCheckBox* b : form.findChildren<QCheckBox*>()) QVERIFY(b->isChecked());
        QCOMPARE(all->property("Caption").toString(), kClearAll);
        all->click();
        for (QCheckBox* b : form.findChildren<QCheckBox*>()) QVERIFY(!b->isChecked());
        QCOMPARE(all->property("Caption").toString(), kSelectAll);
        button(form, "SaveBut")->click();
        for (const Box& b : kBoxes) QCOMPARE(stored(id, column(b)).toLongLong(), 0);
        // Unchanged after one save with all on and one with all off.
        QCOMPARE(stored(id, QStringLiteral("Check25")).toLongLong(), 1);
        QCOMPARE(rowCount(id), 1);
    }

    void savingTouchesNoOtherRowNorCheck25() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        const qint64 other = addStaff(QStringLiteral("other"));
        storeRow(id, [](const QString&) { return QVariant(0); }, 1);
        // The other member holds the opposite of each starting value, Check25 included, so an
        // update without the right WHERE clause can't go unnoticed.
        storeRow(other, [](const QString&) { return QVariant(1); }, 0);
        PermissionFrm& form = open(id);
        button(form, "AllBut")->click();
        button(form, "SaveBut")->click();
        // Two clicks are needed to clear: the save has set the caption back to select all, so the
        // first selects and the second clears.
        button(form, "AllBut")->click();
        button(form, "AllBut")->click();
        button(form, "SaveBut")->click();
        QCOMPARE(stored(id, QStringLiteral("Check25")).toLongLong(), 1);
        for (const Box& b : kBoxes) QCOMPARE(stored(other, column(b)).toLongLong(), 1);
        QCOMPARE(stored(other, QStringLiteral("Check25")).toLongLong(), 0);
    }

    void closeDropsUnsavedChanges() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        // One right on and one off, each then flipped by a click, so a stray save would show in
        // both directions.
        storeRow(id, [](const QString& c) { return QVariant(c == QLatin1String("Check6") ? 1 : 0); }, 0);
        PermissionFrm& form = open(id);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Check1[6]->isChecked());
        clickBox(form.Check1[6]);
        clickBox(form.CheckQ);
        button(form, "CloseBut")->click();
        // Leaving resets the id to 0 at once, even before the form is deleted.
        QCOMPARE(session().PermissionStaffId, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!forms().loaded<PermissionFrm>());
        QCOMPARE(stored(id, QStringLiteral("Check6")).toLongLong(), 1);
        QCOMPARE(stored(id, QStringLiteral("CheckQ")).toLongLong(), 0);
        QVERIFY(platform->get()->messages.isEmpty());
    }

    // Modal, with no close box: Enter does nothing, Esc leaves as "خروج" does, from a tick too.
    void modalWithoutKeysOrCloseBox_data() {
        QTest::addColumn<bool>("onTick");
        QTest::newRow("Esc on the window") << false;
        QTest::newRow("Esc on a tick") << true;
    }
    void modalWithoutKeysOrCloseBox() {
        QFETCH(bool, onTick);
        const qint64 id = addStaff(QStringLiteral("clerk"));
        session().PermissionStaffId = id;
        bool stayedOpen = false;
        bool refusedClose = false;
        // The modal show below blocks, so these steps are queued beforehand and run inside its
        // event loop. The results go into local flags that are checked after it returns, since a
        // QVERIFY in here would leave just the lambda.
        QTimer::singleShot(0, this, [&] {
            auto* form = forms().loaded<PermissionFrm>();
            if (!form) return;
            QTest::keyClick(form, Qt::Key_Return);
            QTest::keyClick(form->Check1[5], Qt::Key_Enter);
            // close() returns false when the form ignores the close event. It comes before the
            // visibility check, so stayedOpen covers both the Enter keys and this attempt.
            refusedClose = !form->close();
            stayedOpen = form->isVisible() && form->isModal();
            // Makes an unsaved change, so that the row count of 0 at the end shows Esc leaves
            // without saving.
            form->Check1[5]->setChecked(!form->Check1[5]->isChecked());
            // The cast gives both branches the common type QWidget*. With the key sent to a tick,
            // Esc must still reach the form.
            QTest::keyClick(onTick ? static_cast<QWidget*>(form->Check1[5]) : form, Qt::Key_Escape);
        });
        forms().show<PermissionFrm>(ShowMode::Modal);  // returns once closed by Esc
        QVERIFY(stayedOpen);
        QVERIFY(refusedClose);
        QVERIFY(!forms().loaded<PermissionFrm>());
        QCOMPARE(session().PermissionStaffId, 0);
        QCOMPARE(rowCount(id), 0);
    }

    void failedSaveWritesNothing() {
        const qint64 id = addStaff(QStringLiteral("clerk"));
        // The trigger refuses updates but lets inserts through, so the save fails after the new
        // member's row has been added. In SQLite, ABORT undoes just the failing statement and
        // keeps the transaction open, so the added row goes away only if the save rolls back.
        db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_rights BEFORE UPDATE ON Staff_Permission "
                                 "BEGIN SELECT RAISE(ABORT, 'rights are locked'); END"));
        PermissionFrm& form = open(id);
        button(form, "AllBut")->click();
        button(form, "SaveBut")->click();
        // The row added for the new member went with the failed update.
        QCOMPARE(rowCount(id), 0);
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->messages.first().text, kDatabaseRefusedText);
        QCOMPARE(platform->get()->messages.first().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE(platform->get()->messages.first().icon, MsgIcon::Critical);
        QVERIFY(form.Check1[11]->isChecked());  // what was ticked stays on screen
        // A transaction left open would take in whatever is written next on this connection.
        QVERIFY(!db().inTransaction());
    }

    void failedLoadIsShown() {
        // Drops the connection before the form opens, so its first read fails. No member is added,
        // and the 7 is just an id to ask for.
        session().DbConnection.reset();
        PermissionFrm& form = open(7);
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->messages.first().icon, MsgIcon::Critical);
        QVERIFY(form.isVisible());
        // With nothing loaded, no right may appear as granted.
        for (QCheckBox* b : form.findChildren<QCheckBox*>()) QVERIFY(!b->isChecked());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestPermissionFrm)
#include "test_permissionfrm.moc"

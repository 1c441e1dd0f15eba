/*
 * Shows one staff member's rights as check boxes and writes them back to that member's row in
 * Staff_Permission. The constructor creates the boxes through addBox, which files them in boxes_
 * under their column names; loading, saving and select-all work through that hash. columns() sets
 * the order of the SELECT list and of the UPDATE assignments, and each column it returns needs a
 * box, since both loops use the looked-up pointer unchecked. The staff id comes from
 * session().PermissionStaffId, which has to be set before Form_Load and is put back to 0 by
 * Form_Unload.
 */
#include "mainwindow/PermissionFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVariant>

#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// These two captions are also the state of AllBut: AllBut_Click compares the button's text with
// kSelectAll to decide whether to tick or clear.
const QString kSelectAll = QStringLiteral("اختيار الكل");
const QString kClearAll = QStringLiteral("مسح الكل");

// A right counts as granted only when the value is a 64-bit integer or a double equal to 1. So 1
// and 1.0 give true, while NULL, 0, 2 and the text "1" give false.
bool holdsOne(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::LongLong: return v.toLongLong() == 1;
    case QMetaType::Double: return v.toDouble() == 1.0;
    default: return false;
    }
}

// Makes an SQL identifier by adding the outer quotes only; a quote inside the name is not doubled,
// so pass only names from the fixed rights list.
QString quoted(const QString& column) { return QStringLiteral("\"%1\"").arg(column); }

// Left edge and width are the same for all groups: 6690 - 240 leaves 120 twips free on either side
// of the form. The grid installed here is what gridOf later fetches.
QGroupBox* group(QWidget* parent, const QString& heading, int topTwips, int heightTwips) {
    auto* g = new QGroupBox(heading, parent);
    g->setGeometry(twips(120), twips(topTwips), twips(6690 - 240), twips(heightTwips));
    auto* grid = new QGridLayout(g);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    return g;
}

// The cast is unchecked, so g must come from group(), which gives it a QGridLayout.
QGridLayout* gridOf(QGroupBox* g) { return static_cast<QGridLayout*>(g->layout()); }

}  // namespace

QStringList PermissionFrm::columns() {
    QStringList list;
    // Every right column but Check25, which the editor neither shows nor writes.
    for (std::string_view name : kRightColumns) {
        // The length is passed along because a string_view need not end in a null character.
        const QString column = QLatin1String(name.data(), qsizetype(name.size()));
        if (column != QLatin1String("Check25")) list << column;
    }
    return list;
}

// Creates the box for one right and registers it; placing it is left to the caller. A second call
// with the same column would replace the first box in boxes_.
QCheckBox* PermissionFrm::addBox(QWidget* parent, const QString& column, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    QString name = column;
    // The twelve boxes of the indexed group Check1 stand for Check0 .. Check11.
    static const QRegularExpression indexed(QStringLiteral("^Check(\\d+)$"));
    // The pattern is anchored at both ends: "Check11" matches and gives index 11, while
    // "Check11_1" and "CheckMS" do not match and keep their column name as objectName.
    const auto match = indexed.match(column);
    if (match.hasMatch()) {
        const int index = match.captured(1).toInt();
        name = QStringLiteral("Check1(%1)").arg(index);
        // Check1 has twelve slots, so the number must lie in 0 to 11. A box for Check25 would
        // write past the array.
        Check1[index] = box;
    }
    box->setObjectName(name);
    // The key is the column, not the objectName: the box named "Check1(11)" is found under
    // "Check11".
    boxes_.insert(column, box);
    return box;
}

PermissionFrm::PermissionFrm() {
    setObjectName(QStringLiteral("PermissionFrm"));
    setWindowTitle(QStringLiteral("صلاحيات المستخدمين"));
    // A title bar with the caption only: no window menu, no close, minimize or maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(6690), twips(10140));

    auto* outer = new QFrame(this);
    outer->setObjectName(QStringLiteral("Frame1"));
    // rect() already has the final size here because setFixedSize ran first.
    outer->setGeometry(rect());

    // Builds the save, edit and delete boxes of a right, named by position: area "CheckRece" with
    // count 2 gives CheckRece_1 and CheckRece_2, without a delete box. count may be 3 at most, the
    // size of captions.
    auto companions = [this](QWidget* parent, const QString& area, int count) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(4, 0, 4, 0);
        const QString captions[3] = {QStringLiteral("حفظ"), QStringLiteral("تعديل"), QStringLiteral("حذف")};
        for (int i = 0; i < count; ++i)
            row->addWidget(addBox(frame, QStringLiteral("%1_%2").arg(area).arg(i + 1), captions[i]));
        row->addStretch();
        return frame;
    };
    // A right and its companion boxes on one row of its group.
    auto withCompanions = [&](QGroupBox* parent, int row, const QString& column, const QString& caption, int count) {
        QGridLayout* grid = gridOf(parent);
        // The right takes column 0 and its companions' frame column 1, so a further box on the
        // same row starts at column 2, as Check2 does.
        grid->addWidget(addBox(parent, column, caption), row, 0);
        grid->addWidget(companions(parent, column, count), row, 1);
    };

    // Tops and heights are chosen together so that 60 twips stay between groups: this one ends at
    // 120 + 2100 = 2220 and the next starts at 2280. Changing one height means moving every group
    // below it.
    QGroupBox* sales = group(outer, QStringLiteral("قائمة المبيعات"), 120, 2100);
    QGridLayout* g = gridOf(sales);
    withCompanions(sales, 0, QStringLiteral("Check11"), QStringLiteral("المبيــعات"), 3);
    withCompanions(sales, 1, QStringLiteral("CheckMS"), QStringLiteral("مرتجع المبيعات"), 3);
    g->addWidget(addBox(sales, QStringLiteral("Check10"), QStringLiteral("استعلام عن المبيعات")), 2, 0);
    g->addWidget(addBox(sales, QStringLiteral("CheckQ"), QStringLiteral("عروض الأسعار")), 2, 1);
    g->addWidget(addBox(sales, QStringLiteral("CheckSoldCo"), QStringLiteral("قائمة بالمنتجات المباعة")), 3, 0);
    g->addWidget(addBox(sales, QStringLiteral("CheckEhsa"), QStringLiteral("احصائية شهرية لحجم المبيعات")), 3, 1);

    QGroupBox* purchases = group(outer, QStringLiteral("قائمة المشتريات"), 2280, 1740);
    g = gridOf(purchases);
    withCompanions(purchases, 0, QStringLiteral("Check1"), QStringLiteral("المشتريات"), 3);
    withCompanions(purchases, 1, QStringLiteral("CheckMP"), QStringLiteral("مرتجع المشتريات"), 3);
    g->addWidget(addBox(purchases, QStringLiteral("Check0"), QStringLiteral("استعلام عن المشتريات")), 2, 0);
    g->addWidget(addBox(purchases, QStringLiteral("CheckMove"), QStringLiteral("حركة الأصناف")), 2, 1);

    QGroupBox* stock = group(outer, QStringLiteral("قائمة المخزون"), 4080, 1380);
    g = gridOf(stock);
    withCompanions(stock, 0, QStringLiteral("Check5"), QStringLiteral("المخزون"), 3);
    g->addWidget(addBox(stock, QStringLiteral("CheckExact"), QStringLiteral("جرد فعلي للمخزن")), 1, 0);
    g->addWidget(addBox(stock, QStringLiteral("CheckExpOl"), QStringLiteral("تقارير حد الطلب / أصناف انتهى مدة صلاحيتها")),
                 2, 0, 1, 2);

    // The lowest group has room for one row only.
    QGroupBox* repairs = group(outer, QStringLiteral("قائمة الصيانة"), 5520, 900);
    g = gridOf(repairs);
    withCompanions(repairs, 0, QStringLiteral("Check3"), QStringLiteral("بطاقات الصيانة"), 3);
    g->addWidget(addBox(repairs, QStringLiteral("Check2"), QStringLiteral("عرض بطاقات الصيانة")), 0, 2);

    QGroupBox* accounts = group(outer, QStringLiteral("قائمة الحسابات"), 6480, 1500);
    g = gridOf(accounts);
    g->addWidget(addBox(accounts, QStringLiteral("Check7"), QStringLiteral("الحسابات")), 0, 0);
    withCompanions(accounts, 1, QStringLiteral("CheckRece"), QStringLiteral("سند قبض"), 2);
    withCompanions(accounts, 2, QStringLiteral("CheckPay"), QStringLiteral("سند صرف"), 2);

    // The hidden box below takes no room: the group may reach down to the buttons.
    QGroupBox* settings = group(outer, QStringLiteral("قائمة الإعدادات"), 8040, 1320);
    g = gridOf(settings);
    g->addWidget(addBox(settings, QStringLiteral("Check8"), QStringLiteral("الإعدادات")), 0, 0);
    g->addWidget(addBox(settings, QStringLiteral("Check6"), QStringLiteral("المستخدمين")), 0, 1);
    g->addWidget(addBox(settings, QStringLiteral("Check9"), QStringLiteral("الموردين")), 0, 2);
    g->addWidget(addBox(settings, QStringLiteral("CheckCust"), QStringLiteral("العملاء")), 1, 0);
    g->addWidget(addBox(settings, QStringLiteral("CheckBank"), QStringLiteral("البنوك")), 1, 1);
    g->addWidget(addBox(settings, QStringLiteral("CheckMas"), QStringLiteral("المصروفات")), 1, 2);

    // Hidden, but still in boxes_ and in Check1[4], so AllBut_Click switches it along with the
    // visible boxes.
    QCheckBox* payments = addBox(outer, QStringLiteral("Check4"), QStringLiteral("المدفوعات"));
    payments->setGeometry(twips(120), twips(9120), twips(2000), twips(255));
    payments->hide();
    boxes_.value(QStringLiteral("Check3_3"))->hide();

    // Copies pointers from boxes_ into the named members, so it must run after the addBox calls; a
    // column without a box would leave its member null. Check1_1 is the companion box of that
    // column, not the array element Check1[1].
    auto bind = [this](const char* column, QCheckBox*& member) { member = boxes_.value(QLatin1String(column)); };
    bind("Check11_1", Check11_1), bind("Check11_2", Check11_2), bind("Check11_3", Check11_3);
    bind("CheckMS", CheckMS), bind("CheckMS_1", CheckMS_1), bind("CheckMS_2", CheckMS_2), bind("CheckMS_3", CheckMS_3);
    bind("CheckQ", CheckQ), bind("CheckSoldCo", CheckSoldCo), bind("CheckEhsa", CheckEhsa);
    bind("Check1_1", Check1_1), bind("Check1_2", Check1_2), bind("Check1_3", Check1_3);
    bind("CheckMP", CheckMP), bind("CheckMP_1", CheckMP_1), bind("CheckMP_2", CheckMP_2), bind("CheckMP_3", CheckMP_3);
    bind("CheckMove", CheckMove);
    bind("Check5_1", Check5_1), bind("Check5_2", Check5_2), bind("Check5_3", Check5_3);
    bind("CheckExact", CheckExact), bind("CheckExpOl", CheckExpOl);
    bind("Check3_1", Check3_1), bind("Check3_2", Check3_2), bind("Check3_3", Check3_3);
    bind("CheckRece", CheckRece), bind("CheckRece_1", CheckRece_1), bind("CheckRece_2", CheckRece_2);
    bind("CheckPay", CheckPay), bind("CheckPay_1", CheckPay_1), bind("CheckPay_2", CheckPay_2);
    bind("CheckCust", CheckCust), bind("CheckBank", CheckBank), bind("CheckMas", CheckMas);

    // The three buttons share one row and differ only in left edge: 240 + 1935 = 2175, and the
    // next starts at 2280, which leaves 105 twips between them.
    auto button = [outer](const char* name, const QString& caption, int left) {
        auto* b = new OwnerButton(outer);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        // Design positions are measured from the left edge.
        b->setGeometry(twips(left), twips(9480), twips(1935), twips(390));
        return b;
    };
    SaveBut = button("SaveBut", QStringLiteral("حفظ"), 4320);
    AllBut = button("AllBut", kSelectAll, 2280);
    CloseBut = button("CloseBut", QStringLiteral("خروج"), 240);
    connect(SaveBut, &OwnerButton::Click, this, &PermissionFrm::SaveBut_Click);
    connect(AllBut, &OwnerButton::Click, this, &PermissionFrm::AllBut_Click);
    connect(CloseBut, &OwnerButton::Click, this, &PermissionFrm::CloseBut_Click);
    // "خروج" is the way out, also for Esc.
    setExitButton(CloseBut);
}

QCheckBox* PermissionFrm::box(const QString& column) const { return boxes_.value(column); }

// Runs on opening and again after a successful save. The caption is reset first, so the next click
// on AllBut ticks everything whatever was loaded.
void PermissionFrm::Form_Load() {
    AllBut->setCaption(kSelectAll);
    const QStringList list = columns();
    QStringList selected;
    for (const QString& column : list) selected << quoted(column);
    try {
        // Column names come from the fixed list of rights; the staff id is bound.
        Query q = db().query(QStringLiteral("SELECT %1 FROM Staff_Permission WHERE Staff_id = ?").arg(selected.join(u',')));
        // Parameters are numbered from 1, while the result columns read below are numbered from 0.
        q.bind(1, session().PermissionStaffId);
        if (!q.next()) return;  // no row yet: the boxes keep their state
        for (int i = 0; i < list.size(); ++i) boxes_.value(list[i])->setChecked(holdsOne(q.value(i)));
    } catch (const DbError& e) {
        // The log gets the SQL text too; the user sees only the message.
        qWarning("rights editor load: %s (%s)", qPrintable(e.message()), qPrintable(e.sql()));
        showError(e.message());
    }
}

void PermissionFrm::Form_Unload() { session().PermissionStaffId = 0; }

// Changes the boxes on screen only; nothing reaches the database until SaveBut_Click.
void PermissionFrm::AllBut_Click() {
    const bool selectAll = AllBut->property("Caption").toString() == kSelectAll;
    for (QCheckBox* b : std::as_const(boxes_)) b->setChecked(selectAll);
    AllBut->setCaption(selectAll ? kClearAll : kSelectAll);
}

// Writes all columns of the editor at once, ticked as 1 and unticked as 0, whether or not the user
// changed them.
void PermissionFrm::SaveBut_Click() {
    const qint64 staffId = session().PermissionStaffId;
    const QStringList list = columns();
    QStringList assignments;
    std::vector<QVariant> values;
    for (const QString& column : list) {
        assignments << quoted(column) + QStringLiteral(" = ?");
        values.push_back(boxes_.value(column)->isChecked() ? 1 : 0);
    }
    // The id goes last because the placeholder of the WHERE clause follows those of the SET list.
    // With two columns the values are first box, second box, staff id.
    values.push_back(staffId);
    try {
        Database& database = db();
        // Groups the count, the insert and the update, so that a new row holding only its Staff_id
        // is not committed without its rights.
        Transaction tx(database);
        const QVariant rows =
            database.scalar(QStringLiteral("SELECT COUNT(*) FROM Staff_Permission WHERE Staff_id = ?"), {staffId});
        // An UPDATE on a missing row would change nothing and raise no error, so the row is
        // created first and filled by the statement below.
        if (rows.toLongLong() == 0)
            database.exec(QStringLiteral("INSERT INTO Staff_Permission (Staff_id) VALUES (?)"), {staffId});
        // Check25 and any other column keep what they hold.
        database.query(QStringLiteral("UPDATE Staff_Permission SET %1 WHERE Staff_id = ?").arg(assignments.join(u',')))
            .bindAll(values)
            .exec();
        tx.commit();
    } catch (const DbError& e) {
        qWarning("rights editor save: %s (%s)", qPrintable(e.message()), qPrintable(e.sql()));
        showError(e.message());
        // Leaves without reloading, so the user's ticks stay on screen for another try.
        return;
    }
    // Reading back shows what was really stored and resets the caption of AllBut.
    Form_Load();
}

// Goes through the form registry because closeEvent ignores ordinary close requests.
void PermissionFrm::CloseBut_Click() { forms().unload(this); }

void PermissionFrm::closeEvent(QCloseEvent* event) {
    // "خروج" is the only way out; the registry's unload closes it by code.
    event->ignore();
}

}  // namespace tirvex

// The staff window worked as a user works it: typing a member, saving, loading him from the list,
// deleting, opening his rights, searching the list, printing and exporting it; then looking at
// Staff, at the login, at what was shown and at the files written.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <QRadioButton>

#include <QTimer>

#include "StaffFixture.h"
#include "core/Login.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "mainwindow/PermissionFrm.h"
#include "reports/ListExport.h"
#include "staff/StaffFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Shown for a new member, and kEdited for a change to a loaded one, so the text also tells which
// of the two ways the save took.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kEdited = QStringLiteral("تم تعديل البيانات");
const QString kSalaryRefused = QStringLiteral("يجب أن يكون الراتب > 0");
}  // namespace

// Each test starts with a new database in which init() has named the administrator, id 1. open()
// shows the window as a given member, fill() types a new one or load() picks one from the list,
// and ui.press() works the buttons. Messages, file dialogs and previews go to the platform behind
// tp, which records them and gives the queued answers; the rows are then read from Staff and the
// passwords tried with CheckLogin().
class TestStaffForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, and replaced with it by each init().
    TestPlatform* tp = nullptr;
    StaffDriver<StaffFrm> ui;
    // Holds the exported and printed files. It lives as long as the test object, apart from
    // folder, which is replaced for each test.
    QTemporaryDir dir;

    // Counts the administrator too: a new database gives 1, and one saved member makes it 2.
    qint64 members() { return count(QStringLiteral("SELECT COUNT(*) FROM Staff")); }
    // Gives a null value when the member has no row, which the deletion test uses as its proof.
    // The id is bound, but the column name becomes part of the SQL and must be a literal.
    QVariant column(qint64 id, const char* name) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Staff WHERE id = ?").arg(QLatin1String(name)), {id});
    }
    void open(qint64 as = 1) {
        // Set before the window is shown, because what the window enables depends on who is using
        // it, such as AdminCheck.
        session().CurrentStaffId = as;
        ui.showAsWindow();
        tp->clear();
    }
    void fill(const QString& first, const QString& last, const QString& user, const QString& password,
              const QString& salary) {
        // Types in the boxes and leaves the salary option as it is; a test that cares about it
        // clicks Option1 or Option2 itself.
        ui.type("FirstNametxt", first);
        ui.type("LastNametxt", last);
        ui.type("UserNametxt", user);
        ui.type("Passwordtxt", password);
        ui.type("Salarytxt", salary);
    }
    // The list row of the member with this first name.
    int rowOf(const QString& first) { return int(ui.column("StaffFG", 0).indexOf(first)); }
    // Returns nothing, as the QVERIFY macros leave a function with a bare return. The row is
    // looked up each time because the list is sorted and its rows move when members come and go.
    void load(const QString& first) {
        const int r = rowOf(first);
        QVERIFY2(r >= 0, qPrintable(first));
        ui.clickRow("StaffFG", r);
        QVERIFY(ui.form->editMode());
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // Gives the administrator a first name that rowOf() can find and a last name with a known
        // place in the order.
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Admin', Last_Name = 'Root' WHERE id = 1"));
        // The shop's details; the printed report is checked for the company name.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void saveRefusals_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row spoils a single field of an otherwise complete member, so just one check can
        // refuse it and name its box.
        QTest::newRow("no first name") << "" << "Saleh" << "omar" << "pw" << "900" << "من فضلك ادخل الاسم الأول" << "FirstNametxt";
        QTest::newRow("no last name") << "Omar" << "" << "omar" << "pw" << "900" << "من فضلك ادخل اسم الأب و العائلة" << "LastNametxt";
        QTest::newRow("no user name") << "Omar" << "Saleh" << "" << "pw" << "900" << "من فضلك ادخل اسم المستخدم" << "UserNametxt";
        QTest::newRow("new without password") << "Omar" << "Saleh" << "omar" << "" << "900" << "من فضلك ادخل كلمة السر" << "Passwordtxt";
        QTest::newRow("salary 0") << "Omar" << "Saleh" << "omar" << "pw" << "0" << kSalaryRefused << "Salarytxt";
        QTest::newRow("salary 0.00") << "Omar" << "Saleh" << "omar" << "pw" << "0.00" << kSalaryRefused << "Salarytxt";
        // A point without digits reads as 0 and gets the same refusal as "0" and "0.00".
        QTest::newRow("lone point") << "Omar" << "Saleh" << "omar" << "pw" << "." << kSalaryRefused << "Salarytxt";
        QTest::newRow("empty salary") << "Omar" << "Saleh" << "omar" << "pw" << "" << kSalaryRefused << "Salarytxt";
        // The stored name is "ali": user names are compared without regard to case, and the
        // message repeats the name as typed.
        QTest::newRow("user name taken, other case") << "Omar" << "Saleh" << "ALI" << "pw" << "900"
                                                     << "عفواً اسم المستخدم ALI موجود مسبقا !!!" << "UserNametxt";
        QTest::newRow("beyond the currency range") << "Omar" << "Saleh" << "omar" << "pw" << "99999999999999999999"
                                                   << AmountOutOfRangeMessage() << "Salarytxt";
    }
    void saveRefusals() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, salary);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Added in each case, but it matters to the "ALI" row alone; before is taken after it and
        // is 2.
        addMember({QStringLiteral("Ali"), QStringLiteral("Hassan"), QStringLiteral("ali"), 500});
        const qint64 before = members();
        open();
        fill(first, last, user, password, salary);
        ui.press("SaveBut");
        // The whole list is compared, so a second message after the first refusal fails too.
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().title, kDefaultTitle);
        QCOMPARE(QApplication::focusWidget(), ui.w<QWidget>(qPrintable(focus)));
        QCOMPARE(members(), before);
        // A refusal keeps what was typed, so that the user corrects one box and not the whole
        // form.
        QCOMPARE(ui.text("FirstNametxt"), first);
    }

    // A control character pasted into the user name or the password, of a new member or at an edit,
    // is refused in Arabic with the box in focus and nothing stored; a name and a password as long
    // as the login's boxes take are stored, and he logs in with them.
    void controlCharactersRefused_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("said");  // empty: saved
        const QString name = QStringLiteral("UserNametxt");
        const QString password = QStringLiteral("Passwordtxt");
        QTest::newRow("a NUL in a new name") << false << name << QStringLiteral("om") + QChar(0) + QStringLiteral("ar") << kUserNameControlText;
        QTest::newRow("a tab in a new name") << false << name << QStringLiteral("om\tar") << kUserNameControlText;
        QTest::newRow("a line break in a new name") << false << name << QStringLiteral("omar\n") << kUserNameControlText;
        // The hex escape ends at "p", which is not a hex digit, so this is the escape character
        // followed by "pw".
        QTest::newRow("an escape in a new password") << false << password << QStringLiteral("\x1bpw") << kPasswordControlText;
        QTest::newRow("a NUL in a new password") << false << password << QStringLiteral("p") + QChar(0) + QStringLiteral("w") << kPasswordControlText;
        // The literal is split because "a" is a hex digit: written in one piece, the compiler
        // would read \x7fa as a single escape.
        QTest::newRow("a DEL in an edited name") << true << name << QStringLiteral("om\x7f" "ar") << kUserNameControlText;
        // 0x9b lies in 0x80 to 0x9f, the second block of control characters, which a check for
        // codes below 0x20 would let through.
        QTest::newRow("a C1 control in an edited password") << true << password << QStringLiteral("pw") + QChar(0x9b) << kPasswordControlText;
        // A new QLineEdit gives its default limit of 32767 characters. The Arabic letter takes two
        // bytes in UTF-8, so the name is about twice that in bytes.
        QTest::newRow("a long name") << false << name << QString(QLineEdit().maxLength(), u'ع') << QString();
        QTest::newRow("a long password") << true << password << QString(QLineEdit().maxLength(), u'x') << QString();
    }
    void controlCharactersRefused() {
        QFETCH(bool, edit);
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, said);
        if (edit) addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QStringLiteral("omar"), 900});
        open();
        if (edit) {
            load(QStringLiteral("Omar"));
        } else {
            fill(QStringLiteral("Omar"), QStringLiteral("Saleh"), QStringLiteral("omar"), QStringLiteral("pw"), QStringLiteral("900"));
        }
        const qint64 before = members();
        // Null in the cases with a new member, where no "omar" exists yet; it must then still be
        // null after the refusal. At an edit it is the hash that has to stay.
        const QVariant hashBefore = db().scalar(QStringLiteral("SELECT Pwd FROM Staff WHERE UserName = 'omar'"));
        auto* b = ui.w<QLineEdit>(qPrintable(box));
        QGuiApplication::clipboard()->setText(pasted);
        b->setFocus();
        // Selected first, so that the paste replaces the text already in the box instead of
        // joining it.
        b->selectAll();
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        // Makes sure that the box kept the control character. If it dropped or changed it, the
        // save would get a harmless text and the refusal would not be tested.
        QCOMPARE(b->text(), pasted);
        tp->clear();
        ui.press("SaveBut");
        if (!said.isEmpty()) {
            QCOMPARE(tp->texts(), QStringList{said});
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QCOMPARE(QApplication::focusWidget(), b);
            QCOMPARE(members(), before);
            QCOMPARE(db().scalar(QStringLiteral("SELECT Pwd FROM Staff WHERE UserName = 'omar'")), hashBefore);
            // Finds a row stored under the pasted name, which the two checks above could miss at
            // an edit: the count would stay the same. id > 1 leaves out the administrator.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Staff WHERE UserName <> 'omar' AND id > 1")), 0);
            return;
        }
        QCOMPARE(tp->texts(), QStringList{edit ? kEdited : kSaved});
        // Just one of the two boxes was pasted into; the other still holds "omar" or "pw", from
        // fill() or from addMember().
        const QString user = box == "UserNametxt" ? pasted : QStringLiteral("omar");
        const QString pass = box == "Passwordtxt" ? pasted : QStringLiteral("pw");
        QVERIFY(CheckLogin(user, pass));
    }

    void salaryTermsAndLogin_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("fix");
        QTest::addColumn<double>("percent");
        // The same box serves both terms. The chosen option decides whether the number goes to
        // SalaryPercent or FixSalary, and the other column must be 0.
        QTest::newRow("percentage") << "Option1" << "2.5" << 0.0 << 2.5;
        QTest::newRow("fixed") << "Option2" << "900" << 900.0 << 0.0;
        // Reading stops at the second point, so "1.2.3" gives 1.2 and is not refused.
        QTest::newRow("1.2.3 reads 1.2") << "Option2" << "1.2.3" << 1.2 << 0.0;
        QTest::newRow("arabic digits") << "Option2" << QStringLiteral("١٢٠٠") << 1200.0 << 0.0;
        // Characters other than digits and the point are dropped and the rest closes up: "-7a5x0"
        // becomes 750, not -7.
        QTest::newRow("letters and minus dropped") << "Option2" << "-7a5x0" << 750.0 << 0.0;
    }
    void salaryTermsAndLogin() {
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(double, fix);
        QFETCH(double, percent);
        open();
        // The apostrophe and the percent sign would show a name pasted into SQL text or taken as a
        // search pattern.
        fill(QStringLiteral("O'Neil %"), QStringLiteral("Saleh"), QStringLiteral("Omar"), QStringLiteral("pa55"), typed);
        QTest::mouseClick(ui.w<QRadioButton>(qPrintable(option)), Qt::LeftButton);
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        const qint64 id = db().scalar(QStringLiteral("SELECT id FROM Staff WHERE First_Name = ?"), {QStringLiteral("O'Neil %")}).toLongLong();
        // A missing row reads as 0 and id 1 is the administrator, so this proves that a new row
        // was written.
        QVERIFY(id > 1);
        QCOMPARE(column(id, "FixSalary").toDouble(), fix);
        QCOMPARE(column(id, "SalaryPercent").toDouble(), percent);
        QCOMPARE(column(id, "UserName").toString(), QStringLiteral("Omar"));
        // The prefix of an encoded Argon2id hash: the column holds no readable password.
        QVERIFY(column(id, "Pwd").toString().startsWith(QStringLiteral("$argon2id$")));
        QCOMPARE(column(id, "Active").toInt(), 1);
        // A new member starts without any rights rows; they come later, from the rights editor.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Staff_Permission WHERE Staff_id = ?"), {id}), 0);
        // The area is empty again and the list shows him.
        QVERIFY(!ui.form->editMode());
        QCOMPARE(ui.text("FirstNametxt"), QString());
        // Stored as "Omar" and found as "omar": the name keeps its case in the table, but the
        // login ignores it.
        QVERIFY(CheckLogin(QStringLiteral("omar"), QStringLiteral("pa55")));
        // An edit with the password box empty keeps the hash: he still logs in.
        load(QStringLiteral("O'Neil %"));
        // Loading leaves the box empty, and the save takes an empty box as no change. That is why
        // a new member is refused without a password and an edited one is not.
        QCOMPARE(ui.text("Passwordtxt"), QString());
        QCOMPARE(ui.w<QRadioButton>(qPrintable(option))->isChecked(), true);
        ui.type("Citytxt", QStringLiteral("Jeddah"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);
        // The administrator and this member: the edit changed his row and did not add a second
        // one.
        QCOMPARE(members(), 2);
        QCOMPARE(column(id, "City").toString(), QStringLiteral("Jeddah"));
        QVERIFY(CheckLogin(QStringLiteral("OMAR"), QStringLiteral("pa55")));
        // Keeping his own user name passes; a typed password replaces the old one.
        load(QStringLiteral("O'Neil %"));
        ui.type("Passwordtxt", QStringLiteral("new"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);
        // Both checks are needed: the old password must fail and the new one must work, or a save
        // that changed nothing could pass.
        QVERIFY(!CheckLogin(QStringLiteral("omar"), QStringLiteral("pa55")));
        QVERIFY(CheckLogin(QStringLiteral("omar"), QStringLiteral("new")));
    }

    void rightsOfAdministratorAndCashier() {
        const qint64 cashier = addStaff(QStringLiteral("cashier"), QStringLiteral("pw"));
        // A first name to find him by in the list, and a salary above 0.
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Cashier', Last_Name = 'One', FixSalary = 700 WHERE id = ?"), {cashier});
        const qint64 other = addMember({QStringLiteral("Badr"), QStringLiteral("Kamal"), QStringLiteral("badr"), 800});
        // Gives Badr rights rows, so that the later count of 0 shows they were deleted and not
        // that there were none.
        setRights(other, grantOnly({QStringLiteral("Check6")}));

        // The cashier: no administrator flag, his own user boxes only, no rights editor.
        open(cashier);
        QVERIFY(!ui.w<QCheckBox>("AdminCheck")->isEnabled());
        load(QStringLiteral("Badr"));
        QVERIFY(!ui.w<QLineEdit>("UserNametxt")->isEnabled());
        QVERIFY(!ui.w<QLineEdit>("Passwordtxt")->isEnabled());
        ui.press("PermissionBut");
        QCOMPARE(tp->texts(), QStringList{kRefusedAdminText});
        load(QStringLiteral("Cashier"));
        QVERIFY(ui.w<QLineEdit>("UserNametxt")->isEnabled());
        QVERIFY(ui.w<QLineEdit>("Passwordtxt")->isEnabled());
        // Closed before the next open(), which shows the window again for another user.
        ui.close();

        // The administrator: the flag, every member's boxes, the rights editor of the loaded member.
        open(1);
        QVERIFY(ui.w<QCheckBox>("AdminCheck")->isEnabled());
        load(QStringLiteral("Badr"));
        QVERIFY(ui.w<QLineEdit>("UserNametxt")->isEnabled());
        // The editor shows modal; its own exit button closes it.
        qint64 shownFor = -1;
        QTest::mouseMove(ui.w<OwnerButton>("PermissionBut"));
        // Queued before the click, because the click does not return while the modal editor is
        // open. The timer then fires inside the editor's own event loop, where it can look at it
        // and close it.
        QTimer::singleShot(0, [&] {
            PermissionFrm* editor = forms().loaded<PermissionFrm>();
            QVERIFY(editor && editor->isModal());
            // Has to be read while the editor is open; afterwards it is back at 0, as checked
            // below.
            shownFor = session().PermissionStaffId;
            QTest::mouseClick(editor->findChild<OwnerButton*>(QStringLiteral("CloseBut")), Qt::LeftButton);
        });
        QTest::mouseClick(ui.w<OwnerButton>("PermissionBut"), Qt::LeftButton);
        // Still -1 if the timer found no editor.
        QCOMPARE(shownFor, other);
        QCOMPARE(session().PermissionStaffId, 0);

        // Id 1: the question first, then the refusal; nothing deleted.
        load(QStringLiteral("Admin"));
        tp->clear();
        // Yes on purpose: the question alone would stop the deletion with No, and the refusal for
        // id 1 would not be reached.
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts(), (QStringList{QStringLiteral("من فضلك أكد أمر الحذف ؟"),
                                           QStringLiteral("You can not do delete operation, this is the administrator")}));
        QCOMPARE(column(1, "id").toInt(), 1);
        QVERIFY(ui.form->editMode());
        // Another member: his row and his rights rows go, nothing else.
        load(QStringLiteral("Badr"));
        // First No, which must leave the row, then Yes. The window keeps Badr loaded in between,
        // so he is not loaded again.
        tp->answers = {MsgAnswer::No};
        ui.press("DeleteBut");
        QCOMPARE(column(other, "id").toLongLong(), other);
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts().last(), QStringLiteral("تم حذف البيانات"));
        QVERIFY(column(other, "id").isNull());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Staff_Permission WHERE Staff_id = ?"), {other}), 0);
        // The administrator and the cashier remain.
        QCOMPARE(members(), 2);
        QVERIFY(!ui.form->editMode());
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());
    }

    void cashierKeepsTheAdministratorFlag() {
        const qint64 cashier = addStaff(QStringLiteral("cashier"), QStringLiteral("pw"));
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Cashier', Last_Name = 'One', FixSalary = 700 WHERE id = ?"), {cashier});
        open(cashier);
        load(QStringLiteral("Admin"));
        // The box is disabled for a cashier but has to show the stored flag: a save that took a
        // disabled box as unticked would make the administrator an ordinary member.
        QVERIFY(ui.w<QCheckBox>("AdminCheck")->isChecked());
        // A salary above 0, since a save without one is refused before it reaches the flag.
        ui.type("Salarytxt", QStringLiteral("100"));
        ui.press("SaveBut");
        QCOMPARE(column(1, "Admin").toInt(), 1);
        // The password box was left empty, so the administrator's hash must have stayed as well.
        QVERIFY(CheckLogin(kAdminUser, kAdminPassword));
    }

    void search_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("listed");
        // The members are Admin Root, Zaid Amer, Ali O'Hara and Mona Badr, of whom Mona is
        // inactive. This row leaves each control at its starting value and is the one case in
        // which nothing changes.
        QTest::newRow("active by first name") << 0 << "" << true << 0 << QStringList{"Admin", "Ali", "Zaid"};
        QTest::newRow("inactive too") << 0 << "" << false << 0 << QStringList{"Admin", "Ali", "Mona", "Zaid"};
        // Mona's last name is stored with two leading blanks, and a blank sorts before the
        // letters: "  Badr", "Amer", "O'Hara", "Root".
        QTest::newRow("by last name") << 0 << "" << false << 1 << QStringList{"Mona", "Zaid", "Ali", "Admin"};
        // Matched from the start of the field: "0555" begins with 05. Zaid's "6605" just ends with
        // it, and Mona's "0501" is left out as inactive.
        QTest::newRow("two digits of the phone") << 3 << "05" << true << 0 << QStringList{"Ali"};
        QTest::newRow("lower case finds upper case") << 0 << "zA" << true << 0 << QStringList{"Zaid"};
        // The blanks are searched for as typed. Trimmed, they would be an empty search and list
        // everybody.
        QTest::newRow("blanks only") << 1 << "  " << false << 0 << QStringList{"Mona"};
        QTest::newRow("hidden address") << 5 << "Ring" << true << 0 << QStringList{"Zaid"};
        // The percent sign works as in SQL's LIKE: K, any run, then d fits "King Fahd". "Ring
        // Road" ends in d but does not begin with K.
        QTest::newRow("percent matches a run") << 5 << "K%d" << true << 0 << QStringList{"Ali"};
        QTest::newRow("apostrophe as typed") << 1 << "O'" << true << 0 << QStringList{"Ali"};
        // A search without a result leaves one blank row in the table, so the column reads as one
        // empty string and not as an empty list.
        QTest::newRow("nobody") << 0 << "Q" << true << 0 << QStringList{""};
    }
    void search() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, activeOnly);
        QFETCH(int, sort);
        QFETCH(QStringList, listed);
        addMember({QStringLiteral("Zaid"), QStringLiteral("Amer"), QStringLiteral("zaid"), 500, 0, 1, QStringLiteral("6605"), QStringLiteral("Ring Road")});
        addMember({QStringLiteral("Ali"), QStringLiteral("O'Hara"), QStringLiteral("ali"), 500, 0, 1, QStringLiteral("0555"), QStringLiteral("King Fahd")});
        addMember({QStringLiteral("Mona"), QStringLiteral("  Badr"), QStringLiteral("mona"), 500, 0, 0, QStringLiteral("0501")});
        open();
        // A member loaded first: every change of the search controls empties the area.
        load(QStringLiteral("Ali"));
        ui.choose("SearchFieldtxt", field);
        ui.choose("Sortbytxt", sort);
        // Clicked only if the box differs from the case, since a click turns it over.
        if (ui.w<QCheckBox>("Activeonlycheck")->isChecked() != activeOnly)
            QTest::mouseClick(ui.w<QCheckBox>("Activeonlycheck"), Qt::LeftButton);
        ui.w<QLineEdit>("NameSearchtxt")->setFocus();
        QTest::keyClicks(ui.w<QLineEdit>("NameSearchtxt"), text);
        QCOMPARE(ui.column("StaffFG", 0), listed);
        // The blank row of an empty result must not be clickable, so the whole table is disabled.
        QCOMPARE(ui.w<QTableWidget>("StaffFG")->isEnabled(), !listed.first().isEmpty());
        // False just for the first search row, where Ali has to stay loaded; in each other row at
        // least one control moved and the area must be empty.
        const bool changed = field != 0 || sort != 0 || !activeOnly || !text.isEmpty();
        QCOMPARE(ui.form->editMode(), !changed);
        QCOMPARE(ui.text("FirstNametxt"), changed ? QString() : QStringLiteral("Ali"));
        QCOMPARE(ui.w<OwnerButton>("DeleteBut")->isEnabled(), !changed);
        if (changed) QCOMPARE(ui.text("Salarytxt"), QStringLiteral("0"));
        // Banding from the first data row.
        if (listed.size() > 1) {
            // Needs two rows to compare: row 0 is white and row 1 tinted.
            auto* g = ui.w<QTableWidget>("StaffFG");
            QCOMPARE(g->item(0, 5)->background().color(), QColor(255, 255, 255));
            QCOMPARE(g->item(1, 5)->background().color(), QColor(255, 238, 192));
        }
    }

    void printAndExports() {
        // The name holds "&" and "<", which have to be escaped in the XML and come back unchanged
        // when it is read.
        addMember({QStringLiteral("Sami & <Co>"), QStringLiteral("Farouk"), QStringLiteral("sami"), 500, 0, 1, QStringLiteral("0777")});
        open();
        // The preview is written to this file, so that its text can be searched.
        tp->previewPdf = dir.filePath(QStringLiteral("staff.pdf"));
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 1);
        const QString pdf = pdfText(tp->previewPdf);
        for (const QString& s : {QStringLiteral("تقرير عن العاملين"), QStringLiteral("Tirvana Shop"), QStringLiteral("Sami &"),
                                 QStringLiteral("Farouk"), QStringLiteral("0777"), QStringLiteral("admin")})
            QVERIFY2(pdf.contains(s), qPrintable(s + QStringLiteral(" in ") + pdf));

        // The panel, then the XML file: well formed with "&" and "<", no password anywhere.
        auto* frame = ui.w<QWidget>("ExportFrm");
        QVERIFY(frame->isHidden());
        ui.press("ownerButton3");
        QVERIFY(!frame->isHidden());
        const QString xml = dir.filePath(QStringLiteral("Employees.xml"));
        // The answer for the next file dialog. Where no path is queued, as in the second export
        // below, the dialog counts as cancelled.
        tp->chosenPaths = {xml};
        ui.press("ownerButton4");
        QVERIFY(frame->isHidden());
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Employees.xml"));
        // Uses the xmllint tool as a second opinion on the file, beside Qt's own reader below.
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        QStringList names, users;
        QXmlStreamReader reader(readFile(xml));
        // The loop also ends at a parse error, so hasError() is asked afterwards; without it a
        // file broken halfway would look like a short list.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"First_Name") names << reader.readElementText().trimmed();
            if (reader.isStartElement() && reader.name() == u"User_Name") users << reader.readElementText().trimmed();
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(names, (QStringList{QStringLiteral("Admin"), QStringLiteral("Sami & <Co>")}));
        QCOMPARE(users, (QStringList{kAdminUser, QStringLiteral("sami")}));
        // The text "argon2" begins each stored hash, so finding it would mean that the Pwd column
        // was exported.
        QVERIFY(!readFile(xml).contains("argon2"));
        // A cancelled dialog writes nothing; a file that cannot be written is reported.
        QFile::remove(xml);
        // The file of the first export was removed just before; if it exists afterwards, the
        // cancelled export wrote it.
        ui.press("ownerButton3");
        ui.press("ownerButton4");
        QVERIFY(!QFile::exists(xml));
        tp->clear();
        // The folder does not exist, so the file cannot be created, and the single critical
        // message has to come from that.
        tp->chosenPaths = {dir.filePath(QStringLiteral("missing/folder/Employees.html"))};
        ui.press("ownerButton3");
        ui.press("ownerButton6");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // With no list the print and the panel do nothing.
        ui.w<QLineEdit>("NameSearchtxt")->setFocus();
        QTest::keyClicks(ui.w<QLineEdit>("NameSearchtxt"), QStringLiteral("nobody"));
        // Also sets the count of previews back: it was 1 from the print above and must be 0 after
        // the next press.
        tp->clear();
        ui.press("ownerButton1");
        ui.press("ownerButton3");
        QCOMPARE(tp->previews, 0);
        QVERIFY(frame->isHidden());
        QVERIFY(tp->messages.isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file follows because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStaffForm)
#include "test_staff_form.moc"

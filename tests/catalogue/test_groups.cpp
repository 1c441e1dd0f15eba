// The product groups window as the staff use it: add, rename, delete, the hidden group, the
// groups' web exchange with the loopback service, the product form's group button and the tree.
#include <QGroupBox>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "FailingDisks.h"
#include "SideFormsFixture.h"
#include "TinyHttpServer.h"
#include "Tools.h"
#include "catalogue/GroupFrm.h"
#include "catalogue/SideOpeners.h"
#include "catalogue/TreeFrm.h"
#include "core/ProgramFolder.h"
#include "core/WebExchange.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/Shortcuts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Reads the table itself in id order, hidden group included. The window's list differs on both
// points: it leaves the hidden group out and sorts by name, so the two are not interchangeable in
// a check.
QStringList groupNames() {
    QStringList names;
    Query q = db().query(QStringLiteral("SELECT Groupt FROM Products_Group ORDER BY id"));
    while (q.next()) names << q.toText(0);
    return names;
}

// Makes a groups file from pairs of id and name. An invalid id leaves the id element out of the
// record, whereas an invalid name still gives an empty Groupt element, so the two kinds of gap can
// be tested apart.
QByteArray groupsFile(const QList<QPair<QVariant, QVariant>>& rows) {
    QList<ExchangeRecord> records;
    for (const auto& [id, name] : rows) {
        ExchangeRecord r;
        if (id.isValid()) r.append({QStringLiteral("id"), id});
        // A group without a name still carries its element, as our writer always puts it.
        r.append({QStringLiteral("Groupt"), name.isValid() ? name : QVariant(QString())});
        records << r;
    }
    return buildExchangeFile(ExchangeKind::Groups, records);
}

}  // namespace

// Drives the real window through FormDriver and checks the messages, the grids and the table. The
// folder and the platform are renewed for each test, while the server and the temporary directory
// live as long as the class. A test that downloads therefore sets its own response first.
class TestGroups : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Held by pointer, like the folder, so that init can build a new one and cleanup can end it
    // between tests.
    std::unique_ptr<ScopedTestPlatform> platform;
    FormDriver ui;
    TinyHttpServer server;
    QTemporaryDir dir;

    GroupFrm* openGroups() { return ui.open<GroupFrm>(); }
    // The panel that lists downloaded groups. It is looked up by object name on each call, so a
    // form has to be open, and no pointer is kept from one test to the next.
    QGroupBox* panel() { return ui.w<QGroupBox>(QStringLiteral("Frame7")); }
    // The first star opens the unique_ptr and the second the scoped wrapper, giving the platform
    // that records the messages and dialogs shown.
    TestPlatform& shown() { return **platform; }

private slots:
    // Runs before each test and each data row. The session's key becomes part of the proposed file
    // name and of the address requested, which is why the tests expect shop_groups.xml.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        session().CurrentStaffId = 1;
        session().WebExchangeKey = QStringLiteral("shop");
        // The temporary QSettings writes the address out as it is destroyed at the end of this
        // statement, so it is stored before a test opens a form.
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
    }
    void cleanup() {
        // The forms go first, while the platform and the database they may still use exist. The
        // two are then released in the reverse order of init.
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void freshInstallShowsAnEmptyDisabledList() {
        QCOMPARE(groupNames(), QStringList{QStringLiteral("Other")});
        openGroups();
        // An empty list still has one row, so a row count of 1 does not mean that a group is
        // listed. The disabled grid is what tells the two cases apart.
        QCOMPARE(ui.grid()->rowCount(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("المجموعة"));
        QVERIFY(!ui.w<OwnerButton>(QStringLiteral("DeleteBut"))->isEnabled());
        QVERIFY(panel()->isHidden());
    }

    void addRenameAndDelete() {
        const qint64 used = addGroup(QStringLiteral("شاشات"));
        const qint64 product = addItem({QStringLiteral("LCD 24"), used});
        addGroup(QStringLiteral("other"));  // the hidden group in another letter case stays hidden
        openGroups();
        // The table now holds three groups, and the list shows one. Both spellings of the hidden
        // name are left out.
        QCOMPARE(ui.column(0), QStringList{QStringLiteral("شاشات")});

        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("من فضلك أدخل اسم المجموعة"));
        QCOMPARE(shown().last().title, QStringLiteral("Halverna - HLVN"));
        QCOMPARE(shown().last().icon, MsgIcon::Critical);

        // Saved once, quotes and all; the second save of the name still in the box stores no namesake.
        ui.type(QStringLiteral("Nametxt"), QStringLiteral("Cable's"));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("Ths data has been saved"));
        QCOMPARE(ui.box(QStringLiteral("Nametxt"))->text(), QStringLiteral("Cable's"));
        // An added name stays in the box, so pressing save twice is an easy slip. The second press
        // must be refused as a duplicate, and the count below must stay at 1.
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("عفواً المجموعة Cable's موجودة مسبقا !!!"));
        QCOMPARE(shown().last().title, QStringLiteral("Halverna - HLVN"));
        QCOMPARE(shown().last().icon, MsgIcon::Critical);
        QCOMPARE(count("SELECT count(*) FROM Products_Group WHERE Groupt = ?", {QStringLiteral("Cable's")}), 1);
        QCOMPARE(ui.column(0), (QStringList{"Cable's", QStringLiteral("شاشات")}));
        // Another letter case is the same name, as the column compares; the hidden group's too.
        for (const QString& taken : {QStringLiteral("CABLE'S"), QStringLiteral("OTHER")}) {
            ui.type(QStringLiteral("Nametxt"), taken);
            ui.press(QStringLiteral("SaveBut"));
            QCOMPARE(shown().last().text, QStringLiteral("عفواً المجموعة ") + taken + QStringLiteral(" موجودة مسبقا !!!"));
        }
        // The four are the two spellings of the hidden group, the Arabic one and Cable's. Neither
        // of the refused spellings was stored.
        QCOMPARE(count("SELECT count(*) FROM Products_Group"), 4);

        // A rename onto another group's name is refused the same way; onto its own, or a new one, it is done.
        ui.clickRow(2);
        // Rows are counted from one and the list is sorted by name, so row 2 is the Arabic group
        // behind Cable's. Clicking a row fills the name box and turns the next save into a rename.
        QCOMPARE(ui.box(QStringLiteral("Nametxt"))->text(), QStringLiteral("شاشات"));
        QVERIFY(ui.w<OwnerButton>(QStringLiteral("DeleteBut"))->isEnabled());
        ui.type(QStringLiteral("Nametxt"), QStringLiteral("Cable's"));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("عفواً المجموعة Cable's موجودة مسبقا !!!"));
        QCOMPARE(db().scalar("SELECT Groupt FROM Products_Group WHERE id = ?", {used}).toString(), QStringLiteral("شاشات"));
        // A refused rename leaves the typed name and the chosen row as they were, so the next
        // save, with another name, still renames the same group.
        QCOMPARE(ui.box(QStringLiteral("Nametxt"))->text(), QStringLiteral("Cable's"));
        ui.type(QStringLiteral("Nametxt"), QStringLiteral("Screens"));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("Ths data has been updated"));
        QCOMPARE(db().scalar("SELECT Groupt FROM Products_Group WHERE id = ?", {used}).toString(), QStringLiteral("Screens"));
        // Unlike an added name, a finished rename empties the box and drops the choice of row. The
        // row has to be clicked again before the next rename, or the save would add a new group.
        QCOMPARE(ui.box(QStringLiteral("Nametxt"))->text(), QString());
        QVERIFY(!ui.w<OwnerButton>(QStringLiteral("DeleteBut"))->isEnabled());
        ui.clickRow(2);
        ui.type(QStringLiteral("Nametxt"), QStringLiteral("SCREENS"));
        // The new name equals the old one but for its case. The search for a namesake must leave
        // out the group being renamed, or a change of case could never be saved.
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("Ths data has been updated"));
        QCOMPARE(db().scalar("SELECT Groupt FROM Products_Group WHERE id = ?", {used}).toString(), QStringLiteral("SCREENS"));

        // Delete the used group at once: its product keeps the old id.
        const qsizetype messages = shown().messages.size();
        auto* form = forms().loaded<GroupFrm>();
        ui.clickRow(1);
        // Read before the press, because the deletion refills the list and the ids behind its rows
        // change with it.
        const qint64 doomed = form->rowIds()[1];
        ui.press(QStringLiteral("DeleteBut"));
        // An unchanged message count shows that the deletion neither asks first nor reports
        // afterwards.
        QCOMPARE(shown().messages.size(), messages);
        QCOMPARE(count("SELECT count(*) FROM Products_Group WHERE id = ?", {doomed}), 0);
        // Four groups less one leaves three. Two of those bear the hidden name, so the list shows
        // a single row.
        QCOMPARE(count("SELECT count(*) FROM Products_Group"), 3);
        QCOMPARE(count("SELECT Group_id FROM Products WHERE id = ?", {product}), used);
        QCOMPARE(ui.grid()->rowCount(), 1);
    }

    void exportMatchesTheGoldenFile() {
        const qint64 accessories = addGroup(QStringLiteral("ملحقات"));
        addGroup(QStringLiteral("Cables"));
        addGroup(QStringLiteral("شاشات"));
        // The ids are written into the exported file, so the comparison with the golden file holds
        // only if numbering starts as expected: the hidden group has 1 and the first added group
        // gets 2.
        QCOMPARE(accessories, 2);
        openGroups();
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        shown().chosenPaths = {path};
        ui.press(QStringLiteral("xmlbut"));
        QCOMPARE(shown().dialogs.last().proposedName, QStringLiteral("shop_groups.xml"));
        QCOMPARE(shown().dialogs.last().title, QStringLiteral("Save XML File"));
        const QByteArray written = readFile(path);
        QCOMPARE(written, golden(QStringLiteral("catalogue"), QStringLiteral("shop_groups.xml")));
        // Runs the external xmllint, which has to be installed where the tests run. With --noout
        // it prints no document and just reports whether the file is well-formed.
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        // The file the exchange page uploads comes back down with its Arabic names unchanged.
        server.response = TinyHttpServer::http(200, written);
        ui.press(QStringLiteral("ownerButton34"));
        QCOMPARE(ui.column(2, QStringLiteral("Grid_Pesquisa")), (QStringList{"Cables", QStringLiteral("شاشات"), QStringLiteral("ملحقات")}));
        // The panel sorts by name, not by id. The groups were added as 2, 3 and 4, and sorted they
        // read 3, 4, 2. The hidden group is missing because the export leaves it out.
        QCOMPARE(ui.column(1, QStringLiteral("Grid_Pesquisa")), (QStringList{"3", "4", "2"}));
        // A cancelled dialog writes nothing.
        QFile::remove(path);
        // The single chosen path was used by the first export, so this dialog comes back without
        // one. The file is removed beforehand, so that finding none proves that nothing was
        // written.
        ui.press(QStringLiteral("xmlbut"));
        QVERIFY(!QFile::exists(path));
    }

    // A folder the program may not write in is told in our words, with the folder set apart as
    // typed; Qt's own text goes to the log.
    void exportIntoAReadOnlyFolderIsToldInArabic() {
        addGroup(QStringLiteral("ملحقات"));
        openGroups();
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // A process that may override file permissions, such as one run by root, would write into
        // the folder whatever its mode. The test therefore goes on only if asAUser reports ok.
        const NoWriteOverride asAUser;
        QVERIFY(asAUser.ok());
        // Read and execute without write: the owner can enter and list the folder but cannot
        // create a file in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        shown().chosenPaths = {folder + QStringLiteral("/out.xml")};
        // Has to be set before the press that causes the warning. Qt Test also fails the test if
        // the message does not come, so this line checks that the log is written.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written")));
        ui.press(QStringLiteral("xmlbut"));
        // Restored before the checks, because a failing check leaves the function at once and the
        // folder would stay locked inside the directory shared by the tests.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(shown().messages.size(), 1);
        const QString text = shown().last().text;
        QCOMPARE(shown().last().title, QStringLiteral("Quellora - Dravik"));
        QCOMPARE(shown().last().icon, MsgIcon::Critical);
        QVERIFY2(text.contains(QStringLiteral("صلاحية الكتابة")), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2068) + folder + QChar(0x2069)), qPrintable(text));
        QVERIFY2(isOurWords(text, {folder}), qPrintable(text));
        // Hidden files are listed too, so that a temporary file left behind by a failed save would
        // be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void exportWithNoGroupDoesNothing() {
        openGroups();
        ui.press(QStringLiteral("xmlbut"));
        // The hidden group is the only one here and is not exported, so the press ends before a
        // file dialog is opened.
        QVERIFY(shown().dialogs.isEmpty());
    }

    void downloadAnswers_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("messages");
        // The three records cover a full one, one without a name and one without an id. Both gaps
        // are shown as empty cells and do not spoil the listing.
        const QByteArray good = groupsFile({{7, QStringLiteral("طابعات")}, {8, QVariant()}, {QVariant(), "Mice"}});
        QTest::newRow("a groups file") << TinyHttpServer::http(200, good) << true << 0;
        QTest::newRow("false") << TinyHttpServer::http(200, "false") << false << 0;
        // The body is a valid groups file, so it is the status code that must stop it from being
        // listed.
        QTest::newRow("not found") << TinyHttpServer::http(404, good) << false << 0;
        QTest::newRow("HTTP Error text") << TinyHttpServer::http(200, "<b>HTTP Error 500</b>") << false << 0;
        QTest::newRow("not well-formed") << TinyHttpServer::http(200, "<Store_Data><Component>") << false << 2;
        QTest::newRow("a document type") << TinyHttpServer::http(200, "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><Store_Data/>")
                                         << false << 2;
        // Values travel as hexadecimal text, and zz is not that. It is the one case with a single
        // message, which names the record and the column, whereas a broken document gives two
        // messages.
        QTest::newRow("no hex") << TinyHttpServer::http(200, "<Store_Data><Component><id>zz</id><Groupt>0</Groupt></Component></Store_Data>")
                                << false << 1;
        QTest::newRow("no group name") << TinyHttpServer::http(200, "<Store_Data><Component><id>41</id></Component></Store_Data>")
                                       << false << 2;
    }
    void downloadAnswers() {
        QFETCH(QByteArray, response);
        QFETCH(bool, listed);
        QFETCH(int, messages);
        server.response = response;
        // The server is shared by the data rows. Without clearing, the request of an earlier row
        // would satisfy the check below even if this press had sent nothing.
        server.lastRequest.clear();
        openGroups();
        ui.press(QStringLiteral("ownerButton34"));
        // The space at the end closes the path in the HTTP request line, so a longer path or an
        // added query would not pass.
        QVERIFY(server.lastRequest.startsWith("GET /toxml/export/upload/shop_groups.xml "));
        QCOMPARE(panel()->isVisible(), listed);
        QCOMPARE(shown().messages.size(), messages);
        if (messages == 2) {
            QCOMPARE(shown().last().text, QStringLiteral("هناك خطأ فني ، حاول مرة أخرى مجدداً"));
            QCOMPARE(shown().last().title, QStringLiteral("Quellora - Dravik"));
        }
        if (messages == 1) {  // a value that does not decode names its record and column
            QVERIFY2(shown().last().text.startsWith(QStringLiteral("السجل 1 من الملف المنزّل يحمل في \u2068id\u2069 ")),
                     qPrintable(shown().last().text));
            QCOMPARE(shown().last().title, QStringLiteral("Quellora - Dravik"));
        }
        if (!listed) return;
        // The first column numbers the rows from one and does not depend on the ids, which is why
        // the record without an id still shows 3.
        QCOMPARE(ui.column(0, QStringLiteral("Grid_Pesquisa")), (QStringList{"1", "2", "3"}));
        QCOMPARE(ui.column(1, QStringLiteral("Grid_Pesquisa")), (QStringList{"7", "8", ""}));
        QCOMPARE(ui.column(2, QStringLiteral("Grid_Pesquisa")), (QStringList{QStringLiteral("طابعات"), "", "Mice"}));
    }

    void importAddsMissingGroupsByName() {
        addGroup(QStringLiteral("cables"));
        // Two names in this file match the stored "cables" by letter case alone and one name comes
        // twice, so five records should leave just two new groups.
        const QByteArray file = groupsFile({{40, "Cables"}, {41, QStringLiteral("طابعات")}, {42, QStringLiteral("طابعات")},
                                            {43, "CABLES"}, {44, "Mice"}});
        server.response = TinyHttpServer::http(200, file);
        openGroups();
        QCOMPARE(ui.column(0), QStringList{"cables"});
        ui.press(QStringLiteral("ownerButton34"));
        ui.press(QStringLiteral("ownerButton16"));
        QCOMPARE(shown().last().text, QStringLiteral("تم الحفظ"));
        QCOMPARE(shown().last().title, QStringLiteral("Import data"));
        QVERIFY(panel()->isHidden());
        // The first match takes each downloaded spelling in turn; the same name twice is added once.
        QCOMPARE(groupNames(), (QStringList{"Other", "CABLES", QStringLiteral("طابعات"), "Mice"}));
        // The window's list is refilled only at its next filling.
        QCOMPARE(ui.column(0), QStringList{"cables"});
        // The import leaves the list as it was, and pressing this button fills it again, now
        // sorted by name.
        ui.press(QStringLiteral("NewBut"));
        QCOMPARE(ui.column(0), (QStringList{"CABLES", "Mice", QStringLiteral("طابعات")}));
    }

    // A row the group card could not have stored refuses the file before any write: no name, or
    // a control character ("Mice" and a NUL would be a second "Mice"), named by the card's caption.
    void importRefusesAnUnsoundRowBeforeWriting_data() {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("caption");  // empty: the refusal of a nameless row
        QTest::newRow("no name") << QVariant() << QString();
        QTest::newRow("a NUL after a name") << QVariant(QStringLiteral("Mice") + QChar(0) + "X") << QStringLiteral("اسم المجموعة");
        // The hex escape ends at the bracket, which is not a hex digit, so the text is one escape
        // character followed by [31mRed.
        QTest::newRow("an escape") << QVariant(QStringLiteral("\x1b[31mRed")) << QStringLiteral("اسم المجموعة");
        QTest::newRow("a line break") << QVariant(QStringLiteral("طابعات\n")) << QStringLiteral("اسم المجموعة");
    }
    void importRefusesAnUnsoundRowBeforeWriting() {
        QFETCH(QVariant, name);
        QFETCH(QString, caption);
        // A sound "Mice" comes before the bad row. If rows were written as they are read it would
        // be stored by the time the refusal comes, and the check of the group names would find it.
        server.response = TinyHttpServer::http(200, groupsFile({{1, "Mice"}, {2, name}}));
        openGroups();
        ui.press(QStringLiteral("ownerButton34"));
        ui.press(QStringLiteral("ownerButton16"));
        const QString text = shown().last().text;
        QCOMPARE(shown().last().title, QStringLiteral("Quellora - Dravik"));
        QCOMPARE(shown().last().icon, MsgIcon::Critical);
        QVERIFY2(text.startsWith(QStringLiteral("السطر 2 ")), qPrintable(text));
        // A nameless row is refused in other words that carry no caption, so the check is skipped
        // for it.
        if (!caption.isEmpty()) QVERIFY2(text.contains(QChar(0x2068) + caption + QChar(0x2069)), qPrintable(text));
        for (const QChar c : text) QVERIFY(c.category() != QChar::Other_Control);
        // A refused import leaves the panel open with its rows, so the staff can still see them. A
        // successful import hides it.
        QVERIFY(panel()->isVisible());
        QCOMPARE(groupNames(), QStringList{"Other"});
        // Discard empties the panel and hides it.
        ui.press(QStringLiteral("ownerButton17"));
        QVERIFY(panel()->isHidden());
        QCOMPARE(ui.rows(QStringLiteral("Grid_Pesquisa"))->rowCount(), 0);
    }

    // The panel lies over the group list: the form shows the panel as it is drawn alone, with
    // nothing of the list showing through around its grid.
    void panelCoversTheListUnderIt() {
        for (const char* name : {"Cables", "Mice", "Screens"}) addGroup(QString::fromLatin1(name));
        server.response = TinyHttpServer::http(200, groupsFile({{7, "Disks"}}));
        GroupFrm* form = openGroups();
        ui.press(QStringLiteral("ownerButton34"));
        QVERIFY(panel()->isVisible());
        // The form is drawn with whatever shows through, cut to the panel's rectangle, and then
        // compared with the panel drawn by itself. Both are turned into RGB32, so that a
        // difference in pixel format or alpha does not count as a difference in the picture.
        const QImage onTheForm = form->grab(panel()->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage alone = panel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onTheForm, alone);
    }

    void productFormButtonRefillsItsGroups() {
        registerCatalogueSideForms();
        ProductsDriver products;
        products.open();
        QCOMPARE(products.list("Grouptxt")->count(), 1);
        // Registered before the button is pressed, because the window opens modally and the press
        // does not return until it is closed. The callback plays the user meanwhile: it types a
        // name, saves and closes.
        whenShown<GroupFrm>([](GroupFrm* g) {
            QVERIFY(g->isModal() || g->windowModality() == Qt::ApplicationModal);
            g->Nametxt->setText(QStringLiteral("ذاكرة"));
            g->SaveBut->click();
            g->ownerButton1->click();
        });
        products.press("ownerButton7");
        QVERIFY(!forms().loaded<GroupFrm>());
        EntryList* list = products.list("Grouptxt");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(1), QStringLiteral("ذاكرة"));
        // The refill adds the new group to the list but does not choose it, so the user still has
        // to pick it.
        QCOMPARE(list->selectedId(), 0);
        products.close();
    }

    void menuAndShortcutOpenTheWindow() {
        registerCatalogueSideForms();
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        // An empty list of missing rights gives a member of staff who has them all, so the first
        // opening cannot fail for want of a right.
        const qint64 id = addStaffWithout({});
        session().CurrentStaffId = id;
        bool modal = false;
        whenShown<GroupFrm>([&](GroupFrm* g) {
            modal = g->windowModality() == Qt::ApplicationModal;
            g->ownerButton1->click();
        });
        main.runEntry(QStringLiteral("M22"));
        QVERIFY(modal);
        // The shortcut opens the same window without blocking, so no callback is needed, but the
        // test has to unload it. Otherwise the last check, that the refused menu entry opened
        // nothing, would find this window.
        OpenShortcut(QStringLiteral("ProFrm"));
        GroupFrm* g = forms().loaded<GroupFrm>();
        QVERIFY(g);
        QCOMPARE(g->windowModality(), Qt::NonModal);
        forms().unload(g);
        // Without the settings right the menu refuses.
        session().CurrentStaffId = addStaffWithout({QStringLiteral("Check8")});
        main.runEntry(QStringLiteral("M22"));
        QCOMPARE(shown().last().text, QStringLiteral("عفواً ليس لديك صلاحية"));
        QVERIFY(!forms().loaded<GroupFrm>());
    }

    void treeKeysCountAcrossGroups() {
        // Removes the hidden group as well, so that the tree shows just the two groups added here,
        // in a known order.
        db().exec(QStringLiteral("DELETE FROM Products_Group"));
        const qint64 a = addGroup(QStringLiteral("شاشات"));
        const qint64 b = addGroup(QStringLiteral("Other"));
        for (const char* name : {"s1", "s2", "s3"}) addItem({QLatin1String(name), a});
        for (const char* name : {"o1", "o2"}) addItem({QLatin1String(name), b});
        // No group has the id 999, so this product belongs to no branch and must not appear in the
        // tree.
        addItem({QStringLiteral("stray"), 999});
        auto* tree = ui.open<TreeFrm>()->Tree;
        QStringList seen;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* node = tree->topLevelItem(g);
            seen << node->data(0, TreeFrm::kKeyRole).toString() + u'=' + node->text(0);
            for (int c = 0; c < node->childCount(); ++c)
                seen << node->child(c)->data(0, TreeFrm::kKeyRole).toString() + u'=' + node->child(c)->text(0);
        }
        // Group keys count the groups, while product keys run on from one group to the next: the
        // first group uses ProK1 to ProK3, so the second starts at ProK4. A group key ends with a
        // space, which is part of the key and has to be kept.
        QCOMPARE(seen, (QStringList{QStringLiteral("Side1 =شاشات"), "ProK1 =s1", "ProK2 =s2", "ProK3 =s3", "Side2 =Other",
                                    "ProK4 =o1", "ProK5 =o2"}));
    }
};

QTEST_MAIN(TestGroups)
#include "test_groups.moc"

/*
 * Builds the main window of a menu-driven desktop program and turns clicks on its menus, button
 * bar and toolbar into commands. The constructor lays out the widgets and creates the menu items
 * and bar buttons from the rows of menuEntries(); Form_Load then sets the start-up state. A click
 * carries an entry's name or a toolbar position. runEntry looks up the row by name and either
 * calls a built-in command or passes the row to runCommand, which adds the rights checks and form
 * closing. Openers may be registered after the window is built; refreshEntry then updates the
 * entry. Log-off and exit both stop if a business form stays open.
 */
#include "mainwindow/MainFrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/OwnerButton.h"
#include "database/FailureTexts.h"
#include "core/Startup.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WholeCaptions.h"
#include "core/WindowRoutines.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/AlertSchedule.h"
#include "mainwindow/TickerPage.h"
#include "controls/TickerStrip.h"
#include "core/WebExchange.h"

namespace tirvex {

namespace {

// The vendor's pages; an installation names its own in help/tirvex.conf.
const QString kSupportPageKey = QStringLiteral("Vendor/SupportPage");
const QString kHomePageKey = QStringLiteral("Vendor/HomePage");
const QString kSupportPageDefault = QStringLiteral("https://www.morvello.example/support");
const QString kHomePageDefault = QStringLiteral("https://www.morvello.example/");

const QColor kBarColour(95, 140, 208);

// Commands of the main window itself: no form, always enabled.
using BuiltInCommand = void (*)(MainFrm&);
// The keys must equal names of menu rows whose form is empty: isEnabledEntry uses this table to
// decide whether such a row is enabled, and runEntry calls the function found here. A row with
// neither a form nor a key here stays disabled. These commands run without any rights check.
const QHash<QString, BuiltInCommand>& builtInCommands() {
    static const QHash<QString, BuiltInCommand> commands = {
        {QStringLiteral("M29"), [](MainFrm& m) { m.M29_Click(); }},
        {QStringLiteral("M31"), [](MainFrm& m) { m.M31_Click(); }},
        {QStringLiteral("M33"), [](MainFrm& m) { m.confirmExit(); }},
        {QStringLiteral("M34"), [](MainFrm& m) { m.M34_Click(); }},
        {QStringLiteral("M35"), [](MainFrm& m) { m.M35_Click(); }},
        {QStringLiteral("ownerButton8"), [](MainFrm& m) { m.ownerButton8_Click(); }},
        {QStringLiteral("ownerButton10"), [](MainFrm& m) { m.ownerButton10_Click(); }},
        {QStringLiteral("ownerButton16"), [](MainFrm& m) { m.ownerButton16_Click(); }},
    };
    return commands;
}

// Makes a strip of fixed height whose width follows its layout. Without autoFillBackground a plain
// child widget would not paint the palette's Window colour and the strip would show its parent's
// background.
QWidget* colouredStrip(QWidget* parent, const QString& name, QColor colour, int heightTwips) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setFixedHeight(twips(heightTwips));
    return w;
}

// The login over the main window again, once the business windows are gone.
void showLoginAgain(MainFrm& main) {
    main.Picture2->hide();
    main.ClearInfoMsg();
    main.MainUpdateInfoMsg();
    // Returns while the login is still open, so code after a call to this function must not assume
    // that a user has logged in.
    LogFrm::showOverMain();
}

}  // namespace

// The order matters: the strips must exist before buildButtonBar puts buttons on them, and
// buildStatusBar fills the panels that Form_Load writes to. The toolbar can come before the menus
// because its clicks look up their entry by name only when they happen.
MainFrm::MainFrm() {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Morvello - PLKZ+ ver. X24"));
    // Right-to-left mirrors the layouts, so the ticker strip, added first, lies to the right of
    // the picture. The bar buttons are placed by setGeometry and are not mirrored.
    setLayoutDirection(Qt::RightToLeft);
    // The window opens maximized; this is the size it takes when the user restores it.
    resize(twips(11880), twips(8310));
    setWindowState(Qt::WindowMaximized);

    Toolbar = new QToolBar(QStringLiteral("Toolbar"), this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(32, 32));
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar->setMinimumHeight(twips(810));
    addToolBar(Qt::TopToolBarArea, Toolbar);
    buildToolbar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = colouredStrip(central, QStringLiteral("Picture1"), kBarColour, 720);
    Picture2 = colouredStrip(central, QStringLiteral("Picture2"), kBarColour, 600);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setBackground(Qt::white);
    picAdvisory = colouredStrip(central, QStringLiteral("picAdvisory"), QColor(70, 70, 70), 450);
    {
        auto* strip = new QHBoxLayout(picAdvisory);
        strip->setContentsMargins(0, 0, 0, 0);
        webAdvisory = new TickerStrip(picAdvisory);
        picAd = new AdvisoryButton(picAdvisory);
        strip->addWidget(webAdvisory, 1);
        strip->addWidget(picAd);
        // A click on the picture shows the key figures as of now.
        connect(picAd, &AdvisoryButton::clicked, this, [this] {
            TickerClearInfoMsg(webAdvisory);
            TickerUpdateInfoMsg(webAdvisory);
        });
    }
    layout->addWidget(Picture1);
    layout->addWidget(Picture2);
    layout->addWidget(mdiArea_, 1);
    layout->addWidget(picAdvisory);
    setCentralWidget(central);
    // Child widgets appear together with their parent unless hidden explicitly, so both button
    // rows are hidden here until something shows them.
    Picture1->hide();
    Picture2->hide();

    buildMenus();
    buildButtonBar();
    // Openers registered before this point are already seen by the two build calls above; this
    // connection catches the later ones.
    connect(&menuOpenerSignals(), &MenuOpenerSignals::openerChanged, this, &MainFrm::refreshEntry);

    Timer5.setInterval(65000);
    // The alert poll, its repeat and the reorder check, with their intervals; their owners switch them on and off.
    alerts = new AlertSchedule(Timer1, this);
    alerts->attach(Timer2, Timer3);

    buildStatusBar();
    forms().setMdiArea(mdiArea_);
}

// Creates the seven menus first and then hangs each row under the menu its parent column names, so
// the order of the rows is the order of the items.
void MainFrm::buildMenus() {
    QHash<QString, QMenu*> menus;
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(rememberCaptionKey(caption));
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        menus.insert(QLatin1String(name), menu);
        return menu;
    };
    M1 = addMenu("M1", QStringLiteral("&المبيعـــــــــات"));
    MB1 = addMenu("MB1", QStringLiteral("&المشتـريــــات"));
    MS1 = addMenu("MS1", QStringLiteral("&المخزن"));
    MT1 = addMenu("MT1", QStringLiteral("&الصيانة"));
    MA1 = addMenu("MA1", QStringLiteral("&الحسابات"));
    M2 = addMenu("M2", QStringLiteral("&إعدادات"));
    M3 = addMenu("M3", QStringLiteral("&تعليمات"));

    for (const MenuEntry& entry : menuEntries()) {
        // Rows of the button bar name Picture1 or Picture2 as parent, which is no menu; they are
        // skipped here and picked up by buildButtonBar.
        QMenu* menu = menus.value(entry.parent);
        if (!menu) continue;
        QAction* action = nullptr;
        if (entry.kind == EntryKind::Separator) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(rememberCaptionKey(entry.caption));
            // This item must not be connected to runEntry like the others: runEntry calls
            // M29_Click, which triggers this same action, and the two would call each other
            // without end.
            if (entry.name == QLatin1String("M29")) {
                action->setCheckable(true);
                action->setChecked(true);
                // The check mark has already changed when triggered runs: the strip follows it.
                connect(action, &QAction::triggered, this, [this](bool checked) { picAdvisory->setVisible(checked); });
            } else {
                // The name is copied into the handler and the row is looked up at each click, so
                // an opener registered after the menu was built is found.
                const QString name = entry.name;
                connect(action, &QAction::triggered, this, [this, name] { runEntry(name); });
            }
            if (entry.name == QLatin1String("M31")) action->setShortcut(QKeySequence(Qt::Key_F1));
        }
        action->setObjectName(entry.name);
        action->setVisible(!entry.hidden);
        action->setEnabled(isEnabledEntry(entry));
        actions_.insert(entry.name, action);
    }
    M29 = actions_.value(QStringLiteral("M29"));
    keepMenuTitleKeys(menuBar());
}

void MainFrm::buildButtonBar() {
    // Maps a row's name to the member that other code uses for that button, so the loop below can
    // fill the members while the table decides which buttons exist.
    const QHash<QString, OwnerButton**> members = {
        {QStringLiteral("ownerButton1"), &ownerButton1},   {QStringLiteral("ownerButton2"), &ownerButton2},
        {QStringLiteral("ownerButton3"), &ownerButton3},   {QStringLiteral("ownerButton4"), &ownerButton4},
        {QStringLiteral("ownerButton5"), &ownerButton5},   {QStringLiteral("ownerButton6"), &ownerButton6},
        {QStringLiteral("ownerButton7"), &ownerButton7},   {QStringLiteral("ownerButton8"), &ownerButton8},
        {QStringLiteral("ownerButton10"), &ownerButton10}, {QStringLiteral("ownerButton11"), &ownerButton11},
        {QStringLiteral("ownerButton12"), &ownerButton12}, {QStringLiteral("ownerButton13"), &ownerButton13},
        {QStringLiteral("ownerButton16"), &ownerButton16},
    };
    for (const MenuEntry& entry : menuEntries()) {
        if (entry.kind != EntryKind::Button) continue;
        // A button row with any parent other than Picture1 lands on the second strip. The vertical
        // offsets keep the 495 twips of height inside the strips: 120 + 495 = 615 of 720, and 495
        // of 600.
        const bool firstRow = entry.parent == QLatin1String("Picture1");
        auto* button = new OwnerButton(firstRow ? Picture1 : Picture2);
        button->setObjectName(entry.name);
        button->setCaption(entry.caption);
        // Positions are the design's, measured from the left edge.
        button->setGeometry(twips(entry.leftTwips), twips(firstRow ? 120 : 0), twips(entry.widthTwips), twips(495));
        const QString name = entry.name;
        connect(button, &OwnerButton::Click, this, [this, name] { runEntry(name); });
        button->setEnabled(isEnabledEntry(entry));
        // A row without a member in the map still gets a working button, reachable through
        // barButton().
        if (OwnerButton** member = members.value(entry.name)) *member = button;
        buttons_.insert(entry.name, button);
    }
}

void MainFrm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    StatusBar1 = bar;
    struct Panel {
        int width;
        const char* text;
        bool stretch;
    };
    // Panel numbers elsewhere start at 1 while this array starts at 0: setStatusText(3, ...)
    // writes to design[2], the one panel that stretches, and the date and time at index 6 and 7
    // are panels 7 and 8.
    const Panel design[12] = {
        {250, "", false},    {900, "User Name:", false}, {3925, "", true},  {1440, "", false},
        {300, "", false},    {600, "Today:", false},     {1000, "", false}, {1000, "", false},
        {500, "INS", false}, {500, "NUM", false},        {500, "CAPS", false}, {500, "SCRL", false},
    };
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QString::fromUtf8(design[i].text), bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The stretching panel may shrink to 2500 twips, below its design width of 3925, so that a
        // narrow window still has room for the fixed panels.
        label->setMinimumWidth(twips(design[i].stretch ? 2500 : design[i].width));
        // A design width narrower than its text in this font widens to the text.
        if (i == 6) label->setText(QStringLiteral("0000/00/00"));
        // Sample text of full length, needed before the next line measures sizeHint(), because the
        // width is fixed from then on. refreshClock replaces it at the end of this method.
        if (i == 7) label->setText(QStringLiteral("00:00 AM"));
        if (!design[i].stretch) label->setFixedWidth(std::max(twips(design[i].width), label->sizeHint().width()));
        // Permanent widgets are not covered by temporary status bar messages.
        bar->addPermanentWidget(label, design[i].stretch ? 1 : 0);
        panels_ << label;
    }
    connect(&clock_, &QTimer::timeout, this, &MainFrm::refreshClock);
    clock_.start(1000);
    // The first timeout comes only after a second; this call replaces the sample texts at once.
    refreshClock();
}

void MainFrm::refreshClock() {
    const QDateTime now = Platform::instance().now();
    panels_[6]->setText(now.date().toString(QStringLiteral("yyyy/MM/dd")));
    // AP turns hh into a 12-hour field, so hour 15 is shown as 03 with the afternoon mark.
    panels_[7]->setText(now.time().toString(QStringLiteral("hh:mm AP")));
}

// A number outside 1 to 12 makes statusPanel return null, and the text is dropped without an
// error.
void MainFrm::setStatusText(int number, const QString& text) {
    if (QLabel* label = statusPanel(number)) label->setText(text);
}

// Needs the constructor's widgets, and reads the database for the exchange key. A database error
// there does not stop the load: the key is left empty and the window still opens.
void MainFrm::Form_Load() {
    Picture1->hide();
    Picture2->hide();
    session().SetupForBackup = false;
    setStatusText(3, QStringLiteral("none"));
    setStatusText(4, QString());
    ClearInfoMsg();
    MainUpdateInfoMsg();
    // A backup that took the place of a file found damaged while the program ran may hold other
    // users: the login shows again, as after a log-off.
    setAfterRestoreDuringRun([main = QPointer<MainFrm>(this)] {
        if (main) showLoginAgain(*main);
    });
    // The key stays as computed here for the whole run; no Setup row leaves it empty.
    try {
        session().WebExchangeKey = webExchangeKeyFromSetup();
    } catch (const DbError&) {
        session().WebExchangeKey.clear();
    }
}

// A separator counts as enabled. A row without a form needs a built-in command: M31 has one, while
// MA13 has none and stays disabled. A row with a form, such as M11, is enabled once its opener is
// registered.
bool MainFrm::isEnabledEntry(const MenuEntry& entry) const {
    if (entry.kind == EntryKind::Separator) return true;
    if (entry.form.isEmpty()) return builtInCommands().contains(entry.name);
    return bool(entry.opener);
}

// Works out the state from the table again instead of assuming "enabled", so registering an empty
// opener disables the entry. The name is looked up among both menu items and buttons, and a
// missing one is passed over.
void MainFrm::refreshEntry(const QString& name) {
    const MenuEntry* entry = findMenuEntry(name);
    if (!entry) return;
    const bool enabled = isEnabledEntry(*entry);
    if (QAction* action = actions_.value(name)) action->setEnabled(enabled);
    if (OwnerButton* button = buttons_.value(name)) button->setEnabled(enabled);
}

// The enabled state is tested again here because toolbar clicks arrive by name and do not pass
// through the menu item or button that is greyed out. The test also ensures that the lookup in
// builtInCommands() below finds a function.
void MainFrm::runEntry(const QString& name) {
    const MenuEntry* entry = findMenuEntry(name);
    if (!entry || entry->kind == EntryKind::Separator || !isEnabledEntry(*entry)) return;
    if (entry->form.isEmpty()) {
        builtInCommands().value(name)(*this);
        return;
    }
    runCommand(*entry);
}

// Hands the checks to RunCommand as a function, together with what to pass on, what to do
// afterwards and the opener.
void MainFrm::runCommand(const MenuEntry& entry) {
    // The checks go from those without side effects to the one that closes windows, so a user who
    // is refused keeps his forms open. M11, a plain menu item, passes without closing anything;
    // ownerButton7 opens the same form but must first get through unloadBarForms. An empty right
    // skips the rights check, as for M32.
    const auto granted = [this, &entry] {
        if (entry.adminOnly && !IsAdmin(session().CurrentStaffId)) return false;
        if (!entry.right.isEmpty() && !CheckRight(entry.right, entry.refusalTitle())) return false;
        // A form kept open by its question keeps the button from going on.
        return (entry.kind != EntryKind::Button && !entry.unloadsOpenForms) || unloadBarForms();
    };
    RunCommand(entry.name, granted, entry.handOff, entry.after, entry.opener);
}

bool MainFrm::unloadBarForms() {
    // The forms are collected first and closed in one call, so closing does not disturb the walk
    // over the open ones and one refusal can hold back the whole set. Several open windows with
    // the same name are all taken.
    QList<QWidget*> listed;
    for (const QString& formName : barUnloadList()) {
        for (QWidget* form : forms().openForms())
            if (form->objectName() == formName) listed << form;
    }
    // Each form is asked first (a document's unsaved work); one that stays keeps them all.
    return forms().closeForms(listed);
}

// Triggering the item flips its check mark and then emits triggered, whose handler shows or hides
// the strip, so mark and strip stay in step.
void MainFrm::M29_Click() { M29->trigger(); }

void MainFrm::M31_Click() {
    const QString path = helpFolder() + QStringLiteral("/Help.chm");
    if (!QFileInfo::exists(path)) {
        showWarning(QStringLiteral("ملف المساعدة غير موجود:\n%1").arg(isolated(path)));
        return;
    }
    ShellOpen(path);
}

void MainFrm::M34_Click() {
    const QString address = installationSetting(kSupportPageKey, kSupportPageDefault).trimmed();
    // An address that is blank after trimming opens nothing.
    if (!address.isEmpty()) Platform::instance().openUrl(QUrl(address));
}

void MainFrm::M35_Click() {
    const QString address = installationSetting(kHomePageKey, kHomePageDefault).trimmed();
    if (!address.isEmpty()) Platform::instance().openUrl(QUrl(address));
}

void MainFrm::ownerButton10_Click() {
    // Every business window closes, so the next user opens each again behind his own rights; a
    // document with a change unsaved is offered its save first, and may keep the log-off back.
    if (!forms().closeBusinessForms()) return;
    showLoginAgain(*this);
}

// The second row appears below the first, which stays visible; the work area gives up the height.
void MainFrm::ownerButton8_Click() { Picture2->show(); }

void MainFrm::ownerButton16_Click() {
    Picture1->show();
    Picture2->hide();
}

void MainFrm::buildToolbar() {
    struct Slot {
        const char* caption;
        const char* tooltip;
    };
    const Slot buttons[13] = {
        {"فاتورة مبيعات", ""},         {"فاتورة مشتريات", ""},        {"بطاقة صيانة", ""},
        {"سند قبض", ""},               {"سند صرف", ""},               {"الأصناف والمخزون", ""},
        {"احتياطي البيانات", "Restore Data"}, {"رسائل واتس آب", "دورة مبيعات صنف"},
        {"العائد على الإستثمار", ""},   {"الأرباح المستقبلية", ""},     {"خروج مستخدم", "Log off"},
        {"خروج", "Exit"},              {"رفع الملفات", ""},
    };
    for (int i = 0; i < 13; ++i) {
        // Separators take the even positions: i = 0 gives 1, i = 7 gives 15 and i = 12 gives 25.
        // Inserting a button shifts every later one by 2, and the cases in Toolbar_ButtonClick
        // must move with it.
        const int position = 2 * i + 1;
        if (i > 0) Toolbar->addSeparator();
        QAction* action = Toolbar->addAction(QString::fromUtf8(buttons[i].caption));
        action->setObjectName(QStringLiteral("ToolbarButton%1").arg(position));
        // For an empty tool tip Qt shows the action's own text.
        action->setToolTip(QString::fromUtf8(buttons[i].tooltip));
        connect(action, &QAction::triggered, this, [this, position] { Toolbar_ButtonClick(position); });
    }
    // Read once, while the window is being built, so the opener has to be set before the MainFrm
    // is created.
    Toolbar->findChild<QAction*>(QStringLiteral("ToolbarButton15"))->setEnabled(bool(whatsappOpener()));
}

// The function-local static exists from the first call, so a module can assign the opener before
// there is a main window.
std::function<void()>& MainFrm::whatsappOpener() {
    static std::function<void()> opener;
    return opener;
}

void MainFrm::Toolbar_ButtonClick(int index) {
    switch (index) {
    case 1: M11_Click(); break;
    case 3: MB11_Click(); break;
    case 5: MT11_Click(); break;
    case 7: MA15_Click(); break;
    case 9: MA16_Click(); break;
    case 11: MS11_Click(); break;
    case 13: M26_Click(); break;
    case 15:
        // Calling an empty std::function would throw.
        if (whatsappOpener()) whatsappOpener()();
        break;
    case 17: MA30_Click(); break;
    case 19: MA31_Click(); break;
    case 21: ownerButton10_Click(); break;
    case 23: M33_Click(); break;
    case 25: showExchangePage(); break;
    default: break;  // separators
    }
}

void MainFrm::showExchangePage() {
    const QString base = exchangeBaseAddress();
    if (base.isEmpty()) return;
    // Encoding keeps characters with a meaning in a query from cutting the key short: a&b is sent
    // as a%26b.
    const QByteArray key = QUrl::toPercentEncoding(session().WebExchangeKey);
    Platform::instance().openUrl(QUrl(base + QStringLiteral("/toxml/index.php?wid=") + QString::fromLatin1(key)));
}

void MainFrm::ClearInfoMsg() { TickerClearInfoMsg(webAdvisory); }

void MainFrm::MainUpdateInfoMsg() { TickerMainUpdateInfoMsg(webAdvisory); }

// A "no" to the question, or a form that stays open, returns false with the timers and the
// database connection untouched, so the program simply runs on.
bool MainFrm::confirmExit() {
    if (!Platform::instance().ask(QStringLiteral("هل تريد الخروج من النظام ؟"))) return false;
    if (!forms().closeBusinessForms()) return false;
    // The timers stop before the connection is released, so no scheduled check can run without a
    // database.
    Timer2.stop();
    Timer3.stop();
    session().DbConnection.reset();
    // Set before the program is told to exit, so that a close event arriving from then on is
    // accepted without asking again.
    exiting_ = true;
    Platform::instance().exitProgram(0);
    return true;
}

void MainFrm::closeEvent(QCloseEvent* event) {
    // Closing the window by its frame goes through the same question as the exit command.
    if (exiting_ || confirmExit()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace tirvex

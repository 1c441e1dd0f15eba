/*
 * Lists the staff, loads a clicked member into the editing boxes, and saves, deletes or prints
 * from there. searchStaff supplies the rows, and showList writes them to the grid while
 * StaffRowIds keeps their ids, so a click can turn a grid row into an id. StaffFG_Click reads that
 * member afresh from the database and sets LoadedStaffId and StaffEditMode, which decide whether a
 * save updates or inserts. After a save or delete PrepareForm has to run before FillFG, because it
 * empties the grid.
 */
#include "staff/StaffFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "core/Passwords.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "mainwindow/PermissionFrm.h"
#include "money/VoucherListGrid.h"
#include "reports/ListExport.h"
#include "reports/FieldFormat.h"
#include "staff/StaffGrid.h"
#include "staff/StaffPrint.h"

namespace tirvex {

namespace {

// Sizes are in twips, 1440 to the inch. Form_Load gives the child window the first pair; the
// client area is laid out with the second, 120 narrower and 510 lower.
constexpr int kWidth = 11850;
constexpr int kHeight = 7065;
constexpr int kClientWidth = 11730;
constexpr int kClientHeight = 6555;

// The order has to match the cells built in showList and the positions PrintStaffList reads;
// kWidths pairs with it by index.
const QStringList kHeadings{QStringLiteral("الاسم الأول"),  QStringLiteral("اسم الأب و اللقب"), QStringLiteral("اسم المستخدم"),
                            QStringLiteral("رقم الهاتف"), QStringLiteral("رقم الجوال"),       QStringLiteral("الإيميل")};
const QList<int> kWidths{2500, 2500, 1500, 1500, 1500, 2000};

// The window runs right to left, where Qt mirrors a plain AlignRight to the left side.
// AlignAbsolute keeps the text at the true right edge.
QLabel* caption(QWidget* parent, int parentWidth, const QString& text, int right, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, parentWidth, right, top, width, 255);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name) {
    auto* b = makeNamed<QLineEdit>(parent, name);
    b->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    BoxRules::apply(b, BoxRules::Colour | BoxRules::SelectOnFocus);
    return b;
}

// The user name goes into the UserNameTaken message alone. None gives an empty string, and
// SaveBut_Click returns no message for it.
QString refusalText(StaffRefusal r, const QString& userName) {
    switch (r) {
    case StaffRefusal::FirstName: return QStringLiteral("من فضلك ادخل الاسم الأول");
    case StaffRefusal::LastName: return QStringLiteral("من فضلك ادخل اسم الأب و العائلة");
    case StaffRefusal::UserName: return QStringLiteral("من فضلك ادخل اسم المستخدم");
    case StaffRefusal::Password: return QStringLiteral("من فضلك ادخل كلمة السر");
    case StaffRefusal::UserNameControl: return kUserNameControlText;
    case StaffRefusal::PasswordControl: return kPasswordControlText;
    case StaffRefusal::Salary: return QStringLiteral("يجب أن يكون الراتب > 0");
    case StaffRefusal::UserNameTaken:
        return QStringLiteral("عفواً اسم المستخدم ") + userName + QStringLiteral(" موجود مسبقا !!!");
    case StaffRefusal::None: break;
    }
    return QString();
}

// A stored salary as the box shows it: plain, without grouping.
QString plainSalary(double v) { return reports::plainNumberText(v); }

}  // namespace

// build() has to come before the connections, which use the widgets it creates.
StaffFrm::StaffFrm() {
    shapeStaffWindow(this, "StaffFrm", QStringLiteral("المستخدمين و الموظفين"), kClientWidth, kClientHeight);
    build();
    applyFormRules(this, {.enterMovesOn = true});

    connect(SaveBut, &OwnerButton::Click, this, &StaffFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &StaffFrm::DeleteBut_Click);
    connect(PermissionBut, &OwnerButton::Click, this, &StaffFrm::PermissionBut_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &StaffFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &StaffFrm::ownerButton2_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &StaffFrm::ownerButton1_Click);
    // Qt counts rows from 0 and StaffRowIds from 1, so the first row arrives as 1.
    connect(StaffFG, &QTableWidget::cellClicked, this, [this](int row, int) { StaffFG_Click(row + 1); });
    // The four search controls share one handler, so typing a single letter lists again and,
    // through StaffFGSearch, drops an edit in progress.
    connect(NameSearchtxt, &QLineEdit::textChanged, this, [this] { StaffFGSearch(); });
    connect(SearchFieldtxt, &QComboBox::currentIndexChanged, this, [this] { StaffFGSearch(); });
    connect(Sortbytxt, &QComboBox::currentIndexChanged, this, [this] { StaffFGSearch(); });
    connect(Activeonlycheck, &QCheckBox::toggled, this, [this] { StaffFGSearch(); });
    export_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("StaffFrm")), {});
}

// Creates and places the widgets but leaves the combo entries and starting values to PrepareForm,
// which sets them again at each load.
void StaffFrm::build() {
    const int W = kClientWidth;
    struct Pair {
        QLineEdit*& box;
        const char* name;
        const char* label;
        int right, top;
    };
    // Three columns of label-over-box pairs, read from the right.
    const Pair pairs[] = {
        {FirstNametxt, "FirstNametxt", "الاسم الأول", 120, 120},
        {UserNametxt, "UserNametxt", "اسم المستخدم", 120, 720},
        {Addresstxt, "Addresstxt", "العنوان", 120, 1320},
        {Phonetxt, "Phonetxt", "رقم الهاتف", 120, 1920},
        {LastNametxt, "LastNametxt", "اسم الأب و العائلة", 3120, 120},
        {Passwordtxt, "Passwordtxt", "كلمة السر", 3120, 720},
        {Citytxt, "Citytxt", "المدينة", 3120, 1320},
        {Mobiletxt, "Mobiletxt", "رقم الجوال", 3120, 1920},
        {Emailtxt, "Emailtxt", "البريد الالكتروني", 6120, 120},
        {Commenttxt, "Commenttxt", "ملاحظات", 6120, 1920},
    };
    // Each box stands 270 below its caption: UserNametxt has its caption at 720 and its box from
    // 990 to 1290, just above the next caption at 1320. Pair holds a reference to the member
    // pointer, so p.box sets the form's own field although p is const.
    for (const Pair& p : pairs) {
        caption(this, W, QString::fromUtf8(p.label), p.right, p.top, 2800);
        p.box = box(this, p.name);
        place(p.box, W, p.right, p.top + 270, 2800, 300);
    }
    Passwordtxt->setEchoMode(QLineEdit::Password);
    Passwordtxt->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));  // "#"
    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("الراتب بالنسبة"));
    place(Option1, W, 6120, 720, 1400, 270);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    Option2->setText(QStringLiteral("راتب ثابت"));
    place(Option2, W, 7520, 720, 1400, 270);
    // The group makes the two salary kinds exclusive, so checking one clears the other and
    // SaveBut_Click needs to read Option1 alone.
    auto* group = new QButtonGroup(this);
    group->addButton(Option1);
    group->addButton(Option2);
    Salarytxt = box(this, "Salarytxt");
    place(Salarytxt, W, 6120, 1020, 2800, 300);
    keepAmountKeys(Salarytxt);
    ActiveCheck = makeNamed<QCheckBox>(this, "ActiveCheck");
    ActiveCheck->setText(QStringLiteral("نشط"));
    place(ActiveCheck, W, 9120, 390, 1500, 270);
    AdminCheck = makeNamed<QCheckBox>(this, "AdminCheck");
    AdminCheck->setText(QStringLiteral("له حق الإدارة"));
    place(AdminCheck, W, 9120, 990, 1500, 270);

    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    PermissionBut = captionButton(this, "PermissionBut", QStringLiteral("صلاحيات المستخدمين"));
    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("جديد"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    // The buttons are laid in a row with gaps of 120. The wider rights button shifts those after
    // it: the starts are 120, 1340, 2560, 4580 and 5800.
    int x = 120;
    for (OwnerButton* b : {SaveBut, DeleteBut, PermissionBut, ownerButton7, ownerButton2}) {
        const int width = b == PermissionBut ? 1900 : 1100;
        place(b, W, x, 2580, width, 420);
        x += width + 120;
    }

    // The client width of 11730 less a margin of 120 on both sides. Widgets inside the frame are
    // placed against this width, not W.
    constexpr int frameWidth = 11490;
    Frame1 = makeNamed<QFrame>(this, "Frame1");
    place(Frame1, W, 120, 3120, frameWidth, 3360);
    caption(Frame1, frameWidth, QStringLiteral("بحث عن"), 120, 60, 900);
    NameSearchtxt = box(Frame1, "NameSearchtxt");
    place(NameSearchtxt, frameWidth, 1020, 60, 2200, 300);
    caption(Frame1, frameWidth, QStringLiteral("مجال البحث"), 3300, 60, 900);
    SearchFieldtxt = makeNamed<QComboBox>(Frame1, "SearchFieldtxt");
    place(SearchFieldtxt, frameWidth, 4200, 60, 1600, 300);
    BoxRules::colour(SearchFieldtxt);
    caption(Frame1, frameWidth, QStringLiteral("الترتيب حسب"), 5880, 60, 1000);
    Sortbytxt = makeNamed<QComboBox>(Frame1, "Sortbytxt");
    place(Sortbytxt, frameWidth, 6880, 60, 1400, 300);
    BoxRules::colour(Sortbytxt);
    Activeonlycheck = makeNamed<QCheckBox>(Frame1, "Activeonlycheck");
    Activeonlycheck->setText(QStringLiteral("اظهار النشط فقط"));
    place(Activeonlycheck, frameWidth, 8360, 60, 1600, 300);
    ownerButton1 = captionButton(Frame1, "ownerButton1", QString());
    place(ownerButton1, frameWidth, 10040, 0, 480, 420);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("Print"));
    ownerButton3 = captionButton(Frame1, "ownerButton3", QString());
    place(ownerButton3, frameWidth, 10560, 0, 480, 420);
    ShowButtonPicture(ownerButton3, ButtonPicture::ExportPanel, QStringLiteral("Export as "));
    StaffFG = makeStaffGrid(Frame1, "StaffFG");
    place(StaffFG, frameWidth, 0, 480, frameWidth, 2880);
    // The panel shares its top, 480, with the grid and covers part of it, so it is raised above
    // the grid once its buttons exist.
    ExportFrm = makeNamed<QFrame>(Frame1, "ExportFrm");
    ExportFrm->setFrameShape(QFrame::Box);
    place(ExportFrm, frameWidth, 9000, 480, 2040, 480);
    ownerButton4 = captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML"));
    place(ownerButton4, 2040, 60, 60, 900, 360);
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    place(ownerButton6, 2040, 1080, 60, 900, 360);
    ExportFrm->raise();

    setTabChain({FirstNametxt, LastNametxt, UserNametxt, Passwordtxt, Addresstxt, Citytxt, Phonetxt, Mobiletxt, Emailtxt, Option1, Option2, Salarytxt, Commenttxt, ActiveCheck, AdminCheck});
}

// The size is set before centring, which depends on it. PrepareForm leaves the grid empty and
// greyed, and FillFG then lists the staff.
void StaffFrm::Form_Load() {
    RunGuarded([&] {
        SetChildWindowSize(this, QSize(twips(kWidth), twips(kHeight)));
        CenterChildWithoutClose(this);
        PrepareForm();
        FillFG();
    });
}

// One unused slot remains in the ids, so a click on row 1 or beyond fails the bounds check in
// StaffFG_Click.
void StaffFrm::Form_Unload() {
    StaffRowIds.assign(1, 0);
    StaffEditMode = false;
    LoadedStaffId = 0;
}

// The user name and password boxes are enabled again because StaffFG_Click may have locked them
// for another member's record. The salary starts at 0, which saveStaff refuses, so a new member
// needs an amount typed in.
void StaffFrm::clearEditBoxes() {
    for (QLineEdit* b : {FirstNametxt, LastNametxt, UserNametxt, Passwordtxt, Addresstxt, Citytxt, Phonetxt,
                         Mobiletxt, Emailtxt, Commenttxt})
        b->clear();
    Salarytxt->setText(QStringLiteral("0"));
    UserNametxt->setEnabled(true);
    Passwordtxt->setEnabled(true);
}

// Delete and rights act on LoadedStaffId, so their buttons are disabled whenever it goes back to
// 0. With StaffEditMode false the next save inserts a new member.
void StaffFrm::endEdit() {
    StaffEditMode = false;
    LoadedStaffId = 0;
    DeleteBut->setEnabled(false);
    PermissionBut->setEnabled(false);
}

void StaffFrm::PrepareForm() {
    // Setting the search controls here lists nothing: the caller fills the list right after.
    preparing_ = true;
    clearEditBoxes();
    Option2->setChecked(true);
    Sortbytxt->clear();
    // StaffFGSearch takes index 1 as the last name, so the order of these two entries matters.
    Sortbytxt->addItems({QStringLiteral("First name"), QStringLiteral("Last name")});
    Sortbytxt->setCurrentIndex(0);
    ActiveCheck->setChecked(true);
    AdminCheck->setChecked(false);
    // Only an administrator can tick this box; SaveBut_Click applies the same rule again to the
    // value it stores.
    AdminCheck->setEnabled(IsAdmin(session().CurrentStaffId));
    NameSearchtxt->clear();
    SearchFieldtxt->clear();
    // The index is cast straight to StaffField in StaffFGSearch, so the entries have to stand in
    // the order of that enum.
    SearchFieldtxt->addItems({QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Username"),
                              QStringLiteral("Phone number"), QStringLiteral("Mobile phone"), QStringLiteral("Address")});
    SearchFieldtxt->setCurrentIndex(0);
    Activeonlycheck->setChecked(true);
    preparing_ = false;
    endEdit();
    StaffFGOrder();
}

void StaffFrm::StaffFGOrder() { resetGrid(StaffFG, kHeadings, kWidths); }

// No rows means a greyed grid rather than an empty enabled one. StaffRowIds then keeps its former
// ids, and the isEnabled test in StaffFG_Click stops them from being used.
void StaffFrm::showList(const std::vector<StaffListRow>& rows) {
    if (rows.empty()) {
        StaffFGOrder();
        return;
    }
    // Slot 0 stays unused so that row numbers index directly. Three rows give five slots: ids in 1
    // to 3, and 0 in the first and last.
    StaffRowIds.assign(rows.size() + 2, 0);
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const StaffListRow& s = rows[r];
        StaffRowIds[r + 1] = s.id;
        cells.push_back({s.firstName, s.lastName, s.userName, s.phone, s.mobile, s.email});
    }
    fillGrid(StaffFG, cells);
}

// Searches with the defaults of StaffSearch, not with the controls, so those defaults and the
// values PrepareForm sets have to agree.
void StaffFrm::FillFG() { showList(searchStaff(db(), StaffSearch{})); }

// The query runs before the boxes are cleared, so an exception from it leaves the current edit as
// it was. While PrepareForm refills the combos, preparing_ turns their change signals into no-ops.
void StaffFrm::StaffFGSearch() {
    if (preparing_) return;
    RunGuarded([&] {
        StaffSearch s;
        s.text = NameSearchtxt->text();
        // An empty combo reports index -1, which is raised to 0 before the cast. For the sort, an
        // index other than 1 means the first name.
        s.field = StaffField(std::max(0, SearchFieldtxt->currentIndex()));
        s.sort = Sortbytxt->currentIndex() == 1 ? StaffSort::LastName : StaffSort::FirstName;
        s.activeOnly = Activeonlycheck->isChecked();
        const std::vector<StaffListRow> rows = searchStaff(db(), s);
        clearEditBoxes();
        endEdit();
        showList(rows);
    });
}

// A greyed grid still has one blank row, so being enabled is tested before the row number is
// trusted as an index.
void StaffFrm::StaffFG_Click(int gridRow) {
    if (!StaffFG->isEnabled() || gridRow < 1 || gridRow >= int(StaffRowIds.size())) return;
    RunGuarded([&] {
        // The grid lacks the address, salary and flags, so the whole record is read here. If it
        // has been deleted since the listing, the click changes nothing.
        const std::optional<StoredStaff> stored = readStaff(db(), StaffRowIds[size_t(gridRow)]);
        if (!stored) return;
        const StaffMember& m = stored->member;
        const qint64 me = session().CurrentStaffId;
        const bool admin = IsAdmin(me);
        FirstNametxt->setText(m.firstName);
        LastNametxt->setText(m.lastName);
        UserNametxt->setText(m.userName);
        // The stored password isn't shown. Leaving the box empty makes saveStaff keep the existing
        // hash.
        Passwordtxt->clear();
        // The user name and password can be changed by their owner or an administrator.
        // SaveBut_Click still reads the locked boxes and gets the stored name and an empty
        // password, so both stay as they are.
        const bool ownBoxes = stored->id == me || admin;
        UserNametxt->setEnabled(ownBoxes);
        Passwordtxt->setEnabled(ownBoxes);
        Addresstxt->setText(m.address);
        Citytxt->setText(m.city);
        Phonetxt->setText(m.phone);
        Mobiletxt->setText(m.mobile);
        Emailtxt->setText(m.email);
        Commenttxt->setText(m.comment);
        // The salary is taken as fixed unless a percentage is stored. A fixed 3000 with percent 0
        // keeps Option2, while fixed 0 with percent 12 switches to Option1 and shows 12; if both
        // were set, the percentage would win.
        Option2->setChecked(true);
        Salarytxt->setText(QStringLiteral("0"));
        if (stored->fixSalary != 0) Salarytxt->setText(plainSalary(stored->fixSalary));
        if (stored->salaryPercent != 0) {
            Option1->setChecked(true);
            Salarytxt->setText(plainSalary(stored->salaryPercent));
        }
        ActiveCheck->setChecked(m.active);
        AdminCheck->setChecked(m.admin);
        AdminCheck->setEnabled(admin);
        DeleteBut->setEnabled(true);
        PermissionBut->setEnabled(true);
        // Set after the boxes are filled, so edit mode begins with the whole record on show.
        LoadedStaffId = stored->id;
        StaffEditMode = true;
    });
}

// Gathers the boxes into a StaffMember, settles the admin flag, and leaves the other checks to
// saveStaff. A refusal keeps the typed values and the edit state, so the user can correct one box
// and save again.
void StaffFrm::SaveBut_Click() {
    RunGuarded([&] {
        StaffMember m;
        m.firstName = FirstNametxt->text();
        m.lastName = LastNametxt->text();
        m.userName = UserNametxt->text();
        m.password = Passwordtxt->text();
        m.address = Addresstxt->text();
        m.city = Citytxt->text();
        m.phone = Phonetxt->text();
        m.mobile = Mobiletxt->text();
        m.email = Emailtxt->text();
        m.comment = Commenttxt->text();
        m.byPercent = Option1->isChecked();
        // Text that gives no amount stops here with its own message; a parsed amount of 0 goes on
        // and is refused by saveStaff.
        const std::optional<double> salary = ParseCurrencyAmount(Salarytxt->text());
        if (!salary) {
            showError(AmountOutOfRangeMessage());
            Salarytxt->setFocus();
            return;
        }
        m.salary = *salary;
        m.active = ActiveCheck->isChecked();
        m.admin = AdminCheck->isChecked();
        const bool editing = StaffEditMode;
        if (editing) {
            // What only an administrator may change keeps its stored value for the others.
            const std::optional<StoredStaff> stored = readStaff(db(), LoadedStaffId);
            // Someone who isn't an administrator keeps the stored flag when editing, and a new
            // member they add gets none, whatever the check box says.
            if (stored && !IsAdmin(session().CurrentStaffId)) m.admin = stored->member.admin;
        } else if (!IsAdmin(session().CurrentStaffId)) {
            m.admin = false;
        }
        // An id of 0 tells saveStaff to insert.
        const StaffSaveResult result = saveStaff(db(), m, editing ? LoadedStaffId : 0);
        if (result.refusal != StaffRefusal::None) {
            showError(refusalText(result.refusal, m.userName));
            // Puts the cursor in the box the refusal is about. The default branch serves Salary,
            // since None has been ruled out above.
            QLineEdit* focus = nullptr;
            switch (result.refusal) {
            case StaffRefusal::FirstName: focus = FirstNametxt; break;
            case StaffRefusal::LastName: focus = LastNametxt; break;
            case StaffRefusal::UserName:
            case StaffRefusal::UserNameControl:
            case StaffRefusal::UserNameTaken: focus = UserNametxt; break;
            case StaffRefusal::Password:
            case StaffRefusal::PasswordControl: focus = Passwordtxt; break;
            default: focus = Salarytxt; break;
            }
            focus->setFocus();
            return;
        }
        showInfo(editing ? QStringLiteral("تم تعديل البيانات") : QStringLiteral("تم حفظ البيانات"));
        PrepareForm();
        FillFG();
    });
}

// The member with id 1 can't be deleted; that is tested after the confirmation, so the question
// appears for it too. The button is enabled only while a member is loaded.
void StaffFrm::DeleteBut_Click() {
    RunGuarded([&] {
        if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
        if (LoadedStaffId == 1) {
            showError(QStringLiteral("You can not do delete operation, this is the administrator"));
            return;
        }
        deleteStaff(db(), LoadedStaffId);
        showInfo(QStringLiteral("تم حذف البيانات"));
        PrepareForm();
        FillFG();
    });
}

void StaffFrm::PermissionBut_Click() {
    RunGuarded([&] {
        if (!IsAdmin(session().CurrentStaffId)) {
            showError(kRefusedAdminText);
            return;
        }
        // The rights window gets its member through the session, so the id has to be set before
        // the modal show.
        session().PermissionStaffId = LoadedStaffId;
        forms().show<PermissionFrm>(ShowMode::Modal);
    });
}

// Starting a new member is a full reload: besides clearing the boxes it resets the search, lists
// again, and sizes and centres the window.
void StaffFrm::ownerButton7_Click() { Form_Load(); }

void StaffFrm::ownerButton2_Click() { forms().unload(this); }

// A greyed grid holds no list, so nothing is printed from its blank row.
void StaffFrm::ownerButton1_Click() {
    if (!StaffFG->isEnabled()) return;
    PrintStaffList(reports::gridText(*StaffFG->model()));
}

}  // namespace tirvex

/*
 * Builds the settings window and runs its company, guarantee and e-invoice seller pages, together
 * with the switch to the backup and information pages. The constructor stacks the five pages in
 * the same spot and showOnly leaves one in view; the stored company values are read later, by
 * Form_Load. Database access and saving run inside guarded, so a failure ends in a message box
 * instead of leaving a Qt slot. The company and seller saves share one stored record: they read it
 * afresh, replace the fields of their own page, check them and write the whole record back. The
 * tax choices of the company page are kept apart from that record, under the application settings.
 */
#include "settings/BackupFiles.h"
#include "settings/SetupFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextCursor>
#include <limits>
#include <optional>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "core/Pictures.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "core/WindowRoutines.h"
#include "einvoice/NineTagQr.h"
#include "reports/FieldFormat.h"
#include "reports/ReportPrint.h"
#include "settings/CompanyLogo.h"

Q_LOGGING_CATEGORY(lcSettings, "tirvex.settings")

namespace tirvex {

namespace {

// Layout units that twips() turns into pixels, with horizontal positions counted from the right
// edge. A page begins 2400 from the right and is 9480 wide, so it ends at 11880 and leaves 120
// free at the left of the 12000. Downwards it takes 120 + 8760 = 8880 of the 9105.
constexpr int kWidth = 12000;
constexpr int kHeight = 9105;
constexpr int kPageWidth = 9480;
constexpr int kPageHeight = 8760;

// The hex form beside it puts blue first: EF is red 239, F4 is green 244 and F8 is blue 248.
const QColor kRestColour(239, 244, 248);  // &HF8F4EF
const QColor kFocusColour(255, 255, 255);

// One right covers opening the company, backup, guarantee and seller pages and their saves here.
const QString kSettingsRight = QStringLiteral("Check8");
// This pair and a key name together address a stored setting. Changing either one would cut
// Form_Load off from the WithTaxOrNo values already saved.
const QString kAppKey = QStringLiteral("ORVA");
const QString kSection = QStringLiteral("software");
const QString kSavedText = QStringLiteral("تم حفظ البيانات");
// Why a save stops: the box that needs filling takes the focus.
const QString kNoCompanyNameText = QStringLiteral("أدخل اسم الشركة في بيانات الشركة");
const QString kNoTaxNumberText = QStringLiteral("من فضلك أدخل الرقم الضريبي");
const QString kNoVatRateText = QStringLiteral("من فضلك أدخل نسبة الضريبة المضافة");
const QString kNoSalesGuaranteeText = QStringLiteral("من فضلك أدخل نص ضمان المبيعات");
const QString kNoRepairGuaranteeText = QStringLiteral("من فضلك أدخل نص ضمان الصيانة");
// Shown in the label under the picture, not in a message box, so a missing logo does not hold up
// loading.
const QString kNoLogoText = QStringLiteral("Can't find the logo.jpg in application directory");

// Entries are parted by double semicolons and the patterns inside one by blanks. The last entry
// admits any file, so the filter is only a convenience and ReplaceLogo decides what is accepted.
const QString kLogoFilter = QStringLiteral(
    "All Picture Files (*.bmp *.dib *.gif *.jpg *.wmf *.emf *.ico *.cur);;Bitmaps (*.bmp *.dib);;GIF Images (*.gif);;"
    "JPEG Images (*.jpg);;Metafiles (*.wmf *.emf);;Icons (*.ico *.cur);;All Files (*.*)");

// Runs a handler; an unexpected failure ends it with its description in an error box. False then.
template <class F>
bool guarded(F&& handler) {
    // DbError has its own branch because it also carries the SQL text, which goes to the log while
    // the user sees just the message. A thrown type that is neither DbError nor a std::exception
    // still passes through.
    try {
        handler();
        // A plain return inside the handler ends only the lambda, so a refused right or a failed
        // check also counts as true here. False means that something was thrown.
        return true;
    } catch (const DbError& e) {
        qCWarning(lcSettings) << e.message() << "in" << e.sql();
        Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
    } catch (const std::exception& e) {
        Platform::instance().message(shownFailureText(QString::fromUtf8(e.what())), kDefaultTitle, MsgIcon::Critical);
    }
    return false;
}

// Changes only the background role of the box's own palette; its text and selection colours stay
// as they were.
void paintRest(QWidget* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, kRestColour);
    box->setPalette(p);
}

// Pages get the same rectangle, so two visible at once would cover each other. Showing one has to
// go through showOnly.
QFrame* makePage(QWidget* parent, const char* name) {
    auto* page = makeNamed<QFrame>(parent, name);
    page->setFrameShape(QFrame::StyledPanel);
    place(page, kWidth, 2400, 120, kPageWidth, kPageHeight);
    return page;
}

// Positions are reckoned against kPageWidth, so the parent must be a page and not the form itself.
// makeBox has the same condition.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int right, int top, int width, int height = 285) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, kPageWidth, right, top, width, height);
    return l;
}

QLineEdit* makeBox(QWidget* parent, const char* name, int right, int top, int width) {
    auto* box = makeNamed<QLineEdit>(parent, name);
    // QLineEdit would otherwise cut its text at 32767 characters.
    box->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
    place(box, kPageWidth, right, top, width, 315);
    paintRest(box);
    return box;
}

// Takes the parent's width because these buttons sit both on the form (12000) and on the pages
// (9480); the wrong width would shift the button sideways.
OwnerButton* pageButton(QWidget* parent, int parentWidth, const char* name, const QString& caption, int right, int top,
                        int width, int height = 495) {
    OwnerButton* b = captionButton(parent, name, caption);
    place(b, parentWidth, right, top, width, height);
    return b;
}

// A guarantee box turns white on entry and selects as many characters from the caret as it holds
// (the whole text when the caret stands at its start); it returns to the rest colour on leaving.
class GuaranteeBoxRules : public QObject {
public:
    // The box is the parent, so Qt deletes the rules with it and makeTextArea need not keep the
    // pointer.
    explicit GuaranteeBoxRules(QPlainTextEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box being destroyed is a QPlainTextEdit no more when its focus goes.
        auto* box = qobject_cast<QPlainTextEdit*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::FocusIn) {
            QPalette p = box->palette();
            p.setColor(QPalette::Base, kFocusColour);
            box->setPalette(p);
            QTextCursor cursor = box->textCursor();
            const int from = cursor.position();
            // characterCount also counts the closing paragraph mark, so one less is the length of
            // the text and the last position a cursor may take.
            const int end = box->document()->characterCount() - 1;
            // Moving without KeepAnchor drops an earlier selection and sets the anchor at the
            // caret.
            cursor.setPosition(from);
            // In a text of 10 characters a caret at 0 selects 0 to 10. A caret at 4 would reach
            // 14, which is held to 10, so 4 to 10 is selected. The bound is needed because
            // QTextCursor refuses a position past the end and would leave nothing selected.
            cursor.setPosition(std::min(end, from + end), QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);
        } else if (event->type() == QEvent::FocusOut) {
            paintRest(box);
        }
        // The filter only watches: false lets the box go on to handle the focus event itself,
        // caret included.
        return false;
    }
};

QPlainTextEdit* makeTextArea(QWidget* parent, const char* name, int top) {
    auto* box = makeNamed<QPlainTextEdit>(parent, name);
    place(box, kPageWidth, 240, top, 9000, 3120);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The default option is copied, altered and set back, so its other settings survive. Being the
    // document's default, it also holds for texts put in later by setPlainText.
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    box->document()->setDefaultTextOption(option);
    paintRest(box);
    new GuaranteeBoxRules(box);
    return box;
}

}  // namespace

// Widgets are created first, then one page is shown, and the signals are connected last, so
// nothing set while building can reach a handler.
SetupFrm::SetupFrm() {
    setObjectName(QStringLiteral("SetupFrm"));
    setWindowTitle(QStringLiteral("إعدادات"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kWidth), twips(kHeight));

    // Page buttons down the right edge, the close button at the foot.
    PersonalBut = pageButton(this, kWidth, "PersonalBut", QStringLiteral("بيانات الشركة"), 120, 240, 2160);
    ownerButton1 = pageButton(this, kWidth, "ownerButton1", QStringLiteral("النسخ الاحتياطي"), 120, 840, 2160);
    InfoBut = pageButton(this, kWidth, "InfoBut", QStringLiteral("PLKZ + عن"), 120, 1440, 2160);
    GuranteeBut = pageButton(this, kWidth, "GuranteeBut", QStringLiteral("نص الضمان"), 120, 2040, 2160);
    SellerBut = pageButton(this, kWidth, "SellerBut", QStringLiteral("الفاتورة الإلكترونية"), 120, 2640, 2160);
    ownerButton10 = pageButton(this, kWidth, "ownerButton10", QStringLiteral("خروج"), 120, 8280, 2160);

    // The company page.
    LogoFrame = makePage(this, "LogoFrame");
    // One line of the company page. The label spans 240 to 2880 from the right, which leaves 120
    // before the box at 3000, and it sits 30 lower than the box to line up with the text in it.
    const auto row = [this](const char* labelName, const QString& label, const char* boxName, int top, int width = 3840) {
        makeLabel(LogoFrame, labelName, label, 240, top + 30, 2640);
        return makeBox(LogoFrame, boxName, 3000, top, width);
    };
    Nametxt = row("Label1", QStringLiteral("اسم الشركة"), "Nametxt", 360);
    Addresstxt = row("Label2", QStringLiteral("العنوان"), "Addresstxt", 840);
    Teletxt = row("Label3", QStringLiteral("الهاتف و الجوال"), "Teletxt", 1320);
    // A bold heading without a box of its own; the two currency words follow in the rows below it.
    QLabel* currency = makeLabel(LogoFrame, "Label4", QStringLiteral("العملة"), 240, 1860, 2640);
    QFont bold = currency->font();
    bold.setBold(true);
    currency->setFont(bold);
    Om1 = row("Label5", QStringLiteral("قيمة كبرى"), "Om1", 2280);
    Om2 = row("Label6", QStringLiteral("قيمة صغرى"), "Om2", 2760);
    TaxNotxt = row("Label8", QStringLiteral("الرقم الضريبي - يكتب الرقم فقط"), "TaxNotxt", 3300);
    Tax_add = row("Label9", QStringLiteral("القيمة المضافة"), "Tax_add", 3780, 1200);
    // The rate box ends at 3000 + 1200 = 4200, so the percent sign at 4320 stands just past it.
    // Widening the box means moving the sign.
    makeLabel(LogoFrame, "Label10", QStringLiteral("%"), 4320, 3810, 300);
    for (QLineEdit* box : {Nametxt, Addresstxt, Teletxt}) colourOnFocus(box, kFocusColour, kRestColour);

    Option9 = makeNamed<QRadioButton>(LogoFrame, "Option9");
    Option9->setText(QStringLiteral("الأسعار بالمخزون شاملة الضريبة"));
    place(Option9, kPageWidth, 240, 4380, 6600, 300);
    Option1 = makeNamed<QRadioButton>(LogoFrame, "Option1");
    Option1->setText(QStringLiteral("الأسعار بالمخزون غير شاملة الضريبة"));
    place(Option1, kPageWidth, 240, 4740, 6600, 300);
    // Radio buttons with the same parent exclude one another, so checking one clears the other.
    // This is the state that remains if Form_Load fails early.
    Option1->setChecked(true);
    ActiveRest = makeNamed<QCheckBox>(LogoFrame, "ActiveRest");
    ActiveRest->setText(QStringLiteral("تفعيل القيمة المضافة بمرتجع المبيعات"));
    place(ActiveRest, kPageWidth, 240, 5220, 6600, 300);
    ownerButton7 = pageButton(LogoFrame, kPageWidth, "ownerButton7", QStringLiteral("حفظ"), 3000, 5820, 1560);

    LogoImg = makeNamed<QLabel>(LogoFrame, "LogoImg");
    LogoImg->setFrameShape(QFrame::Box);
    LogoImg->setAlignment(Qt::AlignCenter);
    place(LogoImg, kPageWidth, 7080, 360, 2160, 2160);
    Logolbl = makeLabel(LogoFrame, "Logolbl", QString(), 7080, 2640, 2160, 900);
    Logolbl->setWordWrap(true);
    Logolbl->setAlignment(Qt::AlignCenter);
    ownerButton2 = pageButton(LogoFrame, kPageWidth, "ownerButton2", QStringLiteral("تحميل الشعار"), 7080, 3660, 2160);

    // The backup page.
    BackupFrame = makePage(this, "BackupFrame");
    Label7 = makeLabel(BackupFrame, "Label7", QStringLiteral("مسار النسخة الاحتياطية :"), 240, 390, 2400);
    Pathtxt = makeBox(BackupFrame, "Pathtxt", 2760, 360, 5640);
    // The user cannot type here, but a setText from code still raises textChanged and so runs
    // Pathtxt_Change.
    Pathtxt->setReadOnly(true);
    colourOnFocus(Pathtxt, kFocusColour, kRestColour);
    ownerButton5 = pageButton(BackupFrame, kPageWidth, "ownerButton5", QStringLiteral("..."), 8520, 330, 600, 375);
    FG = makeNamed<QTableWidget>(BackupFrame, "FG");
    place(FG, kPageWidth, 240, 900, 9000, 5400);
    FG->verticalHeader()->hide();
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SaveBut = pageButton(BackupFrame, kPageWidth, "SaveBut", QStringLiteral("نسخة احتياطية"), 240, 6480, 2880);
    ownerButton3 = pageButton(BackupFrame, kPageWidth, "ownerButton3", QStringLiteral("استرجاع نسخة احتياطية"), 3300, 6480, 2880);
    ownerButton4 = pageButton(BackupFrame, kPageWidth, "ownerButton4", QStringLiteral("حذف نسخة احتياطية"), 6360, 6480, 2880);
    ownerButton9 = pageButton(BackupFrame, kPageWidth, "ownerButton9", QStringLiteral("ترحيل البيانات و بدء مدة مالية جديدة"),
                              240, 7200, 9000);
    // Gives the table its headings before the page is first opened; ownerButton1_Click repeats it
    // on each visit it lets in.
    FGOrder();

    // The information page: fixed texts and the program's picture.
    InfoFrame = makePage(this, "InfoFrame");
    auto* picture = makeNamed<QLabel>(InfoFrame, "InfoPicture");
    picture->setPixmap(ProgramIcon().pixmap(twips(1920), twips(1920)));
    picture->setAlignment(Qt::AlignCenter);
    place(picture, kPageWidth, 240, 1200, 9000, 2160);
    auto* product = makeLabel(InfoFrame, "InfoProduct", QStringLiteral("Tirvana - Tirvex"), 240, 3600, 9000, 480);
    product->setAlignment(Qt::AlignCenter);
    QFont big = product->font();
    big.setPointSizeF(14);
    big.setBold(true);
    product->setFont(big);
    auto* vendor = makeLabel(InfoFrame, "InfoVendor", QStringLiteral("PLKZ +"), 240, 4200, 9000, 400);
    vendor->setAlignment(Qt::AlignCenter);

    // The guarantee texts page.
    GuranteeFrm = makePage(this, "GuranteeFrm");
    makeLabel(GuranteeFrm, "Label11", QStringLiteral("نص الضمان و الكفالة بفاتورة المبيعات"), 240, 240, 9000);
    Guranteetxt = makeTextArea(GuranteeFrm, "Guranteetxt", 600);
    makeLabel(GuranteeFrm, "Label12", QStringLiteral("نص الضمان و الكفالة ببطاقة الصيانة"), 240, 3960, 9000);
    MaintGuranteetxt = makeTextArea(GuranteeFrm, "MaintGuranteetxt", 4320);
    ownerButton6 = pageButton(GuranteeFrm, kPageWidth, "ownerButton6", QStringLiteral("حفظ"), 240, 7800, 1560);

    // The seller's details of the tax authority's documents.
    SellerFrm = makePage(this, "SellerFrm");
    // The same spacing as the company rows, but with the seller page as parent.
    const auto sellerRow = [this](const char* labelName, const QString& label, const char* boxName, int top, int width = 3840) {
        makeLabel(SellerFrm, labelName, label, 240, top + 30, 2640);
        return makeBox(SellerFrm, boxName, 3000, top, width);
    };
    SellerIdtxt = sellerRow("Label20", QStringLiteral("رقم تعريف البائع"), "SellerIdtxt", 360);
    makeLabel(SellerFrm, "Label21", QStringLiteral("نوعه"), 240, 870, 2640);
    SellerSchemeCmb = makeNamed<QComboBox>(SellerFrm, "SellerSchemeCmb");
    // The blank entry must stay first: index 0 stands for no type chosen, and fillSellerPage falls
    // back on it.
    SellerSchemeCmb->addItem(QString());
    SellerSchemeCmb->addItems(SellerIdSchemes());
    place(SellerSchemeCmb, kPageWidth, 3000, 840, 1800, 315);
    Streettxt = sellerRow("Label22", QStringLiteral("الشارع"), "Streettxt", 1320);
    BuildingNotxt = sellerRow("Label23", QStringLiteral("رقم المبنى"), "BuildingNotxt", 1800, 1200);
    Districttxt = sellerRow("Label24", QStringLiteral("الحي"), "Districttxt", 2280);
    Citytxt = sellerRow("Label25", QStringLiteral("المدينة"), "Citytxt", 2760);
    PostalCodetxt = sellerRow("Label26", QStringLiteral("الرمز البريدي"), "PostalCodetxt", 3240, 1200);
    AdditionalNotxt = sellerRow("Label27", QStringLiteral("الرقم الإضافي"), "AdditionalNotxt", 3720, 1200);
    EInvoicingChk = makeNamed<QCheckBox>(SellerFrm, "EInvoicingChk");
    EInvoicingChk->setText(QStringLiteral("تفعيل الربط مع هيئة الزكاة والضريبة والجمارك"));
    place(EInvoicingChk, kPageWidth, 240, 4320, 6600, 300);
    SellerSave = pageButton(SellerFrm, kPageWidth, "SellerSave", QStringLiteral("حفظ"), 240, 7800, 1560);

    // Must come after the fifth page is made, because showOnly touches all five pointers.
    showOnly(LogoFrame);

    // Each call puts the second widget right after the first, so the pairs have to be listed in
    // the order of the chain. The two guarantee boxes form a pair of their own on another page.
    setTabOrder(Nametxt, Addresstxt);
    setTabOrder(Addresstxt, Teletxt);
    setTabOrder(Teletxt, Om1);
    setTabOrder(Om1, Om2);
    setTabOrder(Om2, TaxNotxt);
    setTabOrder(TaxNotxt, Tax_add);
    setTabOrder(Tax_add, Option9);
    setTabOrder(Option9, Option1);
    setTabOrder(Option1, ActiveRest);
    setTabOrder(Guranteetxt, MaintGuranteetxt);

    connect(PersonalBut, &OwnerButton::Click, this, &SetupFrm::PersonalBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &SetupFrm::ownerButton1_Click);
    connect(InfoBut, &OwnerButton::Click, this, &SetupFrm::InfoBut_Click);
    connect(GuranteeBut, &OwnerButton::Click, this, &SetupFrm::GuranteeBut_Click);
    connect(SellerBut, &OwnerButton::Click, this, &SetupFrm::SellerBut_Click);
    connect(SellerSave, &OwnerButton::Click, this, &SetupFrm::SellerSave_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &SetupFrm::ownerButton10_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &SetupFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &SetupFrm::ownerButton2_Click);
    connect(ownerButton6, &OwnerButton::Click, this, &SetupFrm::ownerButton6_Click);
    connect(Pathtxt, &QLineEdit::textChanged, this, &SetupFrm::Pathtxt_Change);
    connect(FG, &QTableWidget::cellClicked, this, &SetupFrm::FG_Click);
    connect(ownerButton5, &OwnerButton::Click, this, &SetupFrm::ownerButton5_Click);
    connect(SaveBut, &OwnerButton::Click, this, &SetupFrm::SaveBut_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &SetupFrm::ownerButton3_Click);
    connect(ownerButton4, &OwnerButton::Click, this, &SetupFrm::ownerButton4_Click);
    connect(ownerButton9, &OwnerButton::Click, this, &SetupFrm::ownerButton9_Click);
}

// The window is placed and filled under guarded; the tax choice and the jump to the backup page
// follow only if that went through.
void SetupFrm::Form_Load() {
    const bool loaded = guarded([&] {
        move(x(), 0);
        CenterChildWithoutClose(this);
        fillCompanyPage();
        // Restoring and deleting start disabled, as the table holds nothing but its blank row at
        // this point.
        ownerButton3->setEnabled(false);
        ownerButton4->setEnabled(false);
    });
    if (!loaded) return;
    // A missing or unreadable setting counts as prices without VAT.
    bool numeric = false;
    // ownerButton7_Click writes "1" for Option9 and "0" for Option1. An empty or non-numeric text
    // leaves numeric false and so selects Option1.
    const int withTax = GetSetting(kAppKey, kSection, QStringLiteral("WithTaxOrNo")).toInt(&numeric);
    (numeric && withTax == 1 ? Option9 : Option1)->setChecked(true);
    ActiveRest->setChecked(false);
    // Goes through the button's handler, so the right is checked here too; if it is refused, the
    // page already in view stays.
    if (session().SetupForBackup) ownerButton1_Click();
}

// Resets the session-wide flag, so the next opening does not jump to the backup page again unless
// it is set anew.
void SetupFrm::Form_Unload() { session().SetupForBackup = false; }

void SetupFrm::fillCompanyPage() {
    const CompanySetup s = readCompanySetup();
    if (!s.found) {
        // The currency words keep what they show, and the logo is not looked at.
        for (QLineEdit* box : {Nametxt, Addresstxt, Teletxt, TaxNotxt}) box->clear();
        // A zero instead of a blank, because ownerButton7_Click stops at an empty rate box.
        Tax_add->setText(QStringLiteral("0"));
        return;
    }
    Nametxt->setText(s.company);
    Addresstxt->setText(s.address);
    Teletxt->setText(s.tel);
    Om1->setText(s.om1);
    Om2->setText(s.om2);
    TaxNotxt->setText(s.taxNo);
    Tax_add->setText(reports::plainNumberText(s.vatRate));
    const QString path = reports::logoPath();
    // The logo lives in a file of its own, not in the company record, so its presence is checked
    // separately and its absence leaves the filled boxes untouched.
    if (QFile::exists(path)) {
        Logolbl->clear();
        showLogo(ReadLogoPicture(path));
    } else {
        Logolbl->setText(kNoLogoText);
    }
}

// Serves both the loading of the page and a newly chosen logo. A null picture empties the label,
// so no former logo stays on show.
void SetupFrm::showLogo(const QImage& picture) {
    if (picture.isNull()) {
        LogoImg->clear();
        return;
    }
    const QSize room = LogoImg->contentsRect().size();
    // Shrinks but never enlarges. With room for 140 by 140, a picture of 100 by 50 is unchanged by
    // boundedTo and shown as it is; one of 400 by 100 becomes 140 by 100 there, differs, and is
    // scaled to 140 by 35 with its proportions kept.
    LogoImg->setPixmap(QPixmap::fromImage(picture.size().boundedTo(room) == picture.size()
                                              ? picture
                                              : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Hides the other pages in the same pass. A widget that is not one of the five would hide them
// all, and a new page has to be added both here and in shownPage.
void SetupFrm::showOnly(QWidget* page) {
    for (QWidget* frame : {static_cast<QWidget*>(LogoFrame), static_cast<QWidget*>(BackupFrame),
                           static_cast<QWidget*>(InfoFrame), static_cast<QWidget*>(GuranteeFrm),
                           static_cast<QWidget*>(SellerFrm)})
        frame->setVisible(frame == page);
}

// Asks isHidden, not isVisible: isVisible is false for every page while the form itself is not on
// screen, whereas isHidden still tells which page showOnly chose. Null means that all five are
// hidden.
QWidget* SetupFrm::shownPage() const {
    for (QWidget* frame : {static_cast<QWidget*>(LogoFrame), static_cast<QWidget*>(BackupFrame),
                           static_cast<QWidget*>(InfoFrame), static_cast<QWidget*>(GuranteeFrm),
                           static_cast<QWidget*>(SellerFrm)})
        if (!frame->isHidden()) return frame;
    return nullptr;
}

// Does not read the record again, so unsaved edits on the company page survive a visit to another
// page, unlike those on the guarantee and seller pages.
void SetupFrm::PersonalBut_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight)) return;
        showOnly(LogoFrame);
    });
}

void SetupFrm::ownerButton1_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight)) return;
        showOnly(BackupFrame);
        FGOrder();
        {
            // Without the blocker a changed path would run Pathtxt_Change here and then again by
            // the direct call below.
            const QSignalBlocker quiet(Pathtxt);
            Pathtxt->setText(savedBackupFolder());
        }
        // Called directly because textChanged does not fire when the folder equals the text
        // already in the box, and FGOrder has just emptied the table.
        Pathtxt_Change();
    });
}

// Needs neither the right nor guarded: the page holds fixed content and nothing is read.
void SetupFrm::InfoBut_Click() { showOnly(InfoFrame); }

void SetupFrm::GuranteeBut_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight)) return;
        showOnly(GuranteeFrm);
        // Each visit shows the stored texts again; unsaved edits are dropped.
        const GuaranteeTexts texts = readGuaranteeTexts(db());
        // The page is already in view by now; had the read thrown, it would show its former texts
        // behind the error box.
        Guranteetxt->setPlainText(texts.sales);
        MaintGuranteetxt->setPlainText(texts.repairs);
    });
}

void SetupFrm::SellerBut_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight)) return;
        showOnly(SellerFrm);
        // Each visit shows what is stored; unsaved edits are dropped.
        fillSellerPage();
    });
}

// Also runs after a save, so the page then shows the details as read back from storage and not as
// typed.
void SetupFrm::fillSellerPage() {
    const CompanySetup s = readCompanySetup();
    SellerIdtxt->setText(s.sellerId);
    // findText gives -1 for a type that is not in the list; max turns that into 0, the blank
    // entry.
    SellerSchemeCmb->setCurrentIndex(std::max(0, SellerSchemeCmb->findText(s.sellerIdScheme)));
    Streettxt->setText(s.address2.street);
    BuildingNotxt->setText(s.address2.buildingNumber);
    Districttxt->setText(s.address2.district);
    Citytxt->setText(s.address2.city);
    PostalCodetxt->setText(s.address2.postalCode);
    AdditionalNotxt->setText(s.address2.additionalNumber);
    EInvoicingChk->setChecked(s.eInvoicing);
}

void SetupFrm::SellerSave_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight, QString(), kRefusedSettingsText)) return;
        // Starting from the stored record keeps the company page's fields as they are. It also
        // means that the name and tax number checked below are the saved ones, not unsaved edits
        // on that page.
        CompanySetup values = readCompanySetup();
        values.sellerId = SellerIdtxt->text();
        values.sellerIdScheme = SellerSchemeCmb->currentText();
        values.address2 = {Streettxt->text(), BuildingNotxt->text(), Districttxt->text(), Citytxt->text(),
                           PostalCodetxt->text(), AdditionalNotxt->text()};
        values.eInvoicing = EInvoicingChk->isChecked();
        // Each detail's format at its save; with the integration on, all that the documents need.
        const auto refuse = [&](const QString& problem, QWidget* box) {
            // Returns nothing, so a check can write "return refuse(...)" to report, move the focus
            // and leave before anything is stored.
            showError(problem);
            box->setFocus();
        };
        // With no number typed the focus goes to the number box, otherwise to the list of types.
        if (QString p = SellerIdProblem(values.sellerId, values.sellerIdScheme); !p.isEmpty())
            return refuse(p, SellerIdtxt->text().trimmed().isEmpty() ? static_cast<QWidget*>(SellerIdtxt) : SellerSchemeCmb);
        const AddressParts& a = values.address2;
        if (QString p = AddressProblem(a, values.eInvoicing); !p.isEmpty()) {
            // AddressProblem yields only a text, so the box is found by testing the parts again in
            // page order. A blank street, district or city counts only with the integration on:
            // with it off, a blank street and a bad building number lead to BuildingNotxt. The
            // last branch takes whatever is left, so a new rule for another part needs a branch of
            // its own or the focus lands on AdditionalNotxt.
            QLineEdit* box = a.street.trimmed().isEmpty() && values.eInvoicing ? Streettxt
                             : !BuildingNumberProblem(a.buildingNumber).isEmpty() ? BuildingNotxt
                             : a.district.trimmed().isEmpty() && values.eInvoicing ? Districttxt
                             : a.city.trimmed().isEmpty() && values.eInvoicing ? Citytxt
                             : !PostalCodeProblem(a.postalCode).isEmpty() ? PostalCodetxt
                                                                           : AdditionalNotxt;
            return refuse(p, box);
        }
        // Skipped with the integration off, so the seller's details can be filled in before it is
        // switched on.
        if (values.eInvoicing) {
            // The tax number and company name have their boxes on another page, hidden now, so the
            // focus goes to the check box that makes them necessary.
            if (QString p = VatNumberProblem(values.taxNo); !p.isEmpty()) return refuse(p, EInvoicingChk);
            if (values.sellerId.trimmed().isEmpty())
                return refuse(QStringLiteral("أدخل رقم تعريف البائع ونوعه"), SellerIdtxt);
            if (values.company.trimmed().isEmpty()) return refuse(kNoCompanyNameText, EInvoicingChk);
        }
        // Stands outside the block above, so it applies with the integration on or off.
        if (!einvoice::SellerFitsNineTagQr(values.company, values.taxNo))
            return refuse(QStringLiteral("اسم الشركة أطول مما يتسع له رمز الفاتورة الإلكترونية، اختصره ثم أعد الحفظ"), EInvoicingChk);
        // Reached only when no check has refused, so the record is written whole or not at all by
        // this handler.
        writeCompanySetup(db(), values);
        fillSellerPage();
        showInfo(kSavedText);
    });
}

void SetupFrm::ownerButton10_Click() { forms().unload(this); }

void SetupFrm::FGOrder() {
    // clear removes the cells and headings but keeps the row and column counts, so both are set
    // again afterwards. The columns must exist before the labels, and the labels before the
    // alignment loop, which would otherwise get null header items.
    FG->clear();
    FG->setColumnCount(3);
    FG->setRowCount(1);
    FG->setHorizontalHeaderLabels({QStringLiteral("النسخة الاحتياطية"), QStringLiteral("تاريخ و وقت الانشاء"),
                                   QStringLiteral("حجم الملف")});
    // Together 10900, more than the table's width of 9000, so the last column is reached by
    // scrolling sideways.
    const int widths[] = {4000, 3500, 3400};
    for (int c = 0; c < 3; ++c) {
        FG->setColumnWidth(c, twips(widths[c]));
        FG->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Keeps the single blank row from being clicked.
    FG->setEnabled(false);
}

void SetupFrm::ownerButton7_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight, QString(), kRefusedSettingsText)) return;
        // An empty box among these takes the focus, yet the save goes on.
        for (QLineEdit* box : {Nametxt, Addresstxt, Teletxt, Om1, Om2})
            if (box->text().isEmpty()) box->setFocus();
        // The row as stored: what this page does not show (the seller's details) stays as it is.
        CompanySetup values = readCompanySetup();
        // Digits are converted and outer blanks removed before the test, so a box holding only
        // blanks is refused as empty.
        values.taxNo = AsciiDigits(TaxNotxt->text()).trimmed();
        if (values.taxNo.isEmpty()) {
            showError(kNoTaxNumberText);
            TaxNotxt->setFocus();
            return;
        }
        if (Tax_add->text().isEmpty()) {
            showError(kNoVatRateText);
            Tax_add->setFocus();
            return;
        }
        const std::optional<double> rate = ParseCurrencyAmount(Tax_add->text());
        // The order matters: rate may be read only once it is known to hold a value. Text that is
        // no amount and an amount out of range get the same message.
        if (!rate || !IsVatRateInRange(*rate)) {
            showError(VatRateOutOfRangeText());
            Tax_add->setFocus();
            // Selecting the refused rate lets the next keystroke replace it.
            Tax_add->selectAll();
            return;
        }
        values.company = Nametxt->text();
        values.address = Addresstxt->text();
        values.tel = Teletxt->text();
        values.om1 = Om1->text();
        values.om2 = Om2->text();
        values.vatRate = *rate;
        // If this throws, guarded takes over: neither tax setting below is changed and no saved
        // message appears, so the settings cannot run ahead of the record.
        writeCompanySetup(db(), values);
        // Puts the converted, trimmed number back in the box, so the screen matches what was
        // stored.
        TaxNotxt->setText(values.taxNo);
        // Only once the row is stored.
        SaveSetting(kAppKey, kSection, QStringLiteral("WithTaxOrNo"), Option9->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        SaveSetting(kAppKey, kSection, QStringLiteral("ResTax"), ActiveRest->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        showInfo(kSavedText);
    });
}

void SetupFrm::ownerButton2_Click() {
    guarded([&] {
        const QString source = Platform::instance().openFileName({QString(), QString(), QString(), kLogoFilter});
        // An empty name means the dialog was cancelled, and the present logo stays.
        if (source.isEmpty()) return;
        // Takes effect at once: the logo is no part of the company record and does not wait for
        // ownerButton7_Click.
        const LogoResult result = ReplaceLogo(source, reports::logoPath());
        // On a refusal the picture and label on the page are left alone; the log gets the source
        // path and the outcome's number, the user the matching text.
        if (result.outcome != LogoOutcome::Saved) {
            qCWarning(lcSettings) << "logo refused:" << source << int(result.outcome);
            showError(LogoRefusalText(result.outcome));
            return;
        }
        // Shows the picture handed back with the result, which saves reading the file again, and
        // then removes a "can't find" text left by fillCompanyPage.
        showLogo(result.picture);
        Logolbl->clear();
    });
}

void SetupFrm::ownerButton6_Click() {
    guarded([&] {
        if (!CheckRight(kSettingsRight, QString(), kRefusedSettingsText)) return;
        // Both boxes are checked before either text is written. With the sales text filled and the
        // repair text empty, nothing is stored and the focus goes to MaintGuranteetxt. Only a
        // truly empty box is refused; blanks or line breaks count as text.
        for (QPlainTextEdit* box : {Guranteetxt, MaintGuranteetxt}) {
            if (box->toPlainText().isEmpty()) {
                showError(box == Guranteetxt ? kNoSalesGuaranteeText : kNoRepairGuaranteeText);
                box->setFocus();
                return;
            }
        }
        writeGuaranteeTexts(db(), Guranteetxt->toPlainText(), MaintGuranteetxt->toPlainText());
        showInfo(kSavedText);
    });
}

}  // namespace tirvex

/*
 * Runs the form on which a barcode label is set up, previewed, saved, copied and printed. The
 * controls write into one BarcodeLabel, BarcodeX1, and refresh() then asks the preview to redraw
 * from it, so that saving, copying and printing work from the same label. Sizes are held in twips
 * and converted to pixels or to the chosen unit where needed. Form_Load restores the stored
 * settings with drawing held back by loading_, and Form_Unload writes them back. The label texts
 * come from one of three sources, gathered by sourceBoxes() for the functions that step from the
 * first label text to the next.
 */
#include "labels/Form1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cfenv>
#include <cmath>

#include "catalogue/ProductsFrm.h"
#include "database/FailureTexts.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Pictures.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/UserSettings.h"
#include "labels/LabelSheet.h"
#include "labels/StandardLabel.h"
#include "labels/frmPrint.h"

namespace tirvex {

namespace {

// The application name and section locate the stored settings; changing either one makes the form
// start from its defaults.
const QString kApp = QStringLiteral("VerorevIvovivi2");
const QString kSection = QStringLiteral("Form1");
const QString kCountMissing = QStringLiteral("من فضلك ادخل العدد المطلوب طباعته");
constexpr int kPreviewZoom = 4;  // the preview is drawn finer than the screen, then shrunk

QString setting(const char* key, const QString& fallback = QString()) {
    return GetSetting(kApp, kSection, QString::fromLatin1(key), fallback);
}
void store(const char* key, const QString& value) { SaveSetting(kApp, kSection, QString::fromLatin1(key), value); }
// Written as "1" or "0" because setCheck and Form_Load read these flags back as numbers.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Whole numbers as the original rounds them: halves to the even neighbour.
double roundEven(double v) {
    // The rounding mode belongs to the whole thread, so it is set for this one call and put back
    // afterwards. With it 2.5 gives 2 and 3.5 gives 4, where std::lround would give 3 and 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return r;
}

// The list is read once, on first use, and kept until the program ends. It stands inside the
// function because the font database needs the running application object, which does not exist
// yet when namespace-level statics are built.
const QStringList& fontFamilies() {
    static const QStringList families = QFontDatabase::families();
    return families;
}

// Returns the widget so that it can be created, named and assigned in one expression. It needs no
// more than setObjectName, so it serves the menu actions as well as the widgets.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A stored value that rounds to neither 0 nor 1 leaves the box as it is: 0.5 rounds to 0 and
// clears it, 1.5 rounds to 2 and changes nothing.
void setCheck(QCheckBox* box, const QString& stored) {
    const double v = roundEven(LabelNumber(stored));
    if (v == 0 || v == 1) box->setChecked(v == 1);
}

}  // namespace

// An inch has 1440 twips, so 2880 by 1440 twips is 600 by 300 pixels at 300 dpi and 192 by 96 at
// 96 dpi. Each side is rounded on its own, halves away from zero.
QSize LabelPixels(double widthTwips, double heightTwips, int dpi) {
    return QSize(int(std::lround(widthTwips * dpi / 1440.0)), int(std::lround(heightTwips * dpi / 1440.0)));
}

// Makes a label text fit to be part of a file name: path separators and control characters each
// become "_", so "A/12" gives "A_12". The length stays the same and other characters are kept.
QString SafeFileText(const QString& text) {
    QString safe = text;
    for (QChar& c : safe)
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127) c = u'_';
    return safe;
}

// The preview of the label inside Picture1.
class LabelPreview : public QWidget {
public:
    explicit LabelPreview(Form1* form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("BarcodeX1"));
    }

protected:
    // Draws the label enlarged and shrinks it into the widget. A 192 by 96 widget gets a picture
    // of 768 by 384 pixels at 384 dpi, which is still 2 by 1 inches, so the label is laid out at
    // its real size.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // A copy is changed here, so the enlarged font does not reach the label that is saved and
        // printed. The font size has to be multiplied by hand because it is counted at 96 dots to
        // the inch, whatever dpi is passed.
        BarcodeLabel fine = form_->BarcodeX1;
        fine.fontSize *= kPreviewZoom;
        const QImage image = fine.picture(size() * kPreviewZoom, 96 * kPreviewZoom);
        // A null picture means the label was refused; its plain text in grey then stands in for
        // the bars.
        if (image.isNull()) {
            painter.setPen(Qt::darkGray);
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, fine.text);
            return;
        }
        // Without smoothing the shrinking would pick single source pixels, and thin bars could
        // change width or vanish.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
    }

private:
    // Not owned. The form owns this preview through Picture1, so the pointer stays good as long as
    // the preview can paint.
    Form1* form_;
};

// Builds the controls and gives them their first values before connecting any signal, so none of
// the handlers run from here. The stored settings come later, in Form_Load.
Form1::Form1() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Barcode labeler"));
    // Fixed for this form, whatever layout direction the application uses.
    setLayoutDirection(Qt::LeftToRight);
    resize(640, 460);

    auto* outer = new QVBoxLayout(this);
    menuBar = named(new QMenuBar(this), "menuBar");
    mnuFile = named(menuBar->addMenu(QStringLiteral("&Action")), "mnuFile");
    mnuPrint = named(mnuFile->addAction(QStringLiteral("&Print")), "mnuPrint");
    mnuSave = named(mnuFile->addAction(QStringLiteral("&Save picture")), "mnuSave");
    mnuCopy = named(mnuFile->addAction(QStringLiteral("&Copy")), "mnuCopy");
    mnusep1 = named(mnuFile->addSeparator(), "mnusep1");
    mnuExit = named(mnuFile->addAction(QStringLiteral("E&xit")), "mnuExit");
    outer->setMenuBar(menuBar);

    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    Toolbar1->addAction(ThemePicture(QStringLiteral("edit-copy"), QStyle::SP_FileDialogContentsView),
                        QStringLiteral("Copy"), this, [this] { mnuCopy_Click(); });
    Toolbar1->addAction(ThemePicture(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton),
                        QStringLiteral("Save bitmap"), this, [this] { mnuSave_Click(); });
    Toolbar1->addAction(ThemePicture(QStringLiteral("document-print"), QStyle::SP_DialogOkButton),
                        QStringLiteral("Print labels"), this, [this] { mnuPrint_Click(); });
    outer->addWidget(Toolbar1);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    Label9 = named(new QLabel(QStringLiteral("Barcode:"), this), "Label9");
    Text1 = named(new QLineEdit(QStringLiteral("0123456789"), this), "Text1");
    Check1 = named(new QCheckBox(QStringLiteral("Show text label"), this), "Check1");
    Label4 = named(new QLabel(QStringLiteral("Width:"), this), "Label4");
    Text5 = named(new QLineEdit(this), "Text5");
    Label5 = named(new QLabel(QStringLiteral("Height:"), this), "Label5");
    Text6 = named(new QLineEdit(this), "Text6");
    Option4 = named(new QRadioButton(QStringLiteral("inches"), this), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral("cm"), this), "Option5");
    Label3 = named(new QLabel(QStringLiteral("Font:"), this), "Label3");
    Combo2 = named(new QComboBox(this), "Combo2");
    Combo3 = named(new QComboBox(this), "Combo3");
    Combo3->setEditable(true);
    for (int size : {5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 45, 50,
                     55, 60, 65, 72})
        Combo3->addItem(QString::number(size));
    // Adding to an empty combo box selects its first entry; -1 takes that back before the text is
    // set to "0".
    Combo3->setCurrentIndex(-1);
    Combo3->setEditText(QStringLiteral("0"));
    Label8 = named(new QLabel(QStringLiteral("Title:"), this), "Label8");
    Text9 = named(new QLineEdit(this), "Text9");

    grid->addWidget(Label9, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Check1, 0, 4);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(Text5, 1, 1);
    grid->addWidget(Label5, 1, 2);
    grid->addWidget(Text6, 1, 3);
    grid->addWidget(Option4, 1, 4);
    grid->addWidget(Option5, 1, 5);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Combo2, 2, 1, 1, 2);
    grid->addWidget(Combo3, 2, 3);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(Text9, 3, 1, 1, 5);
    units_ = new QButtonGroup(this);
    units_->addButton(Option4);
    units_->addButton(Option5);

    Frame3 = named(new QGroupBox(QStringLiteral("standard print"), this), "Frame3");
    auto* f3 = new QGridLayout(Frame3);
    Label12 = named(new QLabel(QStringLiteral("3.8 X 2.5"), Frame3), "Label12");
    Label11 = named(new QLabel(QStringLiteral("no. of print"), Frame3), "Label11");
    Text10 = named(new QLineEdit(Frame3), "Text10");
    ownerButton1 = named(new QToolButton(Frame3), "ownerButton1");
    ownerButton1->setIcon(ThemePicture(QStringLiteral("document-print"), QStyle::SP_DialogOkButton));
    ownerButton1->setToolTip(QStringLiteral("Print"));
    f3->addWidget(Label12, 0, 0, 1, 2);
    f3->addWidget(Label11, 1, 0);
    f3->addWidget(Text10, 1, 1);
    f3->addWidget(ownerButton1, 1, 2);
    Frame2 = named(new QGroupBox(QStringLiteral("custom print"), this), "Frame2");
    auto* f2 = new QGridLayout(Frame2);
    Label10 = named(new QLabel(QStringLiteral("no. of print"), Frame2), "Label10");
    PQBtxt = named(new QLineEdit(Frame2), "PQBtxt");
    ownerButton24 = named(new QToolButton(Frame2), "ownerButton24");
    ownerButton24->setIcon(ThemePicture(QStringLiteral("document-print"), QStyle::SP_DialogOkButton));
    ownerButton24->setToolTip(QStringLiteral("Print"));
    f2->addWidget(Label10, 0, 0);
    f2->addWidget(PQBtxt, 0, 1);
    f2->addWidget(ownerButton24, 0, 2);
    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame3);
    frames->addWidget(Frame2);
    outer->addLayout(frames);

    Picture1 = named(new QWidget(this), "Picture1");
    Picture1->setAutoFillBackground(true);
    Picture1->setMinimumSize(200, 120);
    // Picture1 is a plain QWidget, so its resizing can be noticed only through this filter.
    // eventFilter also reads Combo3 for each event it gets, so no filter may be installed before
    // Combo3 exists.
    Picture1->installEventFilter(this);
    // The preview is in no layout; sizeBarcodeX1 sets its size and place by hand.
    BarcodeX1View = new LabelPreview(this, Picture1);
    outer->addWidget(Picture1, 1);

    // These controls are not shown but still count: the handlers, sourceBoxes() and the stored
    // settings read them like the visible ones.
    hiddenControls = named(new QWidget(this), "hiddenControls");
    hiddenControls->hide();
    Label2 = named(new QLabel(QStringLiteral("Format:"), hiddenControls), "Label2");
    Combo1 = named(new QComboBox(hiddenControls), "Combo1");
    Combo1->setEditable(true);
    // The entries must keep the order of typeNames(), since the chosen index is used directly as
    // the label's type code.
    Combo1->addItems(BarcodeLabel::typeNames());
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("EAN-13"));
    Label6 = named(new QLabel(QStringLiteral("Rotation"), hiddenControls), "Label6");
    Combo4 = named(new QComboBox(hiddenControls), "Combo4");
    Combo4->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    // With nothing selected, the choice made in Form_Load is a change even when it is entry 0, so
    // the signal for it is sent.
    Combo4->setCurrentIndex(-1);
    Label7 = named(new QLabel(QStringLiteral("Align"), hiddenControls), "Label7");
    Combo5 = named(new QComboBox(hiddenControls), "Combo5");
    Combo5->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    Combo5->setCurrentIndex(-1);
    Check2 = named(new QCheckBox(QStringLiteral("Scale barcode"), hiddenControls), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("has title"), hiddenControls), "Check3");
    Option1 = named(new QRadioButton(QStringLiteral("Text"), hiddenControls), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Sequence"), hiddenControls), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("Import text file"), hiddenControls), "Option3");
    sources_ = new QButtonGroup(this);
    sources_->addButton(Option1);
    sources_->addButton(Option2);
    sources_->addButton(Option3);
    Text2 = named(new QLineEdit(QStringLiteral("001"), hiddenControls), "Text2");
    Text3 = named(new QLineEdit(QStringLiteral("999"), hiddenControls), "Text3");
    Text7 = named(new QLineEdit(QStringLiteral("(prefix)"), hiddenControls), "Text7");
    Text8 = named(new QLineEdit(QStringLiteral("(sufix)"), hiddenControls), "Text8");
    Text4 = named(new QLineEdit(hiddenControls), "Text4");
    Picture4 = named(new QLabel(hiddenControls), "Picture4");

    connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrint_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { mnuCopy_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(ownerButton1, &QToolButton::clicked, this, [this] { ownerButton1_Click(); });
    connect(ownerButton24, &QToolButton::clicked, this, [this] { ownerButton24_Click(); });

    // From here on each edit goes straight into BarcodeX1 and asks for a redraw. Text1 and Text2
    // both write the label's text, so the one changed last is the one shown.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) { BarcodeX1.text = t; refresh(); });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& t) { BarcodeX1.text = t; refresh(); });
    connect(Text9, &QLineEdit::textChanged, this, [this](const QString& t) { BarcodeX1.title = t; refresh(); });
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { BarcodeX1.showText = on; refresh(); });
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) { BarcodeX1.scale = on; refresh(); });
    connect(Check3, &QCheckBox::toggled, this, [this] { Check3_Click(); });
    // An index of -1 means that no entry is selected; the label then keeps the type it had.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) BarcodeX1.type = i;
        refresh();
    });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Click(); });
    // The text is followed rather than the index, because the box is editable and a size may be
    // typed that is not in the list.
    connect(Combo3, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        BarcodeX1.fontSize = LabelNumber(t);
        BarcodeX1.showText = Check1->isChecked();
        refresh();
    });
    Combo3->lineEdit()->installEventFilter(this);
    Combo3->installEventFilter(this);
    // The label counts its rotation in tenths of a degree, so the entry "90" becomes 900.
    connect(Combo4, &QComboBox::currentIndexChanged, this, [this] {
        BarcodeX1.rotationTenths = int(10 * LabelNumber(Combo4->currentText()));
        refresh();
    });
    // The entries stand in the order of the align codes, 0 left, 1 centre and 2 right; no
    // selection, -1, counts as left.
    connect(Combo5, &QComboBox::currentIndexChanged, this, [this](int i) {
        BarcodeX1.align = std::max(0, i);
        refresh();
    });
    // clicked is sent for the user's click but not for setChecked, which is why Form_Load calls
    // these handlers itself after checking a button.
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Option4, &QRadioButton::clicked, this, [this] { Option4_Click(); });
    connect(Option5, &QRadioButton::clicked, this, [this] { Option5_Click(); });
    // The sizes are read when editing ends, by Enter or by leaving the box, so a half-typed number
    // does not resize the label.
    connect(Text5, &QLineEdit::editingFinished, this, [this] { Text5_Validate(); });
    connect(Text6, &QLineEdit::editingFinished, this, [this] { Text6_Validate(); });
    PQBtxt->installEventFilter(this);
}

Form1::~Form1() = default;

// Restores the settings in an order that matters, since many of these calls set off handlers that
// change BarcodeX1. Anything filled in before this runs, such as the barcode from openFor, would
// be overwritten.
void Form1::Form_Load() {
    // While this is set, refresh() does nothing, so the label is not drawn in its half-restored
    // states.
    loading_ = true;
    // The default size is 2880 by 1440 twips, which is 2 by 1 inches.
    BarcodeWidthTwips = LabelNumber(setting("bcxw", QStringLiteral("2880")));
    BarcodeHeightTwips = LabelNumber(setting("bcxh", QStringLiteral("1440")));
    Text1->setText(setting("Caption", QStringLiteral("0123456789")));
    Text4->setText(setting("text4"));
    Text2->setText(setting("text2", QStringLiteral("001")));
    Text3->setText(setting("text3", QStringLiteral("999")));
    UseInches = int(roundEven(LabelNumber(setting("mesure", QStringLiteral("0")))));
    Combo1->setCurrentIndex(BarcodeLabel::kCode39);
    setCheck(Check2, setting("Scaling", QStringLiteral("0")));
    setCheck(Check1, setting("hasText", QStringLiteral("1")));
    setCheck(Check3, setting("Check3", QStringLiteral("0")));
    // The stored number is brought to its plain form so that it can match an entry exactly. An
    // angle that is not in the list finds -1 and leaves nothing selected.
    Combo4->setCurrentIndex(Combo4->findText(PlainNumberText(LabelNumber(setting("Orientation", QStringLiteral("0"))))));
    Combo5->setCurrentIndex(1);

    // The label is filled directly as well, because a control that already holds its stored value
    // sends no signal. With "hasText" stored as 0, Check1 is already clear and toggled stays
    // silent, so showText would keep its default of true.
    BarcodeX1.type = Combo1->currentIndex();
    BarcodeX1.scale = Check2->isChecked();
    BarcodeX1.rotationTenths = int(10 * LabelNumber(Combo4->currentText()));
    BarcodeX1.showText = Check1->isChecked();
    BarcodeX1.text = Text1->text();
    sizeBarcodeX1();

    if (UseInches != 0) {
        Option4->setChecked(true);
        Option4_Click();
    } else {
        Option5->setChecked(true);
        Option5_Click();
    }

    // Filling the empty list selects its first entry; with the signals blocked that does not reach
    // Combo2_Click and change the label's font.
    Combo2->blockSignals(true);
    Combo2->addItems(fontFamilies());
    Combo2->blockSignals(false);
    const int stored = Combo2->findText(setting("combo2", QStringLiteral("Arial")));
    if (stored >= 0) Combo2->setCurrentIndex(stored);
    if (Combo2->count() > 3) Combo2->setCurrentIndex(3);
    if (Combo2->count() > 7) Combo2->setCurrentIndex(7);
    // Entry 3 of the list 5, 8, 9, 10 and so on is size 10.
    Combo3->setCurrentIndex(3);

    BarcodeX1.fontName = Combo2->currentText();
    BarcodeX1.fontSize = LabelNumber(Combo3->currentText());
    // Replaces the two-decimal figures with up to 15 significant digits, without group separators.
    // setText does not send editingFinished, so the stored twips are not worked out again from the
    // text.
    Text5->setText(QLocale().toString(BarcodeWidthTwips / unitFactor(), 'g', 15).remove(QLocale().groupSeparator()));
    Text6->setText(QLocale().toString(BarcodeHeightTwips / unitFactor(), 'g', 15).remove(QLocale().groupSeparator()));

    // The three buttons exclude one another, so if more than one flag is stored as set, the last
    // one checked here wins.
    const bool o1 = LabelNumber(setting("option1", QStringLiteral("1"))) != 0;
    const bool o2 = LabelNumber(setting("option2", QStringLiteral("0"))) != 0;
    const bool o3 = LabelNumber(setting("option3", QStringLiteral("0"))) != 0;
    if (o1) Option1->setChecked(true);
    if (o2) Option2->setChecked(true);
    if (o3) Option3->setChecked(true);
    // These calls have to come before the title is filled in below, because Option1_Click and
    // Option2_Click clear the label's title.
    if (Option1->isChecked()) Option1_Click();
    if (Option2->isChecked()) Option2_Click();
    if (Option3->isChecked()) Option3_Click();

    // The title starts as the product form's barcode, when that form is open.
    if (!session().AutoLabelPrint)
        if (ProductsFrm* products = forms().loaded<ProductsFrm>()) Text9->setText(products->BarCodetxt->text());

    // Where Tahoma is installed, the form opens with it whatever was selected above; otherwise the
    // earlier choice stays.
    const int tahoma = Combo2->findText(QStringLiteral("Tahoma"));
    if (tahoma >= 0) Combo2->setCurrentIndex(tahoma);
    Combo3->setCurrentText(QStringLiteral("10"));
    // Must be cleared before refresh(), which would otherwise do nothing and leave the restored
    // label undrawn.
    loading_ = false;
    refresh();
}

// Form_Load reads these values back under the same keys, so a key renamed on one side falls back
// to its default on the next load. The sizes are stored in twips, which keeps them independent of
// the chosen unit.
void Form1::Form_Unload() {
    if (auto* sheet = forms().loaded<frmPrint>()) forms().unload(sheet);
    store("bcxw", PlainNumberText(BarcodeWidthTwips));
    store("bcxh", PlainNumberText(BarcodeHeightTwips));
    store("Caption", Text1->text());
    store("text4", Text4->text());
    store("text2", Text2->text());
    store("text3", Text3->text());
    store("mesure", QString::number(UseInches));
    store("bartype", QString::number(Combo1->currentIndex()));
    store("Scaling", flag(Check2->isChecked()));
    store("Orientation", PlainNumberText(LabelNumber(Combo4->currentText())));
    store("hasText", flag(Check1->isChecked()));
    store("combo2", Combo2->currentText());
    store("combo3", Combo3->currentText());
    store("Check3", flag(Check3->isChecked()));
    store("Align", Combo5->currentText());
    store("option1", flag(Option1->isChecked()));
    store("option2", flag(Option2->isChecked()));
    store("option3", flag(Option3->isChecked()));
}

// Setting the two boxes updates BarcodeX1 through their textChanged signals; "Tea" and "5.00" give
// the title "Tea - 5.00". The name and the price are also kept apart, because ownerButton1_Click
// hands them to the standard label separately.
void Form1::openFor(const QString& barcode, const QString& name, const QString& price) {
    openedName_ = name;
    openedPrice_ = price;
    Text1->setText(barcode);
    Text9->setText(name + QStringLiteral(" - ") + price);
}

// Takes a snapshot of the boxes, so the label source functions do not touch the widgets. The kind
// is None when no source button is checked.
LabelSourceBoxes Form1::sourceBoxes() const {
    LabelSourceBoxes b;
    b.kind = Option1->isChecked()   ? LabelSourceKind::FixedText
             : Option2->isChecked() ? LabelSourceKind::Sequence
             : Option3->isChecked() ? LabelSourceKind::TextFile
                                    : LabelSourceKind::None;
    b.Text1 = Text1->text();
    b.Text2 = Text2->text();
    b.Text3 = Text3->text();
    b.Text7 = Text7->text();
    b.Text8 = Text8->text();
    b.Text4 = Text4->text();
    return b;
}

// update() only schedules a repaint, so several changes in a row are drawn together, and the
// preview reads BarcodeX1 when it paints.
void Form1::refresh() {
    if (!loading_) BarcodeX1View->update();
}

// Leaves open just the boxes that belong to the checked source; the other sources keep their texts
// but cannot be edited.
void Form1::enableSources() {
    Text1->setEnabled(Option1->isChecked());
    for (QLineEdit* e : {Text2, Text3, Text7, Text8}) e->setEnabled(Option2->isChecked());
    Text4->setEnabled(Option3->isChecked());
}

// The title is cleared on the label but not in Text9, whose next edit sets it again.
void Form1::Option1_Click() {
    enableSources();
    BarcodeX1.text = Text1->text();
    BarcodeX1.title.clear();
    refresh();
}

void Form1::Option2_Click() {
    enableSources();
    BarcodeX1.text = FirstLabelText(sourceBoxes());
    BarcodeX1.title.clear();
    refresh();
}

void Form1::Option3_Click() {
    enableSources();
    QString field;
    // The tests run from left to right, so the file is read only when a path is given and names a
    // real file. If any of them fails, the label keeps the text it had.
    if (!Text4->text().isEmpty() && QFileInfo(Text4->text()).isFile() && ReadFirstLabelField(Text4->text(), field))
        BarcodeX1.text = field;
    refresh();
}

void Form1::Check3_Click() {
    if (Check3->isChecked()) {
        BarcodeX1.text = FirstLabelText(sourceBoxes());
        BarcodeX1.title = ResetLabelSource(sourceBoxes());
    } else {
        BarcodeX1.title.clear();
    }
    refresh();
}

// Writes the sizes with two decimals and then reads them back, so the label takes exactly the size
// shown: a width of 1.996 units becomes 2.00 units.
void Form1::showSizes(bool) {
    QLocale locale;
    // Keeps the figures free of group separators, so a large size is written as 1234.50 and not
    // 1,234.50.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    Text5->setText(locale.toString(BarcodeWidthTwips / unitFactor(), 'f', 2));
    Text6->setText(locale.toString(BarcodeHeightTwips / unitFactor(), 'f', 2));
    Text5_Validate();
    Text6_Validate();
}

// The unit has to be switched before showSizes runs, because unitFactor() is used there both to
// write the boxes and to read them back.
void Form1::Option4_Click() {
    UseInches = 1;
    showSizes(true);
}

void Form1::Option5_Click() {
    UseInches = 0;
    showSizes(true);
}

// A box without a number keeps the size it had.
void Form1::Text5_Validate() {
    double v = 0;
    // The box holds the chosen unit; multiplying by unitFactor() brings it back to twips, the form
    // in which the size is kept.
    if (readSheetNumber(Text5->text(), v)) BarcodeWidthTwips = unitFactor() * v;
    sizeBarcodeX1();
}

void Form1::Text6_Validate() {
    double v = 0;
    if (readSheetNumber(Text6->text(), v)) BarcodeHeightTwips = unitFactor() * v;
    sizeBarcodeX1();
}

// Gives the preview the label's size in screen pixels, at least 1 by 1, and centres it. In a
// Picture1 400 pixels wide, a label of 192 starts at 104; one of 500 starts at -50, so both ends
// are cut off equally.
void Form1::sizeBarcodeX1() {
    const int w = std::max(1, int(std::lround(BarcodeWidthTwips / kTwipsPerPixel)));
    const int h = std::max(1, int(std::lround(BarcodeHeightTwips / kTwipsPerPixel)));
    BarcodeX1View->resize(w, h);
    BarcodeX1View->move((Picture1->width() - w) / 2, (Picture1->height() - h) / 2);
    refresh();
}

// Closing the window takes the same way out as mnuExit_Click, through forms().unload.
void Form1::closeEvent(QCloseEvent* event) {
    forms().unload(this);
    event->accept();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeBarcodeX1();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::Resize) sizeBarcodeX1();
    if (watched == PQBtxt && event->type() == QEvent::KeyPress) {
        // Backspace, "." and the digits are kept; keys that type nothing (arrows, Tab) pass.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Returning true swallows the key. A letter is one printable character and is stopped;
        // Backspace carries a control character and an arrow key no text, so both go through.
        if (t.size() == 1 && t.at(0).isPrint() && t != u"." && !(t.at(0) >= u'0' && t.at(0) <= u'9')) return true;
    }
    // An editable combo box takes its focus in the line edit inside it, so both are watched. The
    // focus is set back by a queued call, because the change of focus is still under way while
    // this event is handled.
    if ((watched == Combo3 || watched == Combo3->lineEdit()) && event->type() == QEvent::FocusOut &&
        LabelNumber(Combo3->currentText()) == 0) {
        // A size of 0 cannot leave its box.
        QMetaObject::invokeMethod(Combo3, [this] { Combo3->setFocus(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::Combo2_Click() {
    BarcodeX1.fontName = Combo2->currentText();
    BarcodeX1.showText = Check1->isChecked();
    refresh();
}

// In an automatic run the sheet is opened as a plain window, since ownerButton24_Click has to go
// on and press its OKButton itself.
void Form1::mnuPrint_Click() {
    forms().show<frmPrint>(session().AutoLabelPrint ? ShowMode::Window : ShowMode::Modal);
}

void Form1::ownerButton1_Click() {
    const double copies = ParseAmount(Text10->text());
    if (copies == 0) {
        Platform::instance().message(kCountMissing, kDefaultTitle, MsgIcon::Critical);
        Text10->setFocus();
    }
    session().AutoLabelPrint = true;
    // A database error is turned into a message here, as an exception must not leave a handler
    // called from Qt's event loop.
    try {
        Query setup = db().query(QStringLiteral("SELECT Company FROM Setup WHERE id = 1"));
        // Without the Setup row there is no company name to print, and the method ends without
        // printing.
        if (!setup.next()) return;
        const QString company = setup.toText(0);
        // The count is rounded first, so 2.5 copies become 2, and its range is checked while it is
        // still a double, because converting a value too large for an int is undefined.
        const double whole = roundEven(copies);
        if (whole > 32767 || whole < -32768) {
            showError(QStringLiteral("عدد النسخ كبير جداً، اكتب عدداً أصغر"));
            return;
        }
        // The standard label uses the name and price kept by openFor, not the title in Text9. The
        // returned text is empty when printing succeeded.
        const QString failure = PrintStandardLabels(BarcodeX1, company, Text1->text() + QStringLiteral(" - ") + openedPrice_,
                                                    openedName_, int(whole));
        if (!failure.isEmpty()) showError(failure);
    } catch (const DbError& e) {
        showError(e.message());
    }
}

void Form1::ownerButton24_Click() {
    const double runs = ParseAmount(PQBtxt->text());
    if (runs == 0) {
        Platform::instance().message(kCountMissing, kDefaultTitle, MsgIcon::Critical);
        PQBtxt->setFocus();
    }
    session().AutoLabelPrint = true;
    const double whole = roundEven(runs);
    if (whole > 32767) {
        showError(QStringLiteral("عدد النسخ كبير جداً، اكتب عدداً أصغر"));
        return;
    }
    // Each run opens the print sheet, presses its button and unloads it, so 3 prints from three
    // fresh sheets. A negative number makes no run.
    for (int run = 0; run < int(whole); ++run) {
        Combo2_Click();
        mnuPrint_Click();
        if (auto* sheet = forms().loaded<frmPrint>()) {
            // A printer that cannot print said so once; the runs after it would say it again.
            const bool printerFailed = !sheet->OKButton_Click() && sheet->printerFailed();
            // The outcome was read into printerFailed before this, since the sheet must not be
            // used once it is unloaded.
            forms().unload<frmPrint>();
            // A run that failed for another reason does not stop the ones after it.
            if (printerFailed) break;
        }
    }
}

// Saves the label as it stands in BarcodeX1, so the caller has to set its text first. Returns
// false once the user has been told what failed.
bool Form1::savePicture(const QString& path, bool bitmap) {
    const QImage image = BarcodeX1.picture(LabelPixels(BarcodeWidthTwips, BarcodeHeightTwips, kPictureDpi), kPictureDpi);
    if (image.isNull()) {
        // The null picture does not say why it was refused, so check() is asked with the same size
        // and dpi.
        showError(BarcodeX1.faultMessage(BarcodeX1.check(LabelPixels(BarcodeWidthTwips, BarcodeHeightTwips, kPictureDpi),
                                                         kPictureDpi)));
        return false;
    }
    // With nullptr QImage takes the format from the file's ending; "BMP" sets it whatever the
    // ending is.
    if (!image.save(path, bitmap ? "BMP" : nullptr)) {
        showError(QStringLiteral("تعذر حفظ الصورة %1، اختر مجلداً آخر").arg(isolated(QDir::toNativeSeparators(path))));
        return false;
    }
    return true;
}

// Saves the first label under the chosen name, then each further label of the source under that
// name with its text added. The first failure ends it, and the files written until then stay.
void Form1::mnuSave_Click() {
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "Bitmap files (*.bmp)|*.bmp|Windows metafiles (*.wmf)|*.wmf|PNG files (*.png)|*.png|All fiels (*.*)|*.*");
    const QString name = Platform::instance().saveFileName(request);
    if (name.isEmpty()) return;
    const LabelSourceBoxes boxes = sourceBoxes();
    BarcodeX1.text = FirstLabelText(boxes);
    refresh();
    // The last three letters choose the format: "wmf" gives a metafile, "png" a PNG picture, and
    // other endings go to savePicture as a bitmap.
    const QString ending = name.right(3);
    const bool vector = ending == u"wmf";
    const QSize pixels = LabelPixels(BarcodeWidthTwips, BarcodeHeightTwips, kPictureDpi);
    if (vector) {
        if (const auto fault = BarcodeX1.writeVector(name, pixels, kPictureDpi); fault != BarcodeLabel::Fault::None) {
            showError(BarcodeX1.faultMessage(fault));
            return;
        }
    } else if (ending == u"png") {
        // The PNG is made at screen resolution, so it comes out in the pixel size of the preview,
        // while the bitmap and the metafile use kPictureDpi.
        const QImage png = BarcodeX1.picture(LabelPixels(BarcodeWidthTwips, BarcodeHeightTwips, 1440 / kTwipsPerPixel),
                                             1440 / kTwipsPerPixel);
        if (png.isNull()) {
            showError(BarcodeX1.faultMessage(BarcodeX1.check(
                LabelPixels(BarcodeWidthTwips, BarcodeHeightTwips, 1440 / kTwipsPerPixel), 1440 / kTwipsPerPixel)));
            return;
        }
        if (!png.save(name, "PNG")) {
            showError(QStringLiteral("تعذر حفظ الصورة %1، اختر مجلداً آخر").arg(isolated(QDir::toNativeSeparators(name))));
            return;
        }
    } else if (!savePicture(name, true)) {
        return;
    }
    // Drops the dot and the three letters: "shelf.bmp" becomes "shelf", and a following label with
    // the text "002" is saved as "shelf_002.bmp".
    const QString base = name.left(name.size() - 4);
    // An empty text marks the end of the source. FirstLabelText has to be called before this loop,
    // so that it goes on from the second label.
    for (QString t = NextLabelText(sourceBoxes()); !t.isEmpty(); t = NextLabelText(sourceBoxes())) {
        BarcodeX1.text = t;
        if (vector) {
            // The text is altered for the file name alone; the bars still encode t as it is.
            const auto fault = BarcodeX1.writeVector(base + u'_' + SafeFileText(t) + QStringLiteral(".wmf"), pixels,
                                                     kPictureDpi);
            if (fault != BarcodeLabel::Fault::None) {
                showError(BarcodeX1.faultMessage(fault));
                return;
            }
        } else if (!savePicture(base + u'_' + SafeFileText(t) + QStringLiteral(".bmp"), true)) {
            return;
        }
    }
    refresh();
}

// Copies the one label now shown, at the resolution used for saved bitmaps, without stepping
// through the source.
void Form1::mnuCopy_Click() {
    const auto fault =
        BarcodeX1.copyToClipboard(LabelPixels(BarcodeWidthTwips, BarcodeHeightTwips, kPictureDpi), kPictureDpi);
    if (fault != BarcodeLabel::Fault::None) showError(BarcodeX1.faultMessage(fault));
}

void Form1::mnuExit_Click() {
    forms().unload<frmPrint>();
    forms().unload(this);
}

}  // namespace tirvex

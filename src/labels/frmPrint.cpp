/*
 * Runs the window in which margins, units and printer are set before label sheets are printed. One
 * table ties the eight margin boxes to their settings and serves both reading and saving. OK joins
 * these boxes with the label size and title choice held by Form1 and passes them to
 * PrintLabelSheets, together with a printer shared across openings of the window. A successful
 * print, cancel and the frame's close button all leave through forms().unload.
 */
#include "labels/frmPrint.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <memory>

#include "controls/FormBehaviour.h"
#include "core/Platform.h"
#include "core/UserSettings.h"
#include "labels/Form1.h"
#include "labels/LabelSheet.h"

namespace tirvex {

namespace {

// These texts are part of the keys the margins are stored under; after changing one, the stored
// values are no longer found and the boxes show 0.
const QString kApp = QStringLiteral("VerorevIvovivi2");
const QString kLabelMargins = QStringLiteral("Label margins");
const QString kPageMargins = QStringLiteral("Page margins");

// The eight margin boxes and the setting each is kept in.
struct MarginSetting {
    QLineEdit* box;
    // Held by reference, so it must be bound to a string that outlives the table, as the two
    // constants above do.
    const QString& section;
    const char* key;
};

// The same four keys occur twice and only the section tells them apart. The boxes must exist
// before this is called, since their pointers are copied into the table.
std::array<MarginSetting, 8> marginSettings(const frmPrint& f) {
    return {{{f.Text1, kLabelMargins, "Left"},
             {f.Text2, kLabelMargins, "Right"},
             {f.Text4, kLabelMargins, "Top"},
             {f.Text5, kLabelMargins, "Bottom"},
             {f.Text6, kPageMargins, "Left"},
             {f.Text7, kPageMargins, "Right"},
             {f.Text8, kPageMargins, "Top"},
             {f.Text9, kPageMargins, "Bottom"}}};
}

QLineEdit* box(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// Created at the first call and kept until the program ends, so a printer chosen once still
// applies when the window is opened again.
QPrinter& LabelPrinter() {
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

frmPrint::frmPrint() {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Barcode labeler - Print"));
    // Qt deletes the window when it closes, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::LeftToRight);
    // The size is given in twips at 15 to a pixel, which makes 474 by 218 pixels.
    setFixedSize(7110 / 15, 3270 / 15);

    auto* grid = new QGridLayout(this);
    Label5 = caption(this, "Label5", QStringLiteral("Printer:"));
    Text3 = box(this, "Text3");
    Text3->setReadOnly(true);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(Text3, 0, 1, 1, 3);

    Label18 = caption(this, "Label18", QStringLiteral("Units:"));
    Option4 = new QRadioButton(QStringLiteral("inches"), this);
    Option4->setObjectName(QStringLiteral("Option4"));
    Option5 = new QRadioButton(QStringLiteral("cm"), this);
    Option5->setObjectName(QStringLiteral("Option5"));
    auto* units = new QHBoxLayout;
    units->addWidget(Label18);
    units->addWidget(Option4);
    units->addWidget(Option5);
    units->addStretch();
    grid->addLayout(units, 1, 0, 1, 4);

    // Builds one group of four margin rows and stores the new widgets through the member pointers
    // it is given. The captions are fixed as left, right, top, bottom, so both lists must follow
    // that order. The loop runs by the labels alone: the boxes must be as many, and neither list
    // may exceed four.
    const auto frame = [this](const char* name, const QString& title, std::initializer_list<std::pair<QLabel**, const char*>> labels,
                              std::initializer_list<std::pair<QLineEdit**, const char*>> boxes) {
        auto* f = new QGroupBox(title, this);
        f->setObjectName(QString::fromLatin1(name));
        auto* g = new QGridLayout(f);
        const QStringList captions = {QStringLiteral("Left:"), QStringLiteral("Right:"), QStringLiteral("Top:"),
                                      QStringLiteral("Bottom:")};
        int row = 0;
        auto b = boxes.begin();
        for (auto l = labels.begin(); l != labels.end(); ++l, ++b, ++row) {
            *l->first = caption(f, l->second, captions.at(row));
            *b->first = box(f, b->second);
            g->addWidget(*l->first, row, 0);
            g->addWidget(*b->first, row, 1);
        }
        return f;
    };
    Frame2 = frame("Frame2", QStringLiteral("Page margins"),
                   {{&Label10, "Label10"}, {&Label11, "Label11"}, {&Label12, "Label12"}, {&Label13, "Label13"}},
                   {{&Text6, "Text6"}, {&Text7, "Text7"}, {&Text8, "Text8"}, {&Text9, "Text9"}});
    Frame1 = frame("Frame1", QStringLiteral("Barcode margins"),
                   {{&Label1, "Label1"}, {&Label2, "Label2"}, {&Label6, "Label6"}, {&Label7, "Label7"}},
                   {{&Text1, "Text1"}, {&Text2, "Text2"}, {&Text4, "Text4"}, {&Text5, "Text5"}});
    grid->addWidget(Frame2, 2, 0, 1, 2);
    grid->addWidget(Frame1, 2, 2);

    auto* buttons = new QVBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    Command1 = new QPushButton(QStringLiteral("Printer setup"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(Command1);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 3);

    // Tabbing starts at the page margins and leaves the read-only printer name and the units for
    // the end.
    setTabChain({Text6, Text7, Text8, Text9, Text1, Text2, Text4, Text5, OKButton, CancelButton, Command1, Text3, Option4,
                  Option5});

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Option4, &QRadioButton::clicked, this, [this] { Option4_Click(); });
    connect(Option5, &QRadioButton::clicked, this, [this] { Option5_Click(); });
}

void frmPrint::showPrinterName() {
    QPrinter& printer = LabelPrinter();
    // A printer that writes to a file can have no name; the file's path is shown instead.
    Text3->setText(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
}

// A margin that was never saved shows as 0. Cancel also calls this to drop what was typed.
void frmPrint::readMargins() {
    for (const MarginSetting& m : marginSettings(*this))
        m.box->setText(GetSetting(kApp, m.section, QString::fromLatin1(m.key), QStringLiteral("0")));
}

void frmPrint::Form_Load() {
    showPrinterName();
    readMargins();
    // The units are not stored with the margins: at each load they follow the choice made in
    // Form1.
    const bool inches = forms().form<Form1>().Option4->isChecked();
    (inches ? Option4 : Option5)->setChecked(true);
    // Checking a button from code does not emit clicked, so the factor has to be set by a direct
    // call.
    Option4_Click();
}

// Saves whatever stands in the boxes as typed, with no check that it is a number.
void frmPrint::Form_Unload() {
    for (const MarginSetting& m : marginSettings(*this)) SaveSetting(kApp, m.section, QString::fromLatin1(m.key), m.box->text());
}

// Reads which button is checked instead of relying on which was clicked, so one body serves both
// buttons.
void frmPrint::Option4_Click() { unitFactor_ = Option4->isChecked() ? kTwipsPerInch : kTwipsPerCm; }
void frmPrint::Option5_Click() { Option4_Click(); }

void frmPrint::Command1_Click() {
    if (Platform::instance().choosePrinter(LabelPrinter())) showPrinterName();
}

bool frmPrint::OKButton_Click() {
    Form1& designer = forms().form<Form1>();
    SheetPrint print;
    // Sizes and margins are handed over as the texts typed, along with the unit they are meant in;
    // nothing is parsed here.
    print.boxes.inches = Option4->isChecked();
    print.boxes.labelWidth = designer.Text5->text();
    print.boxes.labelHeight = designer.Text6->text();
    print.boxes.labelLeft = Text1->text();
    print.boxes.labelRight = Text2->text();
    print.boxes.labelTop = Text4->text();
    print.boxes.labelBottom = Text5->text();
    print.boxes.pageLeft = Text6->text();
    print.boxes.pageRight = Text7->text();
    print.boxes.pageTop = Text8->text();
    print.boxes.pageBottom = Text9->text();
    print.hasTitle = designer.Check3->isChecked();
    // The callback reads the designer's boxes when it is called, not now, and holds the form by
    // reference, so the form must stay alive throughout the print.
    print.source = [&designer] { return designer.sourceBoxes(); };
    // The print also writes to printerFailed_, which lets a caller tell a printer failure from
    // other failures after a false result.
    const QString failure = PrintLabelSheets(LabelPrinter(), designer.BarcodeX1, print, &printerFailed_);
    designer.update();
    if (!failure.isEmpty()) {
        Platform::instance().message(failure, QStringLiteral("Printing error!"), MsgIcon::None, MsgButtons::Ok);
        // The window stays open with its entries, so the user can correct them and try again.
        return false;
    }
    forms().unload(this);
    return true;
}

void frmPrint::CancelButton_Click() {
    // The stored margins go back into the boxes before the unload, so a save made while unloading
    // writes the old values again.
    readMargins();
    forms().unload(this);
}

// Unlike cancel, closing by the frame does not put the stored margins back.
void frmPrint::closeEvent(QCloseEvent* event) {
    forms().unload(this);
    event->accept();
}

// A plain QWidget has no default or cancel button as QDialog does, so Enter and Escape are mapped
// here, for key presses the focused control did not use itself.
void frmPrint::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OKButton_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CancelButton_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tirvex

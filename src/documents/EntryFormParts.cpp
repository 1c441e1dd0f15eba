/*
 * Creates the controls that the document entry forms inherit as parts, lays some of them out, and
 * connects them to handlers the forms pass in. The build methods make widgets under the given
 * parent and keep plain pointers to them in the part, so a form must build before it places or
 * binds. Product pickers are the exception: they are borrowed from a ProductChoice instead of
 * being built. The document buttons and the add and remove buttons reach the form's handlers
 * through one guarded click helper, and finder buttons go by command name. The free functions at
 * the end give the forms their common outer layouts.
 */
#include "documents/EntryFormParts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "catalogue/EntryList.h"
#include "core/Forms.h"
#include "core/Guarded.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentFormParts.h"
#include "documents/LineGrid.h"
#include "documents/ProductChoice.h"
#include "mainwindow/Commands.h"

namespace tirvex::docform {

namespace {

// The handler is captured by value, so the caller's function object may be a temporary. With
// `form` as the context object, Qt drops the connection when the form is destroyed, and no click
// reaches a form that is gone.
void onClick(OwnerButton* button, QObject* form, const std::function<void()>& run) {
    QObject::connect(button, &OwnerButton::Click, form, [run] { guarded(run); });
}

}  // namespace

// The rules are bit flags joined into one int, so a caller can add another with `|`, as the price
// box does with FormatPrice.
int numberBoxRules() { return BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::DigitsOnly; }

void EntryLineParts::buildQuantityAndPrice(QWidget* parent, const char* quantityName, bool formatPrice) {
    Label1 = caption(parent, quantityName, QStringLiteral("الكمية"));
    Amounttxt = box(parent, "Amounttxt", numberBoxRules());
    UpDown2 = quantityArrows(parent, &UpDown2Up, &UpDown2Down);
    Label3 = caption(parent, "Label3", QStringLiteral("السعر"));
    Pricetxt = box(parent, "Pricetxt", numberBoxRules() | (formatPrice ? BoxRules::FormatPrice : 0));
}

void EntryLineParts::buildLineTotal(QWidget* parent) {
    Label2 = caption(parent, "Label2", QStringLiteral("الإجمالي"));
    Sumtxt = box(parent, "Sumtxt");
    Sumtxt->setReadOnly(true);
}

void EntryLineParts::buildLineButtons(QWidget* parent) {
    AddBut = pictureButton(parent, "AddBut", QStringLiteral("list-add"), QStyle::SP_ArrowDown, QStringLiteral("اضافة"));
    ClearBut = pictureButton(parent, "ClearBut", QStringLiteral("list-remove"), QStyle::SP_TrashIcon,
                             QStringLiteral("حذف"));
}

// Captions go in row 0 and boxes in row 1. From column 2, the quantity and then the price land in
// columns 2 and 4 with the arrows in 3, and 5 is returned.
int EntryLineParts::placeBoxes(QGridLayout* grid, int column,
                               std::initializer_list<std::pair<QLabel*, QWidget*>> boxes) {
    int c = column;
    for (auto [label, widget] : boxes) {
        grid->addWidget(label, 0, c);
        grid->addWidget(widget, 1, c);
        ++c;
        // The quantity box is recognised by its pointer, so buildQuantityAndPrice must have run.
        // The arrows take a column of their own without a caption; if the quantity is not among
        // `boxes`, they are not placed at all.
        if (widget == Amounttxt) grid->addWidget(UpDown2, 1, c++);
    }
    return c;
}

// Needs buildLineButtons first. The buttons stand in row 1, level with the boxes: if placeBoxes
// returns 5, they take columns 5 and 6 and the result is 7.
int EntryLineParts::placeBoxesAndButtons(QGridLayout* grid, int column,
                                         std::initializer_list<std::pair<QLabel*, QWidget*>> boxes) {
    int c = placeBoxes(grid, column, boxes);
    grid->addWidget(AddBut, 1, c++);
    grid->addWidget(ClearBut, 1, c++);
    return c;
}

void EntryLineParts::bindLineButtons(QObject* form, const std::function<void()>& add,
                                     const std::function<void()>& remove, const std::function<void()>& up,
                                     const std::function<void()>& down) {
    onClick(AddBut, form, add);
    onClick(ClearBut, form, remove);
    QObject::connect(UpDown2Up, &QToolButton::clicked, form, up);
    QObject::connect(UpDown2Down, &QToolButton::clicked, form, down);
}

// Only pointers are copied, so the part and the choice share the same widgets, and a change
// through one shows in the other. The two handlers replace those the choice held before.
void ProductPickParts::takePickers(ProductChoice& choice, std::function<void(int entry)> pick,
                                   std::function<void()> groupChosen) {
    choice.pick = std::move(pick);
    choice.groupChosen = std::move(groupChosen);
    Grouptxt = choice.Grouptxt;
    Producttxt = choice.Producttxt;
    ProductIDtxt = choice.ProductIDtxt;
    BarCodetxt = choice.BarCodetxt;
    scanStatus = choice.scanStatus;
    ownerButton4 = choice.ownerButton4;
}

// Call it after takePickers, which sets ProductIDtxt. The lambda keeps a reference to `choice`,
// which must therefore live as long as the connection.
void ProductPickParts::lookUpBarcodeEdits(QObject* form, ProductChoice& choice) {
    EntryList* barcodes = ProductIDtxt;
    // textEdited is sent for the user's typing but not for setText, so a text written by the
    // program starts no lookup here.
    QObject::connect(barcodes->lineEdit(), &QLineEdit::textEdited, form,
                     [&choice, barcodes] { choice.ProductIDtxt_Click(barcodes->selectedEntry()); });
}

void ProductPickParts::buildPickCaptions(QWidget* parent, const QString& available) {
    Label6 = caption(parent, "Label6", QStringLiteral("المجموعة"));
    Label12 = caption(parent, "Label12", QStringLiteral("الصنف"));
    Label8 = caption(parent, "Label8", QStringLiteral("الكمية المتاحة :"));
    Availablelbl = amountCaption(parent, "Availablelbl", available);
}

// The two opposite tests on `saveFirst` create the save button exactly once, before or after New.
// The order matters because Qt's default tab order follows creation.
void DocumentButtons::buildDocumentButtons(QWidget* side, bool saveFirst) {
    if (saveFirst) SaveBut = sideButton(side, "SaveBut", QStringLiteral("حفظ"));
    NewBut = sideButton(side, "NewBut", QStringLiteral("جديد"));
    if (!saveFirst) SaveBut = sideButton(side, "SaveBut", QStringLiteral("حفظ"));
    DeleteBut = sideButton(side, "DeleteBut", QStringLiteral("حذف"));
    PrintBut = sideButton(side, "PrintBut", QStringLiteral("طباعة"));
}

void DocumentButtons::buildExitButton(QWidget* side, QWidget* form) {
    ownerButton3 = sideButton(side, "ownerButton3", QStringLiteral("خروج"));
    QObject::connect(ownerButton3, &OwnerButton::Click, form, [form] { forms().close(form); });
}

void DocumentButtons::bindDocumentButtons(QWidget* form, const std::function<void()>& newDocument,
                                          const std::function<void()>& save, const std::function<void()>& remove,
                                          const std::function<void()>& print) {
    // The question is put at each click, inside the guarded run, and a refusal leaves the document
    // as it is. Save, delete and print go straight to their handlers.
    onClick(NewBut, form, [form, newDocument] {
        if (DocumentEdits::mayReplace(form)) newDocument();
    });
    onClick(SaveBut, form, save);
    onClick(DeleteBut, form, remove);
    onClick(PrintBut, form, print);
}

// Sets the state once for the commands known now, then again on each `changed`, so a command
// registered later enables the button. `owner` bounds the connection; the button is held by plain
// pointer and must live as long as `owner`.
void greyWithoutCommand(QObject* owner, QWidget* button, const QString& command) {
    const auto grey = [button, command] { button->setEnabled(hasNamedCommand(command)); };
    grey();
    QObject::connect(&namedCommandSignals(), &NamedCommandSignals::changed, owner, grey);
}

OwnerButton* searchButton(QWidget* side, const char* name, QObject* owner, const QString& command) {
    OwnerButton* b = sideButton(side, name, QStringLiteral("بحث"));
    // The command is looked up by name at the click, so the button can be built before the command
    // exists.
    onClick(b, owner, [command] { runNamedCommand(command); });
    greyWithoutCommand(owner, b, command);
    return b;
}

void DocumentHeaderParts::buildNumber(QWidget* header, const QString& numberCaption) {
    Label19 = caption(header, "Label19", numberCaption);
    ReceNotxt = caption(header, "ReceNotxt", QStringLiteral("..."));
}

void DocumentHeaderParts::buildPartyCaption(QWidget* header, const QString& text) {
    Label7 = caption(header, "Label7", text);
}

void DocumentHeaderParts::buildDate(QWidget* header) {
    Label13 = caption(header, "Label13", QStringLiteral("التاريخ"));
    DTPurchase = datePicker(header, "DTPurchase");
}

void DocumentHeaderParts::buildPayKind(QWidget* header) {
    Label10 = caption(header, "Label10", QStringLiteral("طريقة الدفع"));
    Paymenttxt = dropDown(header, "Paymenttxt");
}

void DocumentHeaderParts::buildPayedTick(QWidget* header, const QString& text) {
    PayedChk = tick(header, "PayedChk", text);
}

void DocumentHeaderParts::buildPayedDate(QWidget* header) {
    Label4 = caption(header, "Label4", QStringLiteral("تاريخ الدفع"));
    DTPayed = datePicker(header, "DTPayed");
}

void DocumentHeaderParts::buildUserLine(QWidget* header, const QString& text) {
    Userlbl = caption(header, "Userlbl", text);
}

// The number's caption is Label14 here, while DocumentHeaderParts uses Label19. SaleLikeFormParts
// also inherits a Label19 from its totals, and one name in two bases would make its plain use
// ambiguous.
void SaleLikeHeaderParts::buildNumberAndDate(QWidget* header, const QString& numberCaption) {
    Label14 = caption(header, "Label14", numberCaption);
    ReceNotxt = caption(header, "ReceNotxt", QStringLiteral("..."));
    Label13 = caption(header, "Label13", QStringLiteral("التاريخ"));
    DTPurchase = datePicker(header, "DTPurchase");
}

void SaleLikeHeaderParts::buildSalePayKind(QWidget* header) {
    Label10 = caption(header, "Label10", QStringLiteral("طريقة الدفع"));
    Paymenttxt = makeNamed<QComboBox>(header, "Paymenttxt");
    BoxRules::colour(Paymenttxt);
}

void HallStockParts::buildHallStock(QWidget* parent, const QString& zero) {
    Label9 = caption(parent, "Label9", QStringLiteral("إجمالي المخزن :"));
    SBlbl = totalCaption(parent, "SBlbl", zero);
    Label14 = caption(parent, "Label14", QStringLiteral("\\"));
    SSlbl = totalCaption(parent, "SSlbl", zero);
}

// Changes a copy of the label's own font, so the family stays. The font is set before the room is
// held, since the width a text needs depends on it.
void showAsBigTotal(QLabel* total) {
    QFont big = total->font();
    big.setPointSize(14);
    big.setBold(true);
    total->setFont(big);
    holdLongestText(total, kLargestTotalText);
}

// Hiding the frame hides its contents too, so showing the frame alone brings them all back.
// Neither button is connected here; the form does that.
void PaymentFrameParts::buildPaymentFrame(QWidget* form) {
    ownerButton2 = captionButton(form, "ownerButton2", QStringLiteral("<"));
    ownerButton2->setToolTip(QStringLiteral("طريقة الدفع"));
    ownerButton2->hide();
    PaymentFrm = makeNamed<QGroupBox>(form, "PaymentFrm");
    auto* pay = new QGridLayout(PaymentFrm);
    Label16 = caption(PaymentFrm, "Label16", QStringLiteral("الرقم"));
    Numbertxt = box(PaymentFrm, "Numbertxt");
    Label5 = caption(PaymentFrm, "Label5", QStringLiteral("البنك"));
    Banktxt = box(PaymentFrm, "Banktxt");
    Label15 = caption(PaymentFrm, "Label15", QStringLiteral("تاريخ الاستحقاق"));
    DTCheck = datePicker(PaymentFrm, "DTCheck");
    ownerButton1 = captionButton(PaymentFrm, "ownerButton1", QStringLiteral("^"));
    pay->addWidget(Label16, 0, 0);
    pay->addWidget(Numbertxt, 0, 1);
    pay->addWidget(Label5, 1, 0);
    pay->addWidget(Banktxt, 1, 1);
    pay->addWidget(Label15, 2, 0);
    pay->addWidget(DTCheck, 2, 1);
    pay->addWidget(ownerButton1, 3, 1, Qt::AlignLeft);
    // The frame is in none of the layouts made here, so it gets a fixed place on the form. A twip
    // is 1/1440 inch: 3600 by 1800 is 2.5 by 1.25 inches.
    PaymentFrm->setGeometry(twips(600), twips(1500), twips(3600), twips(1800));
    PaymentFrm->hide();
}

QGridLayout* SaleLikeTotalsParts::buildTotalsFrame(QWidget* area, const QString& rebateCaption,
                                                  const QString& tributeCaption, int grossColumns) {
    Frame1 = makeNamed<QGroupBox>(area, "Frame1");
    auto* grid = new QGridLayout(Frame1);
    Label18 = caption(Frame1, "Label18", QStringLiteral("الإجمالي :"));
    Totallbl = totalCaption(Frame1, "Totallbl", QStringLiteral("0"));
    Label19 = caption(Frame1, "Label19", rebateCaption);
    Rebatetxt = box(Frame1, "Rebatetxt", numberBoxRules());
    RebateChk = tick(Frame1, "RebateChk", QStringLiteral("%"));
    Label21 = caption(Frame1, "Label21", tributeCaption);
    Tributetxt = box(Frame1, "Tributetxt", numberBoxRules());
    TributeChk = tick(Frame1, "TributeChk", QStringLiteral("%"));
    // The service controls belong to Frame1 but are not added to its grid. The form has to place
    // them, or no layout positions them.
    Label20 = caption(Frame1, "Label20", QStringLiteral("الخدمة :"));
    Servicetxt = box(Frame1, "Servicetxt", numberBoxRules());
    ServiceChk = tick(Frame1, "ServiceChk", QStringLiteral("%"));
    grid->addWidget(Label18, 0, 0);
    grid->addWidget(Totallbl, 0, 1, 1, grossColumns);
    // First column after the gross: with `grossColumns` 2 the gross spans columns 1 and 2, the
    // rebate's caption goes in 3 and the tribute's tick in 8.
    int c = 1 + grossColumns;
    for (QWidget* w : std::initializer_list<QWidget*>{Label19, Rebatetxt, RebateChk, Label21, Tributetxt, TributeChk})
        grid->addWidget(w, 0, c++);
    return grid;
}

// The stretch of 1 gives spare width to the parts' column, while `side` gets none. The layout is
// installed on `form`, which must not have one already.
QVBoxLayout* entryFormColumns(QWidget* form, QWidget* side) {
    auto* root = new QHBoxLayout(form);
    auto* main = new QVBoxLayout;
    root->addLayout(main, 1);
    root->addWidget(side);
    return main;
}

// The grid is moved under the frame, which then owns it and deletes it with itself.
QFrame* gridFrame(QWidget* form, LineGrid* grid, int margin) {
    auto* frame = makeNamed<QFrame>(form, "Frame2");
    auto* lines = new QVBoxLayout(frame);
    lines->setContentsMargins(margin, margin, margin, margin);
    grid->setParent(frame);
    lines->addWidget(grid, 1);
    return frame;
}

// Returns the bare row without a status line, else a column holding the row and the status. The
// layout has no parent yet, so the caller must add it to another layout, which takes it over.
QBoxLayout* scannerRow(QLineEdit* scanner, std::initializer_list<QWidget*> buttons, QLabel* status) {
    auto* row = new QHBoxLayout;
    row->addWidget(scanner, 1);
    for (QWidget* b : buttons) row->addWidget(b);
    if (!status) return row;
    auto* column = new QVBoxLayout;
    column->addLayout(row);
    column->addWidget(status);
    return column;
}

}  // namespace tirvex::docform

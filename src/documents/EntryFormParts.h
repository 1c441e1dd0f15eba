#pragma once

// The widget trees the document entry forms share, as parts a form inherits. Each part keeps its
// controls under the names the forms (and whoever drives them) know, builds them in the order they
// take the focus, and ties them to the form's handlers; the form lays them out and adds its own.

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tirvex {

class EntryList;
class LineGrid;
class OwnerButton;
class ProductChoice;
class WorkingSerials;

namespace docform {

// What an entry form keeps of its document beside its controls: the grid, the units of its lines
// waiting for their serials, and whether the form edits a stored document.
struct EntryFormState {
    LineGrid* FG = nullptr;

    LineGrid& grid() { return *FG; }
    // The units of the lines waiting for their serials; it also hands out the lines' serial groups.
    WorkingSerials& workingSerials() { return *serials_; }
    // This form's own state: another window's hand-off values never change it.
    bool editingSaved() const { return editingSaved_; }

protected:
    WorkingSerials* serials_ = nullptr;
    bool editingSaved_ = false;
};

// The boxes the entry forms type numbers into.
int numberBoxRules();

// The line being entered: the quantity with its arrows, the price, the line total, and the add and
// remove buttons.
struct EntryLineParts {
    QLabel* Label1 = nullptr;
    QLineEdit* Amounttxt = nullptr;
    QWidget* UpDown2 = nullptr;
    QToolButton* UpDown2Up = nullptr;
    QToolButton* UpDown2Down = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Pricetxt = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Sumtxt = nullptr;
    OwnerButton* AddBut = nullptr;
    OwnerButton* ClearBut = nullptr;

    // The quantity (its caption named `quantityName`) with its arrows, then the price; with
    // `formatPrice`, leaving the price box shows it as an amount.
    void buildQuantityAndPrice(QWidget* parent, const char* quantityName, bool formatPrice);
    // The line total, read only.
    void buildLineTotal(QWidget* parent);
    void buildLineButtons(QWidget* parent);
    // Each caption over its box from `column` on, the arrows beside the quantity; returns the next
    // free column.
    int placeBoxes(QGridLayout* grid, int column, std::initializer_list<std::pair<QLabel*, QWidget*>> boxes);
    // The boxes as placeBoxes lays them, then the add and remove buttons; returns the next free column.
    int placeBoxesAndButtons(QGridLayout* grid, int column,
                             std::initializer_list<std::pair<QLabel*, QWidget*>> boxes);
    // Add and remove run guarded; the arrows run as given.
    void bindLineButtons(QObject* form, const std::function<void()>& add, const std::function<void()>& remove,
                         const std::function<void()>& up, const std::function<void()>& down);
};

// The product pickers a form takes from its product choice, and their captions.
struct ProductPickParts {
    QLabel* Label6 = nullptr;
    QComboBox* Grouptxt = nullptr;
    QLabel* Label12 = nullptr;
    EntryList* Producttxt = nullptr;
    EntryList* ProductIDtxt = nullptr;
    QLineEdit* BarCodetxt = nullptr;
    QLabel* scanStatus = nullptr;
    OwnerButton* ownerButton4 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Availablelbl = nullptr;

    // The choice's controls under the form's names; its pick and its group reset go to the form.
    void takePickers(ProductChoice& choice, std::function<void(int entry)> pick, std::function<void()> groupChosen);
    // Every edit of the barcode box looks its text up: a text that is no barcode clears the line.
    void lookUpBarcodeEdits(QObject* form, ProductChoice& choice);
    // "المجموعة", "الصنف" and the available quantity, which shows `available` until a pick.
    void buildPickCaptions(QWidget* parent, const QString& available);
};

// The side column's document buttons and the exit button.
struct DocumentButtons {
    OwnerButton* NewBut = nullptr;
    OwnerButton* SaveBut = nullptr;
    OwnerButton* DeleteBut = nullptr;
    OwnerButton* PrintBut = nullptr;
    OwnerButton* ownerButton3 = nullptr;

    // "جديد", "حفظ", "حذف" and "طباعة", in that order; the quotation puts "حفظ" first.
    void buildDocumentButtons(QWidget* side, bool saveFirst = false);
    // "خروج": closes `form` as its close box does.
    void buildExitButton(QWidget* side, QWidget* form);
    // Each runs guarded; New only once the document on screen may go (its save offered first).
    void bindDocumentButtons(QWidget* form, const std::function<void()>& newDocument, const std::function<void()>& save,
                             const std::function<void()>& remove, const std::function<void()>& print);
};

// A button that opens a later module's window by its command name: greyed while the program has none.
void greyWithoutCommand(QObject* owner, QWidget* button, const QString& command);
// The "بحث" side button opening the finder `command`.
OwnerButton* searchButton(QWidget* side, const char* name, QObject* owner, const QString& command);

// The header controls of the purchase, return and transfer forms: the number, the date, the pay
// kind, the paid tick and its date, and the user line.
struct DocumentHeaderParts {
    QLabel* Label19 = nullptr;
    QLabel* ReceNotxt = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label13 = nullptr;
    QDateEdit* DTPurchase = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* Paymenttxt = nullptr;
    QCheckBox* PayedChk = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* DTPayed = nullptr;
    QLabel* Userlbl = nullptr;

    // The number's caption `numberCaption` and the number ("...").
    void buildNumber(QWidget* header, const QString& numberCaption);
    // The caption of the party list, which the form builds itself.
    void buildPartyCaption(QWidget* header, const QString& text);
    void buildDate(QWidget* header);
    void buildPayKind(QWidget* header);
    void buildPayedTick(QWidget* header, const QString& text);
    void buildPayedDate(QWidget* header);
    void buildUserLine(QWidget* header, const QString& text);
};

// The hall's buying and selling stock values, a backslash between them.
struct HallStockParts {
    QLabel* Label9 = nullptr;
    QLabel* SBlbl = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* SSlbl = nullptr;

    void buildHallStock(QWidget* parent, const QString& zero);
};

// The document total in large bold figures, room kept for the largest.
void showAsBigTotal(QLabel* total);

// The cheque details: the hidden "<" button that opens them and the frame with the number, the
// bank, the due date and its "^" close button.
struct PaymentFrameParts {
    OwnerButton* ownerButton2 = nullptr;
    QGroupBox* PaymentFrm = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Numbertxt = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Banktxt = nullptr;
    QLabel* Label15 = nullptr;
    QDateEdit* DTCheck = nullptr;
    OwnerButton* ownerButton1 = nullptr;

    void buildPaymentFrame(QWidget* form);
};

// The totals of the sales screen and the quotation: the gross, the rebate, the tribute and the
// service with their "%" ticks in the frame "Frame1", the paid and the rest, the net and the
// buying total.
struct SaleLikeTotalsParts {
    QGroupBox* Frame1 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Totallbl = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Rebatetxt = nullptr;
    QCheckBox* RebateChk = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* Tributetxt = nullptr;
    QCheckBox* TributeChk = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* Servicetxt = nullptr;
    QCheckBox* ServiceChk = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Paytxt = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* Remtxt = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* TotalPricelbl = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* TotalBuyinglbl = nullptr;

    // The frame with the gross (over `grossColumns` columns), the rebate and the tribute laid out
    // in its first row, and the service built for the form to place; returns the frame's grid.
    QGridLayout* buildTotalsFrame(QWidget* area, const QString& rebateCaption, const QString& tributeCaption,
                                  int grossColumns);
};

// The header controls the sales screen and the quotation share: the number, the date and the pay kind.
struct SaleLikeHeaderParts {
    QLabel* Label14 = nullptr;
    QLabel* ReceNotxt = nullptr;
    QLabel* Label13 = nullptr;
    QDateEdit* DTPurchase = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* Paymenttxt = nullptr;

    // The number's caption `numberCaption`, the number ("...") and the date.
    void buildNumberAndDate(QWidget* header, const QString& numberCaption);
    // "طريقة الدفع" and its coloured list.
    void buildSalePayKind(QWidget* header);
};

// The parts the purchase, return and transfer forms are built of.
struct StockEntryFormParts : EntryFormState,
                             DocumentHeaderParts,
                             PaymentFrameParts,
                             ProductPickParts,
                             EntryLineParts,
                             HallStockParts,
                             DocumentButtons {};

// The parts the sales screen and the quotation share.
struct SaleLikeFormParts : SaleLikeHeaderParts, EntryLineParts, DocumentButtons, SaleLikeTotalsParts {};

// The form's column of parts beside the side buttons `side`; the form adds its parts to the column.
QVBoxLayout* entryFormColumns(QWidget* form, QWidget* side);

// The grid in its frame "Frame2", which the form adds where the lines stand.
QFrame* gridFrame(QWidget* form, LineGrid* grid, int margin = 0);

// The scanner box with the buttons beside it, in one row, and under them its status line when given.
QBoxLayout* scannerRow(QLineEdit* scanner, std::initializer_list<QWidget*> buttons, QLabel* status = nullptr);

}  // namespace docform
}  // namespace tirvex

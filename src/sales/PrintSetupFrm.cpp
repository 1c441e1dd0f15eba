/*
 * Asks which parts of a stored sale invoice go on paper and starts the printing. ShowPrintSetup
 * drops any earlier window, gives a fresh one the invoice id and the panel's options, then shows
 * it modally. A click on a print button gathers the boxes through choices() and passes them to
 * PrintSaleInvoice with the stored id and options, so setInvoice has to run before the window is
 * shown.
 */
#include "sales/PrintSetupFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// Twips. Positions count from the right edge: the last button starts at 3660 and is 1500 wide,
// which leaves a 240 margin of the 5400.
constexpr int kWidth = 5400;
constexpr int kHeight = 3800;

// A comment box left once stays light grey.
const QColor kCommentLeft(240, 240, 240);

// A comment box selects its text from the caret on entry.
class CommentBoxSelection : public QObject {
public:
    // The box is the filter's parent and deletes it, so the caller keeps no pointer.
    explicit CommentBoxSelection(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    // The selection length is the whole text, cut off at its end: with "12345" and the caret at 2
    // it covers "345"; with the caret at the end it covers nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            // After the line edit's own handling of the focus, which may move the caret.
            QTimer::singleShot(0, box, [box] { box->setSelection(box->cursorPosition(), int(box->text().size())); });
        }
        // False lets the box handle the event itself as well.
        return false;
    }
};

}  // namespace

PrintSetupFrm::PrintSetupFrm() {
    setObjectName(QStringLiteral("PrintSetupFrm"));
    setWindowTitle(QStringLiteral(" إعداد عملية الطباعة"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(kWidth), twips(kHeight));

    const auto check = [this](const char* name, const QString& caption, int top) {
        auto* c = makeNamed<QCheckBox>(this, name);
        c->setText(caption);
        place(c, kWidth, 240, top, 4900, 300);
        return c;
    };
    Check6 = check("Check6", QStringLiteral("طباعة رقم الفاتورة"), 160);
    Check3 = check("Check3", QStringLiteral("طباعة QR Code بالفاتورة"), 500);
    Check4 = check("Check4", QStringLiteral("طباعة الرقم الضريبي"), 840);
    Check5 = check("Check5", QStringLiteral("إدخال و طباعة تعليق"), 1180);
    // Hidden but ticked, so choices() always reports lineTotals as true. Shown, it would overlap
    // the first comment row, which starts at 1580.
    Check2 = check("Check2", QStringLiteral("طباعة سعر كل قطعة"), 1520);
    Check2->setChecked(true);
    Check2->hide();

    QLabel** labels[] = {&Label1, &Label2, &Label3};
    QLineEdit** boxes[] = {&Comment1txt, &Comment2txt, &Comment3txt};
    const char* labelNames[] = {"Label1", "Label2", "Label3"};
    const char* boxNames[] = {"Comment1txt", "Comment2txt", "Comment3txt"};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 1580, 2000 and 2420; the last box ends at 2750, above the buttons at 3000.
        const int top = 1580 + i * 420;
        *labels[i] = makeNamed<QLabel>(this, labelNames[i]);
        (*labels[i])->setText(QStringLiteral("%1 -").arg(i + 1));
        place(*labels[i], kWidth, 240, top + 40, 400, 280);
        *boxes[i] = makeNamed<QLineEdit>(this, boxNames[i]);
        place(*boxes[i], kWidth, 700, top, 4460, 330);
        colourOnFocus(*boxes[i], kBoxFocusColour, kCommentLeft, kBoxRestColour);
        new CommentBoxSelection(*boxes[i]);
    }

    SaveBut = captionButton(this, "SaveBut", QStringLiteral("A4"));
    place(SaveBut, kWidth, 240, 3000, 1500, 450);
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("A5"));
    place(ownerButton2, kWidth, 1950, 3000, 1500, 450);
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("إغلاق"));
    place(ownerButton1, kWidth, 3660, 3000, 1500, 450);
    connect(SaveBut, &OwnerButton::Click, this, [this] { SaveBut_Click(); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { ownerButton2_Click(); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { ownerButton1_Click(); });

    setTabOrder(Check6, Check3);
    setTabOrder(Check3, Check4);
    setTabOrder(Check4, Check5);
    setTabOrder(Check5, Comment1txt);
    setTabOrder(Comment1txt, Comment2txt);
    setTabOrder(Comment2txt, Comment3txt);
}

// Check3 and Check5 aren't set here and start unticked, as Qt creates them.
void PrintSetupFrm::Form_Load() {
    Check6->setChecked(true);
    Check4->setChecked(false);
}

void PrintSetupFrm::setInvoice(qint64 sellId, const SalePrintOptions& options) {
    sellId_ = sellId;
    options_ = options;
}

// The comment texts are handed over even when Check5 is unticked; the comments flag travels beside
// them.
SalePrintChoices PrintSetupFrm::choices() const {
    SalePrintChoices c;
    c.lineTotals = Check2->isChecked();
    c.pictures = Check3->isChecked();
    c.taxNumber = Check4->isChecked();
    c.comments = Check5->isChecked();
    c.number = Check6->isChecked();
    c.comment1 = Comment1txt->text();
    c.comment2 = Comment2txt->text();
    c.comment3 = Comment3txt->text();
    return c;
}

// The window stays open after the call, so A5 can follow A4 with changed ticks.
void PrintSetupFrm::SaveBut_Click() { PrintSaleInvoice(sellId_, SalePaper::A4, options_, choices()); }

void PrintSetupFrm::ownerButton2_Click() { PrintSaleInvoice(sellId_, SalePaper::A5, options_, choices()); }

// A window the form registry holds must leave through it; one created directly just closes as a
// rejected dialog.
void PrintSetupFrm::ownerButton1_Click() {
    if (forms().openForms().contains(this))
        forms().unload(this);
    else
        reject();
}

void ShowPrintSetup(qint64 sellId, const SalePrintOptions& options) {
    // A fresh window each time: the options start again from their opening states.
    forms().unload<PrintSetupFrm>();
    // Set before the modal show, which returns only once the window has closed.
    forms().form<PrintSetupFrm>().setInvoice(sellId, options);
    forms().show<PrintSetupFrm>(ShowMode::Modal);
}

}  // namespace tirvex

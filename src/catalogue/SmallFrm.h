#pragma once

#include <QDialog>
#include <optional>

#include "core/Currency.h"
#include "core/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tirvex {

// What the number boxes answer a number they cannot take.
inline const QString kNumberTooLargeText =
    QStringLiteral("الرقم المكتوب أكبر من أن يُحفظ، اكتب رقماً أصغر ثم اضغط موافق");
inline const QString kPriceNotANumberText =
    QStringLiteral("السعر المكتوب ليس رقماً، اكتب السعر بالأرقام مثل 12.50 ثم اضغط موافق");
inline const QString kPriceTooLargeText = QStringLiteral("السعر المكتوب أكبر من أن يُحفظ، اكتب سعراً أصغر ثم اضغط موافق");

// The number at the start of a typed text: digits with at most one ".", blanks skipped, read up
// to the first character that cannot continue it; 0 when the text starts with no number (a sign
// does not start one). Throws std::overflow_error (kNumberTooLargeText) beyond the range of a double.
double LeadingNumber(const QString& text);

// The whole text read as a currency amount: blanks around it and "," between the digits of the
// whole part are allowed, "." is the decimal point, digits beyond the fourth decimal round half
// away from zero. Fails (nullopt, with the description in `error`) for an empty text, no digit,
// two points, a sign or any other character (kPriceNotANumberText) and beyond the range
// (kPriceTooLargeText).
std::optional<Currency> CurrencyFromText(const QString& text, QString* error = nullptr);

// A number's default text form: up to 15 significant digits, 1 gives "1", 1e20 gives "1E+20".
QString DoubleText(double value);

// What the two small number dialogs share: a fixed, grey, centred dialog with an OK and a cancel
// button, in which Enter presses OK, Esc does nothing and the close box acts as the cancel button.
class NumberDialog : public QDialog, public FormBase {
    Q_OBJECT
public:
    virtual void Command1_Click() = 0;
    virtual void Command2_Click() = 0;

    QPushButton* Command1 = nullptr;  // OK, the default button
    QPushButton* Command2 = nullptr;  // cancel

protected:
    NumberDialog(int widthTwips, int heightTwips);
    QLabel* addLabel(const char* name, const QString& text, int left, int top);
    // A number box: digits and "." only; entering it selects its text from the caret to the end.
    QLineEdit* addBox(const char* name, int left, int top);
    // Command1 and Command2 side by side at `top`, after `lastBox` in the tab order.
    void addButtons(QWidget* lastBox, int top);
    // Both buttons end the dialog; the next showing loads it afresh.
    void unloadByCode();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closingByCode_ = false;
};

// Asks for a number of pieces (and a price) on behalf of the offers form. The caller sets
// SmallFrmQty and the title, shows it modal and reads SmallFrmQty back.
class SmallFrm : public NumberDialog {
    Q_OBJECT
public:
    SmallFrm();
    void Form_Load() override;

    void Command1_Click() override;
    void Command2_Click() override;

    // The offers form's question: starts at 1, returns the number the user left.
    static double askPieces();

    QLabel* Label1;
    QLineEdit* Notxt;
    QLabel* Label2;
    QLineEdit* Pricetxt;
};

}  // namespace tirvex

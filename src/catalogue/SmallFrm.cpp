/*
 * Turns typed text into numbers and runs the small modal dialogs that ask for them. The base
 * dialog supplies the window, boxes and buttons, while a derived form fills the boxes on load and
 * decides what each button does. Values pass between caller and dialog through session fields, not
 * through a dialog result. Closing has one path: the button handlers call unloadByCode, and a
 * close from the title bar is first turned into a press of the cancel button.
 */
#include "catalogue/SmallFrm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "catalogue/BoxRules.h"
#include "catalogue/ProductSearch.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// The system's button face, the dialogs' background.
const QColor kGrey(240, 240, 240);

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QFont pointFont(const QString& family) {
    QFont font(family);
    font.setPointSizeF(8.25);
    return font;
}

// The design gives "right-aligned" for the screen's right edge, whatever the layout direction.
constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignAbsolute;

}  // namespace

// Collects the usable characters first and converts them in one go. "1 2.5.3" collects "12.5",
// because the blank is skipped and the second point ends the reading; "-5" stops at once and gives
// 0.
double LeadingNumber(const QString& text) {
    std::string number;
    bool digits = false, point = false;
    for (QChar c : text) {
        if (isBlank(c)) continue;
        if (isDigit(c)) {
            number.push_back(char(c.unicode()));
            digits = true;
        } else if (c == u'.' && !point) {
            number.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    // A lone "." has to leave here: the conversion below would fail on it and report a number that
    // is too large.
    if (!digits) return 0;
    double value = 0;
    // from_chars ignores the locale, so "." is the decimal point on every system.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // On this error from_chars leaves value untouched and does not tell overflow from underflow,
    // so the text decides. A first nonzero digit after the point means the number is too small, as
    // in "0." followed by hundreds of zeros and a 1; one before the point means it is too large.
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is nothing; too large is an error, as the box cannot keep it.
        const auto firstSignificant = number.find_first_not_of("0.");
        const auto pointAt = number.find('.');
        if (firstSignificant == std::string::npos || (pointAt != std::string::npos && firstSignificant > pointAt))
            return 0;
        throw std::overflow_error(kNumberTooLargeText.toStdString());
    }
    if (ec != std::errc() || !std::isfinite(value)) throw std::overflow_error(kNumberTooLargeText.toStdString());
    return value;
}

// Works on whole units of 1/10000 and never goes through a double, so no decimal is lost to binary
// rounding. "1,234.56785" splits into "1234" and "56785", gives 12340000 + 5678 = 12345678 units,
// and the fifth decimal, 5, raises that to 12345679, or 1234.5679. A comma needs a digit on both
// sides, so ",5" and "1,,2" fail.
std::optional<Currency> CurrencyFromText(const QString& text, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<Currency> {
        if (error) *error = why;
        return std::nullopt;
    };
    const QString t = text.trimmed();
    QString whole, fraction;
    bool point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            (point ? fraction : whole).append(c);
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c == u',' && !point && i > 0 && isDigit(t[i - 1]) && i + 1 < t.size() && isDigit(t[i + 1])) {
            continue;  // a thousands separator
        } else {
            return fail(kPriceNotANumberText);
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) return fail(kPriceNotANumberText);

    // Leading zeros go first so that the length test counts only digits that matter. With at most
    // 15 left, toLongLong cannot overflow.
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == u'0') ++lead;
    whole = whole.mid(lead);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMaxWhole = kMax / Currency::kScale;  // 922337203685477
    if (whole.size() > 15) return fail(kPriceTooLargeText);
    const std::int64_t wholeValue = whole.isEmpty() ? 0 : whole.toLongLong();
    if (wholeValue > kMaxWhole) return fail(kPriceTooLargeText);

    // Padding on the right gives the digits their place value: "5" becomes "5000", so 12.5 is
    // 120000 + 5000 = 125000 units. An empty fraction becomes "0000".
    const std::int64_t fourDecimals = fraction.left(4).leftJustified(4, u'0').toLongLong();
    // At the largest whole part only decimals up to 5807 still fit in 64 bits. This has to be
    // tested before the sum, which would overflow.
    if (wholeValue == kMaxWhole && fourDecimals > kMax % Currency::kScale) return fail(kPriceTooLargeText);
    std::int64_t units = wholeValue * Currency::kScale + fourDecimals;
    if (fraction.size() > 4 && fraction[4] >= u'5') {
        if (units == kMax) return fail(kPriceTooLargeText);
        ++units;  // halves away from zero
    }
    return Currency::fromUnits(units);
}

// Testing for zero first also turns a negative zero into "0". Fifteen digits hide binary noise, so
// 0.1 + 0.2 shows as 0.3, and an infinite or undefined value gives an empty text.
QString DoubleText(double value) {
    if (!std::isfinite(value)) return QString();
    if (value == 0) return QStringLiteral("0");
    return QString::number(value, 'g', 15).toUpper();
}

NumberDialog::NumberDialog(int widthTwips, int heightTwips) {
    // Fixed, with a close box and no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(pointFont(QStringLiteral("Tahoma")));
    QPalette p = palette();
    p.setColor(QPalette::Window, kGrey);
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(twips(widthTwips), twips(heightTwips));
    // Centred on the screen, not over whichever window happens to be active.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

QLabel* NumberDialog::addLabel(const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(kRightAligned | Qt::AlignTop);
    label->setGeometry(twips(left), twips(top), twips(2535), twips(255));
    return label;
}

QLineEdit* NumberDialog::addBox(const char* name, int left, int top) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setFont(pointFont(QStringLiteral("Verdana")));
    box->setAlignment(kRightAligned | Qt::AlignVCenter);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    box->setPalette(p);
    box->setGeometry(twips(left), twips(top), twips(3495), twips(285));
    BoxRules::apply(box, BoxRules::DigitsOnly | BoxRules::SelectOnFocus);
    return box;
}

void NumberDialog::addButtons(QWidget* lastBox, int top) {
    const auto add = [&](const char* name, const QString& text, int left) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setLayoutDirection(Qt::RightToLeft);
        // An auto-default button takes over Enter while it has the focus, so Enter on the focused
        // cancel button cancels. From a box, Enter goes to Command1, the default.
        button->setAutoDefault(true);
        button->setGeometry(twips(left), twips(top), twips(1215), twips(375));
        return button;
    };
    Command1 = add("Command1", QStringLiteral("موافق"), 1920);
    Command1->setDefault(true);
    Command2 = add("Command2", QStringLiteral("إلغاء"), 600);
    setTabOrder(lastBox, Command1);
    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The flag must be set before anything closes the window. Otherwise closeEvent would refuse the
// close and press cancel, which leads back here. reject() serves a dialog that is not among the
// open forms.
void NumberDialog::unloadByCode() {
    closingByCode_ = true;
    if (forms().openForms().contains(this))
        forms().unload(this);
    else
        reject();
}

// QDialog's own handler would reject the dialog on a plain Esc, passing by Command2_Click, so the
// key is consumed here.
void NumberDialog::keyPressEvent(QKeyEvent* event) {
    // No key is bound to the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A close not started by unloadByCode is refused and handed to the cancel handler, which then
// closes the window itself with the flag set. A derived Command2_Click that does not call
// unloadByCode would leave the close box without effect.
void NumberDialog::closeEvent(QCloseEvent* event) {
    if (closingByCode_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    Command2_Click();
}

SmallFrm::SmallFrm() : NumberDialog(3720, 1995) {
    setObjectName(QStringLiteral("SmallFrm"));
    setLayoutDirection(Qt::RightToLeft);

    Label1 = addLabel("Label1", QStringLiteral("العدد :"), 1080, 240);
    Notxt = addBox("Notxt", 120, 480);
    Label2 = addLabel("Label2", QStringLiteral("السعر :"), 1080, 840);
    Pricetxt = addBox("Pricetxt", 120, 1080);
    setTabOrder(Notxt, Pricetxt);
    addButtons(Pricetxt, 1560);
    Notxt->setFocus();
}

void SmallFrm::Form_Load() {
    const Session& s = session();
    Notxt->setText(DoubleText(s.SmallFrmQty));
    Pricetxt->setText(plainNumberText(s.SmallFrmPrice));
    // Filled boxes keep the caret at the start, so entering one selects its whole text.
    Notxt->setCursorPosition(0);
    Pricetxt->setCursorPosition(0);
}

// LeadingNumber throws before the assignment, so a quantity that is too large leaves SmallFrmQty
// as it was. After either failure the dialog stays open with the typed text.
void SmallFrm::Command1_Click() {
    try {
        Session& s = session();
        // The quantity is taken even when the price then fails: a cancel returns it.
        s.SmallFrmQty = LeadingNumber(Notxt->text());
        QString error;
        const std::optional<Currency> price = CurrencyFromText(Pricetxt->text(), &error);
        if (!price) {
            showError(error);
            return;
        }
        s.SmallFrmPrice = *price;
        unloadByCode();
    } catch (const std::exception& e) {
        showError(failureDescription(e));
    }
}

void SmallFrm::Command2_Click() { unloadByCode(); }

// The 1 must be in the session before the show, because Form_Load copies it into the box. The
// price is not set here, so its box starts with whatever the session holds. The result does not
// tell OK from cancel: an untouched cancel returns 1.
double SmallFrm::askPieces() {
    session().SmallFrmQty = 1;
    forms().form<SmallFrm>().setWindowTitle(QStringLiteral("أدخل عدد القطع"));
    forms().show<SmallFrm>(ShowMode::Modal);
    return session().SmallFrmQty;
}

}  // namespace tirvex

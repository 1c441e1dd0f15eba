/*
 * Holds the measures and names of the finder and return list windows and builds the filter rows
 * they share. FinderLookOf picks the fixed look for a role, and buildFilterRows creates the
 * number, party and period rows from it, setting the struct's pointers. Until then the pointers
 * are null, so showDefaults and listedParty may only be called after the build.
 */
#include "lists/FinderFilterRows.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "controls/FormParts.h"
#include "documents/DocumentList.h"
#include "documents/DocumentListParts.h"
#include "lists/ListWindows.h"

namespace tirvex {

namespace {

constexpr int kInquiryWidth = 11850;

// The return lists place their buttons from the window's left edge.
FinderLook returnLook(const QString& name, const QString& title, int width, int height, bool sales, bool inquiry) {
    // Positions count from the right edge, so subtracting from the width keeps a fixed distance
    // from the left one. A window 8265 wide has search at 5565, exit at 7565 and export at 6265;
    // one 11850 wide has search at 9150, again 2700 short of the left edge.
    const int buttons = width - 2700;
    return FinderLook{name, title, width, height, false, 120, 720, "Label7",
                      sales ? QStringLiteral("العميل") : QStringLiteral("الشركة / المورد"), 450, 1300, "Companytxt",
                      1800, 2400, false, 1200,
                      // The finders name the period's captions as the purchase finder does.
                      inquiry ? "Label18" : "Label1", inquiry ? "Label5" : "Label2", 360, buttons, buttons + 2000,
                      600, 240, 1800, inquiry ? 4900 : 4100, buttons + 700, inquiry ? 360 : 6000, width - 3000,
                      inquiry ? 1080 : 4800};
}

}  // namespace

// The looks are created at the first call and live until the program ends, so the reference stays
// valid. Their values are listed in the order of FinderLook's fields; inserting a field means
// changing each list here. The inquiry flag makes no difference for sales and purchases.
const FinderLook& FinderLookOf(FinderRole role, bool inquiry) {
    static const FinderLook sales{QStringLiteral("SalesSearchFrm"), QStringLiteral("بحث عن فاتورة مبيعات"), 8265, 6780,
                                  false, 3150, 240, "Label2", QStringLiteral("العميل"), 3480, 700, "CustNametxt", 4230,
                                  2200, true, 720, "Label18", "Label5", 240, 6600, 7440, 700, 120, 1200, 4920, 5880, 240,
                                  3600, 1260};
    static const FinderLook purchases{QStringLiteral("PurchaseSearchFrm"), QStringLiteral("بحث عن فاتورة مشتريات"),
                                      8235, 6765, true, 3150, 240, "Label7", QStringLiteral("الشركة / المورد"), 3480,
                                      1300, "Companytxt", 4830, 2200, false, 720, "Label1", "Label2", 720, 6700, 7400,
                                      600, 240, 1560, 4300, 7500, 6000, 5200, 4800};
    static const FinderLook salesReturns = returnLook(QStringLiteral("ReSalesSearchFrm"),
                                                      QStringLiteral("بحث عن مرتجع مبيعات"), 8265, 6825, true, false);
    static const FinderLook purchaseReturns = returnLook(
        QStringLiteral("RePurchaseSearchFrm"), QStringLiteral("بحث عن مرتجع مشتريات"), 8295, 6900, false, false);
    static const FinderLook salesReturnsInquiry = returnLook(
        QStringLiteral("QReSalesFrm"), QStringLiteral("استعلام عن مرتجع المبيعات"), kInquiryWidth, 7560, true, true);
    static const FinderLook purchaseReturnsInquiry =
        returnLook(QStringLiteral("QRePurchaseFrm"), QStringLiteral("استعلام عن مرتجع المشتريات"), kInquiryWidth, 7605,
                   false, true);
    switch (role) {
    case FinderRole::Sales: return sales;
    case FinderRole::Purchases: return purchases;
    case FinderRole::SalesReturns: return inquiry ? salesReturnsInquiry : salesReturns;
    case FinderRole::PurchaseReturns: return inquiry ? purchaseReturnsInquiry : purchaseReturns;
    }
    // Reached only with a value outside the enum; the sales look then gives the reference
    // something to refer to.
    return sales;
}

QLabel* FinderFilterRows::finderCaption(QWidget* window, const FinderLook& look, const char* name, const QString& text,
                                  int right, int top, int width) {
    QLabel* l = ListCaption(window, name, text, look.width, right, top, width);
    if (look.navyCaptions) {
        // The palette is copied, changed in one colour and set again, so the label's other colours
        // stay as they were.
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));  // &H800000
        l->setPalette(p);
    }
    return l;
}

void FinderFilterRows::buildFilterRows(QWidget* window, const FinderLook& look) {
    const int w = look.width;
    // Passing this to the row builders gives the captions they create the same colour as the party
    // caption made here.
    auto caption = [&](const char* name, const QString& text, int right, int top, int width) {
        return finderCaption(window, look, name, text, right, top, width);
    };
    BuildNumberRow(window, w, caption, Option1, Label6, InvNotxt);
    Option2 = makeNamed<QRadioButton>(window, "Option2");
    place(Option2, w, look.option2Right, look.partyTop, 300, 330);
    partyCaption = caption(look.partyCaptionName, look.partyCaption, look.partyCaptionRight, look.partyTop,
                           look.partyCaptionWidth);
    // The kind of box decides how the choice is read later: listedParty suits the plain list,
    // while the sales finder, whose box takes typing, keeps track of the chosen id itself.
    if (look.typedChoice) {
        partyBox = MakeChoiceCombo(window, look.partyBoxName);
    } else {
        partyBox = makeNamed<QComboBox>(window, look.partyBoxName);
        partyBox->setMaxVisibleItems(20);
    }
    place(partyBox, w, look.partyBoxRight, look.partyTop, look.partyBoxWidth, 330);
    BuildPeriodRow(window, w, look.periodTop, caption, look.fromName, look.toName, fromCaption, DTFrom, toCaption,
                   DTTo);
}

// Puts the rows back to their opening state, replacing what the user had entered there, except for
// the number box, which is not touched.
void FinderFilterRows::showDefaults(const std::vector<std::pair<qint64, QString>>& parties) {
    Option2->setChecked(true);
    SetListPeriodToToday(DTFrom, DTTo);
    FillChoiceCombo(partyBox, parties);
}

std::optional<qint64> FinderFilterRows::listedParty() const {
    // Row 0 stands for all parties and -1 means no row is current; both return no value. From row
    // 1 on, the id kept with the row is returned.
    if (partyBox->currentIndex() > 0) return ChoiceId(partyBox, partyBox->currentIndex());
    return std::nullopt;
}

}  // namespace tirvex

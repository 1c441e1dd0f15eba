/*
 * Builds the number and period filter rows that several list windows share, and hands the new
 * controls back through the reference parameters for the caller to fill and connect.
 */
#include "lists/ListWindows.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "controls/FormParts.h"
#include "documents/DocumentList.h"

namespace tirvex {

Q_LOGGING_CATEGORY(lcLists, "tirvex.lists")

void BuildNumberRow(QWidget* window, int width, const ListCaptionMaker& caption, QRadioButton*& option, QLabel*& label,
                    QLineEdit*& number) {
    option = makeNamed<QRadioButton>(window, "Option1");
    place(option, width, 120, 240, 300, 330);
    label = caption("Label6", QStringLiteral("رقم الفاتورة"), 450, 240, 1000);
    number = makeNamed<QLineEdit>(window, "InvNotxt");
    place(number, width, 1500, 240, 1500, 330);
}

void BuildPeriodRow(QWidget* window, int width, int top, const ListCaptionMaker& caption, const char* fromName,
                    const char* toName, QLabel*& fromLabel, QDateEdit*& from, QLabel*& toLabel, QDateEdit*& to) {
    // Counted in twips from the right, the first caption covers 450 to 1350 and its picker 1400 to
    // 3020, the second pair 3150 to 4050 and 4100 to 5720.
    fromLabel = caption(fromName, QStringLiteral("من تاريخ"), 450, top, 900);
    from = MakeListDatePicker(window, "DTFrom");
    place(from, width, 1400, top, 1620, 330);
    toLabel = caption(toName, QStringLiteral("إلى تاريخ"), 3150, top, 900);
    to = MakeListDatePicker(window, "DTTo");
    place(to, width, 4100, top, 1620, 330);
}

}  // namespace tirvex

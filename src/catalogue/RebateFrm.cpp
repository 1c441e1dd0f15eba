#include "catalogue/RebateFrm.h"

#include <QLineEdit>
#include <stdexcept>

#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"

namespace tirvex {

RebateFrm::RebateFrm() : NumberDialog(3765, 1500) {
    setObjectName(QStringLiteral("RebateFrm"));
    setWindowTitle(QStringLiteral("Rebate amount"));
    // Unlike the quantity box, this window itself is laid out left to right; its label and
    // buttons read right to left.
    setLayoutDirection(Qt::LeftToRight);

    Label1 = addLabel("Label1", QStringLiteral("الخصم :"), 1080, 240);
    Notxt = addBox("Notxt", 120, 480);
    addButtons(Notxt, 960);
    Notxt->setFocus();
}

void RebateFrm::Form_Load() {
    session().RebateFrmValue = 0;
    Notxt->setText(QStringLiteral("1"));
    Notxt->setCursorPosition(0);
}

void RebateFrm::Command1_Click() {
    try {
        session().RebateFrmValue = LeadingNumber(Notxt->text());
        unloadByCode();
    } catch (const std::exception& e) {
        showError(failureDescription(e));
    }
}

void RebateFrm::Command2_Click() {
    session().RebateFrmValue = 0;
    unloadByCode();
}

double RebateFrm::askDiscount() {
    forms().show<RebateFrm>(ShowMode::Modal);
    return session().RebateFrmValue;
}

}  // namespace tirvex

#include "catalogue/RebateFrm.h"

#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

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
    Command1 = addButton("Command1", QStringLiteral("موافق"), 1920, 960);
    Command1->setDefault(true);
    Command2 = addButton("Command2", QStringLiteral("إلغاء"), 600, 960);

    setTabOrder(Notxt, Command1);
    setTabOrder(Command1, Command2);
    Notxt->setFocus();

    connect(Command1, &QPushButton::clicked, this, &RebateFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RebateFrm::Command2_Click);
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
        showError(QString::fromUtf8(e.what()));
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

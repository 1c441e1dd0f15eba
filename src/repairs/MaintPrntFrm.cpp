/*
 * Builds the small print dialog for one repair card and hands the user's choices to
 * PrintRepairCard. The constructor lays out two option boxes, three note lines and the A4, A5 and
 * exit buttons, then ties the buttons to their handlers. Each print handler gathers the boxes into
 * a fresh CardPrintOptions when clicked, so a later change of a tick counts for the next print.
 * The card comes from cardId_, so setCard has to run before a print; with the id still 0,
 * PrintRepairCard finds no rows and shows no preview.
 */
#include "repairs/MaintPrntFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "repairs/RepairPrint.h"

namespace tirvex {

MaintPrntFrm::MaintPrntFrm() {
    setObjectName(QStringLiteral("MaintPrntFrm"));
    setWindowTitle(QStringLiteral(" إعداد عملية الطباعة"));
    setLayoutDirection(Qt::RightToLeft);
    auto* g = new QGridLayout(this);
    Check4 = makeNamed<QCheckBox>(this, "Check4");
    Check4->setText(QStringLiteral("طباعة رقم السجل التجاري و رقم البطاقة الضريبية"));
    Check5 = makeNamed<QCheckBox>(this, "Check5");
    Check5->setText(QStringLiteral("إدخال و طباعة تعليق"));
    g->addWidget(Check4, 0, 0, 1, 3);
    g->addWidget(Check5, 1, 0, 1, 3);
    // Holds the addresses of the members, not their values, so the loop below fills the fields
    // themselves.
    QLineEdit** notes[] = {&Comment1txt, &Comment2txt, &Comment3txt};
    const char* names[] = {"Comment1txt", "Comment2txt", "Comment3txt"};
    // Notes 1 to 3 land in grid rows 2 to 4, after the two option rows and before the buttons in
    // row 5.
    for (int i = 0; i < 3; ++i) {
        *notes[i] = makeNamed<QLineEdit>(this, names[i]);
        BoxRules::apply(*notes[i], BoxRules::Colour | BoxRules::SelectOnFocus);
        g->addWidget(new QLabel(QStringLiteral("%1 -").arg(i + 1), this), 2 + i, 0);
        g->addWidget(*notes[i], 2 + i, 1, 1, 2);
    }
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("A4"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("A5"));
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("خروج"));
    for (OwnerButton* b : {SaveBut, ownerButton2, ownerButton1}) b->setMinimumSize(80, 28);
    g->addWidget(SaveBut, 5, 0);
    g->addWidget(ownerButton2, 5, 1);
    g->addWidget(ownerButton1, 5, 2);
    connect(SaveBut, &OwnerButton::Click, this, [this] { SaveBut_Click(); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { ownerButton2_Click(); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { forms().unload(this); });
    applyFormRules(this, {.closeUnloads = true});
}

void MaintPrntFrm::Form_Load() {}

void MaintPrntFrm::SaveBut_Click() {
    CardPrintOptions o;
    o.a4 = true;
    o.taxNumber = Check4->isChecked();
    o.notes = Check5->isChecked();
    o.noteTexts = {Comment1txt->text(), Comment2txt->text(), Comment3txt->text()};
    PrintRepairCard(cardId_, o);
}

void MaintPrntFrm::ownerButton2_Click() {
    CardPrintOptions o;
    o.a4 = false;
    // Only the tax number is read here: PrepareRepairCard uses the notes for A4 alone.
    o.taxNumber = Check4->isChecked();
    PrintRepairCard(cardId_, o);
}

}  // namespace tirvex

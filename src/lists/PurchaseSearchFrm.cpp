/*
 * Builds the window that searches purchases by number or by period and supplier, and opens the one
 * clicked. The constructor creates the model before build() hands it to the grid, and connects the
 * buttons only once build() has made them. Form_Load then sets the starting choices. A search goes
 * from filter() through PurchaseListStore to PurchaseFinderRows and into the model, from which a
 * later click takes the purchase's id.
 */
#include "lists/PurchaseSearchFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Platform.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "lists/PurchaseLists.h"
#include "mainwindow/Commands.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {

// Placements count from the right edge, so each gets the window's width as well. Option1 starts at
// 120 and is 300 wide, ending at 420; its caption follows at 450.
constexpr int kClientWidth = 8235;
constexpr int kClientHeight = 6765;

QLabel* caption(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    QLabel* l = ListCaption(parent, name, text, kClientWidth, right, top, width);
    QPalette p = l->palette();
    // The hex form keeps blue in its high byte, so 0x80 there is the third argument here: navy.
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));  // &H800000
    l->setPalette(p);
    return l;
}

}  // namespace

PurchaseSearchFrm::PurchaseSearchFrm() : model_(new DocumentListModel(PurchaseFinderHeaders(), this)) {
    setObjectName(QStringLiteral("PurchaseSearchFrm"));
    ShapeFinderWindow(this, QStringLiteral("بحث عن فاتورة مشتريات"), kClientWidth, kClientHeight);
    // The pay cell can be empty, as PayedWord has no word for a credit purchase whose payed value
    // is missing or other than 0 and 1.
    model_->setUncolouredWhenEmpty({PurchaseFinderCol::Pay});
    // Has to come before the tab chain and the connections, which use the control pointers it
    // sets.
    build();

    ChainTabOrder({Option1, InvNotxt, Option2, Companytxt, DTFrom, DTTo, ownerButton1, ownerButton2, FG});
    colourOnFocus(InvNotxt);
    colourOnFocus(Companytxt);

    connect(ownerButton1, &OwnerButton::Click, this, &PurchaseSearchFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &PurchaseSearchFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &PurchaseSearchFrm::FG_Click);
}

void PurchaseSearchFrm::build() {
    auto option = [&](const char* name, int right, int top) {
        auto* o = makeNamed<QRadioButton>(this, name);
        place(o, kClientWidth, right, top, 300, 330);
        return o;
    };
    Option1 = option("Option1", 120, 240);
    Label6 = caption(this, "Label6", QStringLiteral("رقم الفاتورة"), 450, 240, 1000);
    InvNotxt = makeNamed<QLineEdit>(this, "InvNotxt");
    place(InvNotxt, kClientWidth, 1500, 240, 1500, 330);
    Option2 = option("Option2", 3150, 240);
    Label7 = caption(this, "Label7", QStringLiteral("الشركة / المورد"), 3480, 240, 1300);
    Companytxt = makeNamed<QComboBox>(this, "Companytxt");
    Companytxt->setMaxVisibleItems(20);
    place(Companytxt, kClientWidth, 4830, 240, 2200, 330);

    Label1 = caption(this, "Label1", QStringLiteral("من تاريخ"), 450, 720, 900);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kClientWidth, 1400, 720, 1620, 330);
    Label2 = caption(this, "Label2", QStringLiteral("إلى تاريخ"), 3150, 720, 900);
    DTTo = MakeListDatePicker(this, "DTTo");
    place(DTTo, kClientWidth, 4100, 720, 1620, 330);

    ownerButton1 = ListPictureButton(this, "ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), kClientWidth,
                                     6700, 720, 600);
    ownerButton2 = ListPictureButton(this, "ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), kClientWidth,
                                     7400, 720, 600);

    FG = MakeListGrid(this, model_, PurchaseFinderWidths());
    // Leaves 240 on either side: 8235 - 480 = 7755 wide. The bottom edge, 1560 + 4300 = 5860,
    // stays above the export button at 6000.
    place(FG, kClientWidth, 240, 1560, kClientWidth - 480, 4300);

    ownerButton3 = ListPictureButton(this, "ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "),
                                     kClientWidth, 7500, 6000, 600);
    reports::ListExportSource source;
    // This map must fit the grid's six columns; the inquiry's map would read the sum from a column
    // 6 that does not exist here.
    source.sourceColumns = PurchaseXmlColumns(PurchaseXmlGrid::SixColumns);
    buildExportFrame(this, kClientWidth, 5200, 4800, source);
}

void PurchaseSearchFrm::Form_Load() {
    guarded([&] {
        CentreOnScreen(this);
        SetListPeriodToToday(DTFrom, DTTo);
        // Starts in period mode: with Option1 unchecked, filter() asks for a period, so a search
        // pressed straight away needs no invoice number.
        Option2->setChecked(true);
        FillChoiceCombo(Companytxt, PurchaseListStore(db()).suppliers());
        FGOrder();
    });
}

void PurchaseSearchFrm::FGOrder() { ResetListGrid(FG, model_); }

PurchaseListFilter PurchaseSearchFrm::filter() const {
    PurchaseListFilter f;
    f.mode = Option1->isChecked() ? PurchaseListMode::Number : PurchaseListMode::Period;
    f.number = InvNotxt->text();
    // Index 0, and the -1 of an empty combo box, leave supplierId unset; from 1 upwards the chosen
    // entry's id is passed.
    if (Companytxt->currentIndex() > 0) f.supplierId = ChoiceId(Companytxt, Companytxt->currentIndex());
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

void PurchaseSearchFrm::ownerButton1_Click() {
    guarded([&] {
        // Searches before clearing: if the query throws, FGOrder is not reached and the previous
        // rows stay. An empty result returns after FGOrder, so it shows as an empty grid.
        PurchaseListStore::Found found = PurchaseListStore(db()).search(filter());
        FGOrder();
        if (found.purchases.empty()) return;
        FillListGrid(FG, model_, PurchaseFinderRows(found.purchases));
    });
}

void PurchaseSearchFrm::ownerButton2_Click() { forms().unload(this); }

void PurchaseSearchFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    // An id of 0 means the click hit nothing that can be opened.
    if (id == 0) return;
    OpenFromFinder(this, [id] { return runNamedCommand(kPurchaseFormCommand, id); });
}

}  // namespace tirvex

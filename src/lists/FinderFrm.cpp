#include "lists/FinderFrm.h"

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
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "lists/PurchaseLists.h"
#include "lists/SalesLists.h"
#include "mainwindow/Commands.h"
#include "parties/CustomerLists.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {

// Where each finder puts what they all have, in twips from the right edge.
struct FinderLook {
    QString name;
    QString title;
    int width, height;
    bool navyCaptions;
    const char* partyCaptionName;
    QString partyCaption;
    int partyCaptionWidth;
    const char* partyBoxName;
    int partyBoxRight;
    const char *fromName, *toName;
    int buttonsTop, searchRight, exitRight, buttonSize;
    int gridRight, gridTop, gridHeight;
    int exportRight, exportTop, frameRight, frameTop;
};

const FinderLook& lookOf(FinderRole role) {
    static const FinderLook sales{QStringLiteral("SalesSearchFrm"), QStringLiteral("بحث عن فاتورة مبيعات"), 8265, 6780,
                                  false, "Label2", QStringLiteral("العميل"), 700, "CustNametxt", 4230, "Label18",
                                  "Label5", 240, 6600, 7440, 700, 120, 1200, 4920, 5880, 240, 3600, 1260};
    static const FinderLook purchases{QStringLiteral("PurchaseSearchFrm"), QStringLiteral("بحث عن فاتورة مشتريات"),
                                      8235, 6765, true, "Label7", QStringLiteral("الشركة / المورد"), 1300, "Companytxt",
                                      4830, "Label1", "Label2", 720, 6700, 7400, 600, 240, 1560, 4300, 7500, 6000,
                                      5200, 4800};
    return role == FinderRole::Sales ? sales : purchases;
}

}  // namespace

FinderFrm::FinderFrm(FinderRole role)
    : role_(role),
      model_(new DocumentListModel(role == FinderRole::Sales ? FinderHeaders() : PurchaseFinderHeaders(), this)) {
    const FinderLook& look = lookOf(role);
    setObjectName(look.name);
    ShapeFinderWindow(this, look.title, look.width, look.height);
    if (role == FinderRole::Purchases) model_->setUncolouredWhenEmpty({PurchaseFinderCol::Pay});
    build();

    ChainTabOrder({Option1, InvNotxt, Option2, partyBox, DTFrom, DTTo, ownerButton1, ownerButton2, FG});
    colourOnFocus(InvNotxt);
    colourOnFocus(partyBox);

    if (role == FinderRole::Sales) {
        connect(partyBox, &QComboBox::currentIndexChanged, this, &FinderFrm::partyChosen);
        connect(partyBox, &QComboBox::activated, this, &FinderFrm::partyChosen);
    }
    connect(ownerButton1, &OwnerButton::Click, this, &FinderFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &FinderFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &FinderFrm::FG_Click);
}

void FinderFrm::build() {
    const FinderLook& look = lookOf(role_);
    const bool sales = role_ == FinderRole::Sales;
    const int w = look.width;
    auto caption = [&](const char* name, const QString& text, int right, int top, int width) {
        QLabel* l = ListCaption(this, name, text, w, right, top, width);
        if (look.navyCaptions) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 128));  // &H800000
            l->setPalette(p);
        }
        return l;
    };
    BuildNumberRow(this, w, caption, Option1, Label6, InvNotxt);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    place(Option2, w, 3150, 240, 300, 330);
    partyCaption = caption(look.partyCaptionName, look.partyCaption, 3480, 240, look.partyCaptionWidth);
    if (sales) {
        partyBox = MakeChoiceCombo(this, look.partyBoxName);
    } else {
        partyBox = makeNamed<QComboBox>(this, look.partyBoxName);
        partyBox->setMaxVisibleItems(20);
    }
    place(partyBox, w, look.partyBoxRight, 240, 2200, 330);

    BuildPeriodRow(this, w, 720, caption, look.fromName, look.toName, fromCaption, DTFrom, toCaption, DTTo);

    ownerButton1 = ListPictureButton(this, "ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), w,
                                     look.searchRight, look.buttonsTop, look.buttonSize);
    ownerButton2 = ListPictureButton(this, "ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), w,
                                     look.exitRight, look.buttonsTop, look.buttonSize);

    FG = MakeListGrid(this, model_, sales ? FinderWidths(false) : PurchaseFinderWidths());
    place(FG, w, look.gridRight, look.gridTop, w - 2 * look.gridRight, look.gridHeight);

    if (sales) {
        Label11 = caption("Label11", QStringLiteral("اجمالي الربح :"), 5500, 6270, 1300);
        Totallbl = caption("Totallbl", QStringLiteral("0.00"), 6850, 6270, 1300);
    }

    // The list export; on the sales finder the toggle stays hidden, so the frame never opens.
    ownerButton3 = ListPictureButton(this, "ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "), w,
                                     look.exportRight, look.exportTop, 600);
    reports::ListExportSource source;
    if (sales)
        source.adminOnlyColumns = {FinderCol::Profit};
    else
        source.sourceColumns = PurchaseXmlColumns(PurchaseXmlGrid::SixColumns);
    buildExportFrame(this, w, look.frameRight, look.frameTop, source);
}

void FinderFrm::Form_Load() {
    guarded([&] {
        CentreOnScreen(this);
        Option2->setChecked(true);
        SetListPeriodToToday(DTFrom, DTTo);
        chosenPartyId = 0;
        FillChoiceCombo(partyBox, role_ == FinderRole::Sales ? ActiveCustomerChoices(db())
                                                             : PurchaseListStore(db()).suppliers());
        FGOrder();
    });
}

void FinderFrm::FGOrder() {
    ResetListGrid(FG, model_);
    if (role_ != FinderRole::Sales) return;
    Totallbl->setText(QStringLiteral("0.00"));
    const bool admin = IsAdmin(session().CurrentStaffId);
    Label11->setVisible(admin);
    Totallbl->setVisible(admin);
    SetListColumnWidths(FG, FinderWidths(admin));
}

void FinderFrm::partyChosen(int index) {
    if (index >= 0) chosenPartyId = ChoiceId(partyBox, index);
}

SalesListFilter FinderFrm::salesFilter() const {
    SalesListFilter f;
    f.mode = Option1->isChecked() ? SalesListMode::InvoiceNumber : SalesListMode::Customer;
    f.invoiceNumber = InvNotxt->text();
    if (ChoiceListIndex(partyBox) != 0) f.customerId = chosenPartyId;
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

PurchaseListFilter FinderFrm::purchaseFilter() const {
    PurchaseListFilter f;
    f.mode = Option1->isChecked() ? PurchaseListMode::Number : PurchaseListMode::Period;
    f.number = InvNotxt->text();
    if (partyBox->currentIndex() > 0) f.supplierId = ChoiceId(partyBox, partyBox->currentIndex());
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

void FinderFrm::ownerButton1_Click() {
    guarded([&] {
        if (role_ == FinderRole::Sales) {
            SalesListStore::Found found = SalesListStore(db()).search(salesFilter());
            FGOrder();
            if (found.sales.empty()) return;
            Currency profits;
            FillListGrid(FG, model_, FinderRows(found.sales, &profits));
            Totallbl->setText(profits.toString());
        } else {
            PurchaseListStore::Found found = PurchaseListStore(db()).search(purchaseFilter());
            FGOrder();
            if (found.purchases.empty()) return;
            FillListGrid(FG, model_, PurchaseFinderRows(found.purchases));
        }
    });
}

void FinderFrm::ownerButton2_Click() { forms().unload(this); }

void FinderFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    if (id == 0) return;
    const QString command = role_ == FinderRole::Sales ? kSalesFormCommand : kPurchaseFormCommand;
    OpenFromFinder(this, [command, id] { return runNamedCommand(command, id); });
}

}  // namespace tirvex

/*
 * Builds and runs a window in which named bundles of products are put together, priced and stored.
 * Each group row has a list of products, and its quantity, discount and prices sit in values_,
 * while the two totals live only as the text of their labels. A change to a row therefore takes
 * the old amounts out of the totals, alters values_ and adds the new amounts, in that order.
 * Choosing a bundle refills the rows from the store; saving or deleting ends in Form_Load, which
 * reads the lists again and starts an empty entry.
 */
#include "catalogue/ComputerSysFrm.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <stdexcept>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/RebateFrm.h"
#include "catalogue/SideForms.h"
#include "catalogue/SmallFrm.h"
#include "controls/FormBehaviour.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/Currency.h"
#include "core/Session.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// Either text stands as entry 0 with id 0. isChosen relies on the position and DeleteBut_Click on
// the id to tell it from a real entry.
const QString kChoose = QStringLiteral("-- Choose --");
const QString kNotSpecified = QStringLiteral("Not specified");

// Sizes and positions are in twips and pass through twips() when they reach a widget.
constexpr int kFormWidth = 11160;
constexpr int kLinesPerColumn = 28;
constexpr int kCellWidth = 5160;
constexpr int kCellHeight = 960;
// Two columns of 5160 plus 120 make 10440. With 28 lines a column this holds 56 rows, so a larger
// kOfferRows needs another column here.
constexpr int kPanelWidth = 2 * kCellWidth + 120;

OfferStore store() { return OfferStore(db()); }

// A total rewritten as its shown amount plus `amount`.
void adjustTotal(QLabel* total, double amount) {
    // Both amounts become Currency before they are added, so the sum is made in that type and not
    // in double. The label is read back each time, so its text must stay something ParseAmount
    // understands.
    const Currency now = Currency::fromDouble(ParseAmount(total->text())) + Currency::fromDouble(amount);
    total->setText(FormatAmount(now.toDouble()));
}

// Takes its place in twips from the parent's left edge; the height is fixed at 240 twips.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(twips(left), twips(top), twips(width), twips(240));
    return l;
}

}  // namespace

ComputerSysFrm::ComputerSysFrm() {
    setObjectName(QStringLiteral("ComputerSysFrm"));
    setWindowTitle(QStringLiteral("العروض و الأنظمة"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kFormWidth), twips(8640));

    // Positions below are measured from the right edge, as the design reads.
    auto fromRight = [](int right, int width) { return kFormWidth - right - width; };
    // Turns a distance from the right edge into a left position: 11160 - 120 - 3000 puts the title
    // at 8040.
    Grouplbl[0] = makeLabel(this, QStringLiteral("Grouplbl(0)"), QStringLiteral("العروض و الأنظمة"), fromRight(120, 3000),
                            120, 3000);
    QFont title = font;
    title.setBold(true);
    title.setPointSizeF(12);
    Grouplbl[0]->setFont(title);
    Grouplbl[0]->setFixedHeight(twips(360));
    Label39 = makeLabel(this, QStringLiteral("Label39"), QStringLiteral("العرض أو النظام"), fromRight(120, 1560), 600, 1560);
    Protxt[0] = makeNamed<QComboBox>(this, "Protxt(0)");
    Protxt[0]->setGeometry(twips(fromRight(1800, 3600)), twips(570), twips(3600), twips(315));
    Computersystxt = makeNamed<QLineEdit>(this, "Computersystxt");
    Computersystxt->setGeometry(twips(fromRight(5520, 4200)), twips(570), twips(4200), twips(315));
    BoxRules::apply(Computersystxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    BoxRules::colour(Protxt[0]);

    Picture1 = makeNamed<QScrollArea>(this, "Picture1");
    Picture1->setGeometry(twips(120), twips(1020), twips(kFormWidth - 240), twips(6300));
    Picture1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Picture1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    VScroll1 = Picture1->verticalScrollBar();
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it
    // and the rows inside.
    Picture2 = new QWidget;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // 28 lines of 960 plus 120 give 27000 twips, far more than the 6300 of the visible area, hence
    // the scroll bar.
    Picture2->setFixedSize(twips(kPanelWidth), twips(kLinesPerColumn * kCellHeight + 120));
    for (int k = 1; k <= kOfferRows; ++k) buildRow(k);
    Picture1->setWidget(Picture2);

    // Has to exist before Form_Load runs, because fillRows puts the shared entries into it without
    // creating it.
    everyProduct_ = new EntryModel(this);

    Label43 = makeLabel(this, QStringLiteral("Label43"), QStringLiteral("السعر"), fromRight(120, 900), 7440, 900);
    Pricelbl = makeLabel(this, QStringLiteral("Pricelbl"), QStringLiteral("0"), fromRight(1080, 1800), 7440, 1800);
    Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("سعر الشراء"), fromRight(3000, 1200), 7440, 1200);
    TotalBuyinglbl = makeLabel(this, QStringLiteral("TotalBuyinglbl"), QStringLiteral("0"), fromRight(4260, 1800), 7440, 1800);
    for (QLabel* amount : {Pricelbl, TotalBuyinglbl}) holdLongestText(amount, kLargestAmountText);

    SaveBut = makeButton(this, "SaveBut", QStringLiteral("حــفظ"), fromRight(120, 1440), 7920, 1440);
    DeleteBut = makeButton(this, "DeleteBut", QStringLiteral("حذف"), fromRight(1680, 1440), 7920, 1440);
    ownerButton1 = makeButton(this, "ownerButton1", QStringLiteral("جديد"), fromRight(3240, 1440), 7920, 1440);
    ownerButton2 = makeButton(this, "ownerButton2", QStringLiteral("خروج"), 120, 7920, 1440);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the lists in code does not run Protxt_Click.
    connect(Protxt[0], qOverload<int>(&QComboBox::activated), this, [this] { Protxt_Click(0); });
    connect(SaveBut, &OwnerButton::Click, this, &ComputerSysFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &ComputerSysFrm::DeleteBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &ComputerSysFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ComputerSysFrm::ownerButton2_Click);

    setTabOrder(Protxt[0], Computersystxt);
    // The chain runs from the bundle name through rows 1 to kOfferRows to the save button, each
    // row being linked to the one before it.
    QWidget* previous = Computersystxt;
    for (int k = 1; k <= kOfferRows; ++k) {
        setTabOrder(previous, Protxt[size_t(k)]);
        previous = Protxt[size_t(k)];
    }
    setTabOrder(previous, SaveBut);
    // Closing the window unloads it, which brings the main window's status bar back.
    applyFormRules(this, {.closeUnloads = true});
}

void ComputerSysFrm::buildRow(int k) {
    const size_t i = size_t(k);
    const int column = (k - 1) / kLinesPerColumn;
    const int line = (k - 1) % kLinesPerColumn;
    // The first column of rows stands on the right.
    const int left = kPanelWidth - (column + 1) * kCellWidth;
    const int top = 60 + line * kCellHeight;
    Grouplbl[i] = makeLabel(Picture2, QStringLiteral("Grouplbl(%1)").arg(k), QString(), left + 1080, top, 3960);
    Protxt[i] = new QComboBox(Picture2);
    Protxt[i]->setObjectName(QStringLiteral("Protxt(%1)").arg(k));
    Protxt[i]->setGeometry(twips(left + 1080), twips(top + 240), twips(3960), twips(315));
    // Sizing to the contents would measure every product of a long catalogue.
    Protxt[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(Protxt[i]->view())) view->setUniformItemSizes(true);
    // Stays disabled until fillRows finds products for the row, so isChosen is false for it until
    // then.
    Protxt[i]->setEnabled(false);
    BoxRules::colour(Protxt[i]);
    Availablelbl[i] = makeLabel(Picture2, QStringLiteral("Availablelbl(%1)").arg(k), QString(), left + 1080, top + 570, 3960);
    Availablelbl[i]->hide();
    Rlbl[i] = makeLabel(Picture2, QStringLiteral("Rlbl(%1)").arg(k), QStringLiteral("R%"), left + 120, top + 270, 900);
    for (QLabel* clickable : {Grouplbl[i], Rlbl[i]}) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }
    Protxt[i]->installEventFilter(this);
    connect(Protxt[i], qOverload<int>(&QComboBox::activated), this, [this, k] { Protxt_Click(k); });
}

// Watches the labels and lists of the rows. A left-button release on a label counts as its click
// and goes no further; events of the lists are passed on, so they keep working as usual.
bool ComputerSysFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 1; k <= kOfferRows; ++k) {
            if (watched == Grouplbl[size_t(k)]) Grouplbl_Click(k);
            else if (watched == Rlbl[size_t(k)]) Rlbl_Click(k);
            else continue;
            return true;
        }
    }
    // A row reached by the keyboard scrolls into sight.
    if (event->type() == QEvent::FocusIn)
        if (auto* list = qobject_cast<QComboBox*>(watched)) Picture1->ensureWidgetVisible(list, 0, twips(360));
    return QWidget::eventFilter(watched, event);
}

// Entry 0 is the placeholder and -1 means no entry, so only positions from 1 up count. A disabled
// list does not count whatever it shows.
bool ComputerSysFrm::isChosen(int k) const {
    const QComboBox* list = Protxt[size_t(k)];
    return list->isEnabled() && list->currentIndex() > 0;
}

// Protxt_Click(0) is what sets the totals back to 0; fillRows resets the rows but not the totals.
// The name is cleared here because Protxt_Click leaves it alone when a bundle has no components.
void ComputerSysFrm::Form_Load() {
    EditMode = 0;
    loadedBundle_ = 0;
    unshown_.clear();
    Computersystxt->clear();
    runGuarded(kDefaultTitle, [&] {
        fillBundleList();
        Protxt_Click(0);
        fillRows();
    });
}

// Each link from the MDI area to the bar is tested, and a missing one simply ends the step.
void ComputerSysFrm::Form_Unload() {
    // The sales form hides the main window's status bar; leaving the offers brings it back.
    if (QMdiArea* area = forms().mdiArea())
        if (auto* main = qobject_cast<QMainWindow*>(area->window()))
            if (QStatusBar* bar = main->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))) bar->show();
}

// With no bundles stored the list holds one entry with id 0 and is disabled, so the code reading
// its current id still gets 0.
void ComputerSysFrm::fillBundleList() {
    QComboBox* list = Protxt[0];
    const QSignalBlocker block(list);
    list->clear();
    const std::vector<ListEntry> bundles = store().bundles();
    if (bundles.empty()) {
        list->addItem(kNotSpecified, 0);
        list->setEnabled(false);
    } else {
        list->addItem(kChoose, 0);
        for (const ListEntry& b : bundles) list->addItem(b.text, b.id);
        list->setEnabled(true);
    }
    list->setCurrentIndex(0);
}

// Reads the groups and products again and resets each row to no choice. The totals are not
// touched, so the caller has to zero them.
void ComputerSysFrm::fillRows() {
    const std::array<OfferRowSource, kOfferRows + 1> sources = store().rowSources();
    bool everyFilled = false;
    for (int k = 1; k <= kOfferRows; ++k) {
        const size_t i = size_t(k);
        const OfferRowSource& source = sources[i];
        groupNames_[i] = source.groupName;
        values_[i] = OfferRow();
        Grouplbl[i]->setText(source.groupName);
        Availablelbl[i]->hide();
        setRowDiscountLabel(k);
        QComboBox* list = Protxt[i];
        const QSignalBlocker block(list);
        if (!source.exists) {
            // This empty model belongs to the list, and a combo box deletes its own child model
            // when another replaces it. The models in models_ and everyProduct_ belong to the form
            // and therefore outlive such a change.
            list->setModel(new EntryModel(list));
            list->setEnabled(false);
            continue;
        }
        std::vector<ListEntry> entries;
        const bool none = source.products.empty();
        // The free rows share one model, filled once a load from the first of them that exists, so
        // the whole catalogue is not copied for each row.
        if (k >= kFirstFreeRow) {
            if (!everyFilled) {
                entries.reserve(source.products.size() + 1);
                entries.push_back({none ? kNotSpecified : kChoose, 0});
                entries.insert(entries.end(), source.products.begin(), source.products.end());
                everyProduct_->setEntries(std::move(entries));
                everyFilled = true;
            }
            if (list->model() != everyProduct_) list->setModel(everyProduct_);
        } else {
            if (!models_[i]) models_[i] = new EntryModel(this);
            entries.push_back({none ? kNotSpecified : kChoose, 0});
            entries.insert(entries.end(), source.products.begin(), source.products.end());
            models_[i]->setEntries(std::move(entries));
            if (list->model() != models_[i]) list->setModel(models_[i]);
        }
        list->setEnabled(!none);
        list->setCurrentIndex(0);
    }
}

// Callers settle the totals first: the bundle branch of Protxt_Click zeroes them, the row branch
// calls takeOut.
void ComputerSysFrm::clearRow(int k) {
    const size_t i = size_t(k);
    Availablelbl[i]->hide();
    Grouplbl[i]->setText(groupNames_[i]);
    values_[i] = OfferRow();
    setRowDiscountLabel(k);
    const QSignalBlocker block(Protxt[i]);
    // A row without a group has an empty model and so no entry 0 to stand on.
    if (Protxt[i]->count() > 0) Protxt[i]->setCurrentIndex(0);
}

// Reads the discount from values_, so it has to follow any change there. Any discount other than 0
// is shown in red.
void ComputerSysFrm::setRowDiscountLabel(int k) {
    QLabel* label = Rlbl[size_t(k)];
    const double discount = values_[size_t(k)].discount;
    label->setText(discountText(discount));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, discount == 0 ? palette().color(QPalette::ButtonText) : QColor(Qt::red));
    label->setPalette(p);
}

// Subtracts what values_ holds at this moment, so it must run before the row's values are changed.
// A total that reads 0 is left as it is.
void ComputerSysFrm::takeOut(int k) {
    const OfferRow& r = values_[size_t(k)];
    if (ParseAmount(Pricelbl->text()) != 0) adjustTotal(Pricelbl, -r.value());
    if (ParseAmount(TotalBuyinglbl->text()) != 0) adjustTotal(TotalBuyinglbl, -r.buyValue());
}

// The counterpart of takeOut, called once values_ holds the new figures.
void ComputerSysFrm::addIn(int k) {
    const OfferRow& r = values_[size_t(k)];
    adjustTotal(Pricelbl, r.value());
    adjustTotal(TotalBuyinglbl, r.buyValue());
}

// values_ must already be set for row k, since the caption and the discount label are made from
// it. An unknown availability leaves the text without a number.
void ComputerSysFrm::showRow(int k, const OfferProduct& product) {
    const size_t i = size_t(k);
    const QVariant& available = product.available;
    Availablelbl[i]->setText(QStringLiteral("Available: ") +
                             (available.isNull() ? QString() : DoubleText(available.toDouble())));
    Availablelbl[i]->show();
    // Made from the stored group name and not from the label's present text, so a later change
    // replaces the caption and does not lengthen it.
    Grouplbl[i]->setText(offerCaption(groupNames_[i], values_[i]));
    setRowDiscountLabel(k);
}

// Index 0 loads a bundle into the rows; any other index applies a new choice in that one row.
void ComputerSysFrm::Protxt_Click(int index) {
    runGuarded(kDefaultTitle, [&] {
        if (index == 0) {
            Pricelbl->setText(QStringLiteral("0"));
            TotalBuyinglbl->setText(QStringLiteral("0"));
            for (int k = 1; k <= kOfferRows; ++k) clearRow(k);
            // The form counts as a new entry until components are found, so an early return leaves
            // the next save adding a bundle.
            EditMode = 0;
            loadedBundle_ = 0;
            unshown_.clear();
            const qint64 bundle = Protxt[0]->currentData().toLongLong();
            const std::vector<OfferComponent> components = store().components(bundle);
            if (components.empty()) return;
            EditMode = -1;
            loadedBundle_ = bundle;
            Computersystxt->setText(Protxt[0]->currentText());
            QStringList notShown;
            for (const OfferComponent& c : components) {
                const std::optional<OfferProduct> product = store().product(c.productId);
                // A component whose product is no longer found is skipped and not put in unshown_,
                // so a later save of the bundle leaves it out.
                if (!product) continue;
                int entry = -1;
                // The test refuses rows already taken in this load, so two products of one group
                // need two rows. It leaves the product's position in entry; findData gives -1 when
                // the product is absent, and 0 would be the placeholder.
                const int k = offerRowFor(product->groupId, [&](int row) {
                    if (isChosen(row) || !Protxt[size_t(row)]->isEnabled()) return false;
                    entry = Protxt[size_t(row)]->findData(product->id);
                    return entry > 0;
                });
                if (k == 0) {
                    unshown_.push_back(c);
                    notShown << product->name;
                    continue;
                }
                {
                    const QSignalBlocker block(Protxt[size_t(k)]);
                    Protxt[size_t(k)]->setCurrentIndex(entry);
                }
                // Prices come from the product as it is now, quantity and discount from the stored
                // component.
                values_[size_t(k)] = OfferRow{product->selling, product->buying, c.qty, c.discount};
                showRow(k, *product);
                addIn(k);
            }
            if (!notShown.isEmpty())
                showError(QStringLiteral("لا يوجد سطر فارغ لعرض: %1. تبقى هذه الأصناف في العرض عند حفظه مرة أخرى.")
                              .arg(notShown.join(QStringLiteral(", "))));
            return;
        }

        const size_t i = size_t(index);
        QComboBox* list = Protxt[i];
        if (list->currentIndex() <= 0) {
            Availablelbl[i]->hide();
            Grouplbl[i]->setText(groupNames_[i]);
            // Has to come before values_ is reset, or the old amounts would stay in the totals.
            takeOut(index);
            values_[i] = OfferRow();
            setRowDiscountLabel(index);
            return;
        }
        // Done before the product is looked up, so that if it is gone clearRow can empty the row
        // with the totals already right.
        takeOut(index);
        const std::optional<OfferProduct> product = store().product(list->currentData().toLongLong());
        if (!product) {
            clearRow(index);
            throw std::runtime_error(kProductGoneText.toStdString());
        }
        // The discount stays with the row while the quantity returns to 1: a row with 3 pieces and
        // a discount of 10 keeps the 10 for the next product.
        const double discount = values_[i].discount;
        values_[i] = OfferRow{product->selling, product->buying, 1, discount};
        showRow(index, *product);
        addIn(index);
    });
}

void ComputerSysFrm::Grouplbl_Click(int index) {
    if (index <= 0 || index > kOfferRows || !isChosen(index)) return;
    runGuarded(kDefaultTitle, [&] {
        // Asked before takeOut, so an exception out of the dialog leaves the row and the totals as
        // they were. If the row's value then goes from 50 to 150, a total of 500 passes through
        // 450 to 600.
        const double qty = SmallFrm::askPieces();
        takeOut(index);
        values_[size_t(index)].qty = qty;
        Grouplbl[size_t(index)]->setText(offerCaption(groupNames_[size_t(index)], values_[size_t(index)]));
        addIn(index);
    });
}

// Works as Grouplbl_Click does, with the discount in place of the quantity, and recolours the
// discount label as well.
void ComputerSysFrm::Rlbl_Click(int index) {
    if (index <= 0 || index > kOfferRows || !isChosen(index)) return;
    runGuarded(kDefaultTitle, [&] {
        const double discount = RebateFrm::askDiscount();
        takeOut(index);
        values_[size_t(index)].discount = discount;
        Grouplbl[size_t(index)]->setText(offerCaption(groupNames_[size_t(index)], values_[size_t(index)]));
        addIn(index);
        setRowDiscountLabel(index);
    });
}

// Checks the name and the rows before anything is written. A name of spaces passes, as only an
// empty text is refused.
void ComputerSysFrm::SaveBut_Click() {
    const QString name = Computersystxt->text();
    if (name.isEmpty()) {
        showError(QStringLiteral("من فضلك ادخل اسم العرض أو النظام"));
        Computersystxt->setFocus();
        return;
    }
    std::vector<OfferComponent> components;
    for (int k = 1; k <= kOfferRows; ++k) {
        if (!isChosen(k)) continue;
        const OfferRow& r = values_[size_t(k)];
        // Only the id, quantity and discount are stored; prices are left out because they are read
        // again on loading.
        components.push_back({Protxt[size_t(k)]->currentData().toLongLong(), r.qty, r.discount});
    }
    // Tested before unshown_ is added, so a bundle needs at least one chosen row even when it has
    // components that no row shows.
    if (components.empty()) {
        showError(QStringLiteral("لابد من اختيارك أحد المكونات"));
        return;
    }
    runGuarded(kDefaultTitle, [&] {
        if (EditMode == 0) {
            store().saveNew(name, components);
            showInfo(QStringLiteral("تم حفظ البيانات"));
        } else {
            components.insert(components.end(), unshown_.begin(), unshown_.end());
            store().saveChanges(loadedBundle_, name, components);
            showInfo(QStringLiteral("تم تعديل البيانات"));
        }
        // Reached only if the write threw nothing; after a failure the entry stays on screen.
        Form_Load();
    });
}

void ComputerSysFrm::DeleteBut_Click() {
    // Taken from the list and not from loadedBundle_, which stays 0 for a bundle without
    // components, so such a bundle can be deleted too.
    const qint64 bundle = Protxt[0]->isEnabled() ? Protxt[0]->currentData().toLongLong() : 0;
    if (bundle <= 0) {
        showError(QStringLiteral("من فضلك اختر العرض أو النظام"));
        return;
    }
    if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
    runGuarded(kDefaultTitle, [&] {
        store().remove(bundle);
        showInfo(QStringLiteral("تم حذف البيانات"));
        Form_Load();
    });
}

// Drops what was entered without asking and reads the bundles and products again.
void ComputerSysFrm::ownerButton1_Click() { Form_Load(); }

void ComputerSysFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex

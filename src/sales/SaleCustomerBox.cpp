#include "sales/SaleCustomerBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <QSignalBlocker>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "core/Guarded.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/PickedRows.h"
#include "mainwindow/Commands.h"
#include "parties/CustomerBalance.h"
#include "parties/CustomerCirclefrm.h"
#include "parties/CustomerLists.h"
#include "parties/CustomerPicker.h"
#include "parties/CustomerStore.h"
#include "parties/PartyChoice.h"

Q_LOGGING_CATEGORY(lcSaleCustomer, "tirvex.documents.salecustomer")

namespace tirvex {

namespace {

constexpr int kBoxWidth = 9600;
constexpr int kBoxHeight = 960;
constexpr int kQuickAddWidth = 4200;
constexpr int kKeypadWidth = 1800;

QLabel* caption(QWidget* parent, const char* name, const QString& text, int parentWidth, int right, int top, int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, parentWidth, right, top, width, 300);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int parentWidth, int right, int top, int width) {
    auto* b = makeNamed<QLineEdit>(parent, name);
    place(b, parentWidth, right, top, width, 330);
    BoxRules::apply(b, BoxRules::Colour | BoxRules::SelectOnFocus);
    return b;
}

OwnerButton* pictureButton(QWidget* parent, const char* name, const char* themeName, QStyle::StandardPixmap fallback,
                           const QString& toolTip, int parentWidth, int right, int top) {
    auto* b = makeNamed<OwnerButton>(parent, name);
    place(b, parentWidth, right, top, 420, 360);
    showThemeButtonPicture(b, QLatin1String(themeName), fallback, toolTip, 18);
    return b;
}

}  // namespace

SaleCustomerBox::SaleCustomerBox(QWidget* parent) : SaleCustomerBox(parent, Options{}) {}

SaleCustomerBox::SaleCustomerBox(QWidget* parent, Options options) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("SaleCustomerBox"));
    setLayoutDirection(Qt::RightToLeft);
    resize(twips(kBoxWidth), twips(kBoxHeight));
    buildHeader();
    buildQuickAdd();
    buildKeypad();
    if (!options_.extras) {
        for (QWidget* extra : std::initializer_list<QWidget*>{ownerButton29, ownerButton22, Label34, CustBarCodetxt,
                                                              ownerButton25, Label35, Label36})
            extra->hide();
    }
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o)) designed_.emplace_back(w, w->geometry());
}

// How far from the right edge the shown controls reach.
int SaleCustomerBox::reach() const {
    int left = twips(kBoxWidth);
    for (const auto& [w, r] : designed_) {
        // The panels that open over the form do not count: they are hidden until asked for.
        if (w->isHidden() || w == Frame10 || w == Frame7) continue;
        left = std::min(left, r.left());
    }
    return twips(kBoxWidth) - std::max(0, left) + 2;
}

// Every shown control, the phone look-up included, keeps its place: a narrow form grows instead.
QSize SaleCustomerBox::minimumSizeHint() const { return {reach(), twips(kBoxHeight)}; }

QSize SaleCustomerBox::sizeHint() const { return minimumSizeHint(); }

void SaleCustomerBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int dx = width() - twips(kBoxWidth);
    for (const auto& [w, r] : designed_) {
        // The panels the form took over stand where the form shows them.
        if (w->parentWidget() != this) continue;
        w->move(r.topLeft() + QPoint(dx, 0));
    }
}

// Shows a panel under the control that opens it, its right edge at the control's, within the
// window that holds the panel.
void SaleCustomerBox::placeBeside(QFrame* panel, QWidget* anchor) {
    QWidget* holder = panel->parentWidget();
    if (!holder) return;
    const QRect at(anchor->mapTo(holder, QPoint(0, 0)), anchor->size());
    QPoint topLeft(at.right() + 1 - panel->width(), at.bottom() + 2);
    topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, holder->width() - panel->width())));
    topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, holder->height() - panel->height())));
    panel->move(topLeft);
}

SaleCustomerBox::~SaleCustomerBox() = default;

void SaleCustomerBox::buildHeader() {
    const int w = kBoxWidth;
    Label17 = caption(this, "Label17", QStringLiteral("العميل"), w, 60, 90, 700);
    // The typed text selects only the entry of exactly that text (the last of namesakes): no
    // completion, no new entries.
    CustNametxt = makeNamed<EntryList>(this, "CustNametxt");
    place(CustNametxt, w, 800, 60, 3200, 330);
    BoxRules::colour(CustNametxt);
    // The editable list's keys arrive in its line edit; what it leaves goes up to the list and
    // the form, so only the line edit forwards.
    CustNametxt->lineEdit()->installEventFilter(this);
    parties_ = new PartyChoice(
        CustNametxt, PartyList::Customers, [] { return ActiveCustomerEntries(db()); },
        [](qint64 id) { return CustomerNameOf(db(), id); });
    connect(CustNametxt, &EntryList::entrySelected, this, [this] { guarded([&] { CustNametxt_Click(); }); });
    parties_->takeMovesAndWrittenText();
    // Removed meanwhile, the customer stays chosen under his name: the save names him, or keeps him where
    // the stored document names him.
    parties_->keepGoneParties();

    ownerButton5 = pictureButton(this, "ownerButton5", "system-users", QStyle::SP_DirHomeIcon,
                                 QStringLiteral("العملاء"), w, 4060, 45);
    ownerButton5->installEventFilter(this);
    connect(ownerButton5, &OwnerButton::Click, this, &SaleCustomerBox::ownerButton5_Click);
    ownerButton29 = pictureButton(this, "ownerButton29", "list-add-user", QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("تسجيل عميل جديد"), w, 4520, 45);
    connect(ownerButton29, &OwnerButton::Click, this, &SaleCustomerBox::ownerButton29_Click);
    ownerButton22 = captionButton(this, "ownerButton22", QStringLiteral("..."));
    ownerButton22->setToolTip(QStringLiteral("keypad"));
    place(ownerButton22, w, 4980, 45, 420, 360);
    connect(ownerButton22, &OwnerButton::Click, this, &SaleCustomerBox::ownerButton22_Click);

    Label34 = caption(this, "Label34", QStringLiteral("هاتف العميل"), w, 5460, 90, 1000);
    CustBarCodetxt = box(this, "CustBarCodetxt", w, 6500, 60, 1900);
    ownerButton25 = pictureButton(this, "ownerButton25", "edit-find", QStyle::SP_FileDialogContentsView,
                                  QStringLiteral("العميل"), w, 8460, 45);
    connect(ownerButton25, &OwnerButton::Click, this, &SaleCustomerBox::ownerButton25_Click);

    Label31 = caption(this, "Label31", QStringLiteral("الرصيد :"), w, 60, 540, 700);
    Creditlbl = caption(this, "Creditlbl", QStringLiteral("0.00"), w, 800, 540, 1600);
    holdLongestText(Creditlbl, kLargestAmountText);
    Label35 = caption(this, "Label35", QStringLiteral("كشف الحساب"), w, 2500, 540, 1300);
    Label36 = caption(this, "Label36", QStringLiteral(" ** تقيم العميل **"), w, 3900, 540, 1900);
    for (QLabel* link : {Label35, Label36}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

void SaleCustomerBox::buildQuickAdd() {
    const int w = kQuickAddWidth;
    Frame10 = makeNamed<QFrame>(this, "Frame10");
    Frame10->setAccessibleName(QStringLiteral("Frame7"));  // the panel's design caption, not drawn
    Frame10->setFrameShape(QFrame::Box);
    Frame10->setAutoFillBackground(true);
    Frame10->resize(twips(w), twips(2280));
    Label45 = caption(Frame10, "Label45", QStringLiteral("تسجيل عميل جديد"), w, 120, 90, 2400);
    struct Row {
        QLineEdit** member;
        const char* name;
        const char* label;
        QString caption;
    };
    const Row rows[] = {
        {&Nametxt, "Nametxt", "NameCaption", QStringLiteral("الاسم")},
        {&Mobiletxt, "Mobiletxt", "MobileCaption", QStringLiteral("جوال")},
        {&Addresstxt, "Addresstxt", "AddressCaption", QStringLiteral("العنوان")},
    };
    int top = 480;
    for (const Row& r : rows) {
        caption(Frame10, r.label, r.caption, w, 120, top + 30, 800);
        *r.member = box(Frame10, r.name, w, 960, top, 3000);
        top += 420;
    }
    novaluetxt = makeNamed<QLineEdit>(Frame10, "novaluetxt");
    novaluetxt->hide();
    ownerButton30 = captionButton(Frame10, "ownerButton30", QStringLiteral("حفظ"));
    place(ownerButton30, w, 960, top + 60, 1200, 420);
    connect(ownerButton30, &OwnerButton::Click, this, &SaleCustomerBox::ownerButton30_Click);
    ownerButton31 = captionButton(Frame10, "ownerButton31", QStringLiteral("إخفاء"));
    place(ownerButton31, w, 2280, top + 60, 1200, 420);
    connect(ownerButton31, &OwnerButton::Click, this, &SaleCustomerBox::ownerButton31_Click);
    Frame10->hide();
}

void SaleCustomerBox::buildKeypad() {
    const int w = kKeypadWidth;
    Frame7 = makeNamed<QFrame>(this, "Frame7");
    Frame7->setFrameShape(QFrame::Box);
    Frame7->setAutoFillBackground(true);
    Frame7->resize(twips(w), twips(2040));
    static const char* const names[10] = {"cmdZero", "cmdOne", "cmdTwo", "cmdThree", "cmdFour",
                                          "cmdFive", "cmdSix", "cmdSeven", "cmdEight", "cmdNine"};
    auto key = [&](const char* name, const QString& text, int column, int row) {
        auto* b = makeNamed<QPushButton>(Frame7, name);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);  // the digits go to the mobile box, which keeps the focus
        place(b, w, 60 + column * 570, 60 + row * 480, 540, 450);
        return b;
    };
    // Telephone order, 1 2 3 on top, read from the right.
    for (int digit = 1; digit <= 9; ++digit) {
        cmdDigit[digit] = key(names[digit], QString::number(digit), (digit - 1) % 3, (digit - 1) / 3);
        connect(cmdDigit[digit], &QPushButton::clicked, this, [this, digit] { AddDigit1(QString::number(digit)); });
    }
    cmdClear = key("cmdClear", QStringLiteral("C"), 0, 3);
    connect(cmdClear, &QPushButton::clicked, this, &SaleCustomerBox::cmdClear_Click);
    cmdDigit[0] = key(names[0], QStringLiteral("0"), 1, 3);
    connect(cmdDigit[0], &QPushButton::clicked, this, &SaleCustomerBox::cmdZero_Click);
    Command4 = key("Command4", QStringLiteral("Go"), 2, 3);
    connect(Command4, &QPushButton::clicked, this, &SaleCustomerBox::Command4_Click);
    Frame7->hide();
}

bool SaleCustomerBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keyForwarder_ &&
        (watched == CustNametxt->lineEdit() || watched == ownerButton5)) {
        if (keyForwarder_(static_cast<QKeyEvent*>(event))) return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label35) Label35_Click();
        if (watched == Label36) Label36_Click();
    }
    return QWidget::eventFilter(watched, event);
}

// --- The customer list ---

void SaleCustomerBox::refill() { parties_->reset(); }

qint64 SaleCustomerBox::shownCustomerId() const { return parties_->shownId(); }

bool SaleCustomerBox::hasChosenCustomer() const { return CustNametxt->selectedEntry() >= 1; }

QString SaleCustomerBox::customerName() const { return CustNametxt->currentText(); }

void SaleCustomerBox::selectCustomerByName(const QString& name) {
    // Writing the text the box already holds runs nothing.
    if (CustNametxt->currentText() == name) return;
    // A written name is matched as a typed one: of equal names the last one wins; a name of no
    // entry leaves the customer and the balance as they were.
    parties_->showText(name);
}

void SaleCustomerBox::showNoCustomerAs(const QString& name) {
    parties_->showWithoutParty(name);
    setCustomerId(0);
    CreditDue(0);
}

void SaleCustomerBox::selectCustomerById(qint64 id) {
    // A customer that is not there is never put on the invoice.
    const std::optional<QString> name = CustomerNameOf(db(), id);
    if (!name) return;
    // The name and the id change together: the entry of that id, or, for a customer the list
    // leaves out (inactive), the name alone with that customer's id and balance.
    if (parties_->choose(id)) return;
    parties_->hold(id, *name);
    setCustomerId(id);
    CreditDue(id);
}

void SaleCustomerBox::showStoredCustomer(qint64 id) {
    if (id == 0) return;
    if (CustomerNameOf(db(), id)) return selectCustomerById(id);
    parties_->hold(id, StoredGonePartyName(PickedParty::Customer, id));
    setCustomerId(id);
    CreditDue(id);
}

void SaleCustomerBox::CustNametxt_Click() {
    const qint64 id = CustNametxt->selectedEntry() >= 0 ? CustNametxt->selectedId() : 0;
    setCustomerId(id);
    CreditDue(id);
}

void SaleCustomerBox::setCustomerId(qint64 id) {
    if (id == customerId_) return;
    customerId_ = id;
    emit customerChanged(id);
}

// --- Balance ---

QString SaleCustomerBox::CreditDueText(qint64 customerId) { return CustomerBalance(customerId).toString(); }

void SaleCustomerBox::CreditDue(qint64 customerId) {
    try {
        Creditlbl->setText(CreditDueText(customerId));
    } catch (const DbError& e) {
        qCWarning(lcSaleCustomer) << "balance of" << customerId << "failed:" << e.message() << e.sql();
        Creditlbl->setText(QStringLiteral("0.00"));
        showError(e.message());
    }
}

QString SaleCustomerBox::creditDueText() const { return Creditlbl->text(); }

// --- Mobile look-up and keypad ---

void SaleCustomerBox::searchMobile() {
    Query q = db().query(QStringLiteral("SELECT id, Name FROM Customers WHERE Mobile = ? ORDER BY id LIMIT 1"));
    q.bind(1, CustBarCodetxt->text().trimmed());
    const bool found = q.next();
    const qint64 id = found ? q.toInt(0) : 0;
    const QString name = found && !q.isNull(1) ? q.toText(1) : QString();
    CustBarCodetxt->clear();
    if (!found) return parties_->reset();
    // The customer of that mobile, not a namesake listed after it.
    if (parties_->choose(id)) return;
    // One the list leaves out (inactive) is shown as the customer window leaves him: the name with
    // no customer behind it, never another customer's id and balance under his name.
    if (options_.keepPickedId) return selectCustomerById(id);
    showNoCustomerAs(name);
}

void SaleCustomerBox::ownerButton25_Click() {
    if (CustBarCodetxt->text().isEmpty()) return;
    searchMobile();
}

void SaleCustomerBox::toggleKeypad() {
    if (!Frame7->isHidden()) {
        Frame7->hide();
        return;
    }
    placeBeside(Frame7, CustBarCodetxt);
    Frame7->show();
    Frame7->raise();
    CustBarCodetxt->setFocus();
    CustBarCodetxt->clear();
}

void SaleCustomerBox::ownerButton22_Click() { toggleKeypad(); }

void SaleCustomerBox::AddDigit1(const QString& digit) { CustBarCodetxt->setText(CustBarCodetxt->text() + digit); }

void SaleCustomerBox::cmdZero_Click() {
    if (CustBarCodetxt->text() != u"0") AddDigit1(QStringLiteral("0"));
}

void SaleCustomerBox::cmdClear_Click() { CustBarCodetxt->setText(QStringLiteral("0")); }

void SaleCustomerBox::Command4_Click() {
    if (CustBarCodetxt->text().isEmpty()) return;
    searchMobile();
    toggleKeypad();
}

// --- Picker ---

void SaleCustomerBox::ownerButton5_Click() {
    // The picker hands the name to the sales form by its name: to this box's form, which is
    // not the top-level window when the form is a child of the main window.
    QWidget* form = parentWidget();
    while (form && form->objectName() != options_.formName) form = form->parentWidget();
    if (form)
        registerPickerForm(options_.formName, [form = QPointer<QWidget>(form)] { return form.data(); });
    try {
        const qint64 before = hasChosenCustomer() ? customerId_ : 0;
        const qint64 picked = OpenCustomerPicker(options_.pickerTag);
        const QString shown = CustNametxt->currentText();
        // A customer added in that window is in the list from now on.
        parties_->readIfStale();
        refill();
        showPickerChoice(picked, before, shown);
    } catch (const std::exception& e) {
        showError(failureDescription(e));
    }
}

// The window hands its choice back by id: of two customers of one name, the one chosen there.
// Closed without a choice, the customer chosen before stays; a text that named no entry is
// written back and matched as typed.
void SaleCustomerBox::showPickerChoice(qint64 picked, qint64 before, const QString& shown) {
    const qint64 id = picked != 0 ? picked : before;
    if (id == 0) return selectCustomerByName(shown);
    if (parties_->choose(id)) return;
    if (picked != 0 && options_.keepPickedId) return selectCustomerById(picked);
    // A customer the list leaves out (inactive) stays as its name, with no customer chosen.
    showNoCustomerAs(shown);
}

// --- Quick add ---

void SaleCustomerBox::ownerButton29_Click() {
    const bool shown = !Frame10->isHidden();
    Nametxt->clear();
    Mobiletxt->clear();
    Addresstxt->clear();
    if (shown) {
        Frame10->hide();
        return;
    }
    if (CustNametxt->selectedEntry() < 0 && !CustNametxt->currentText().isEmpty()) {
        Nametxt->setText(CustNametxt->currentText());
        Mobiletxt->setText(CustBarCodetxt->text());
    }
    placeBeside(Frame10, ownerButton29);
    Frame10->show();
    Frame10->raise();
    Nametxt->setFocus();
}

void SaleCustomerBox::ownerButton31_Click() { Frame10->hide(); }

void SaleCustomerBox::ownerButton30_Click() {
    const QString name = Nametxt->text();
    const QString mobile = Mobiletxt->text();
    const QString address = Addresstxt->text();
    auto refuse = [](const QString& message, QLineEdit* focus) {
        showError(message);
        focus->setFocus();
    };
    if (name.isEmpty()) return refuse(QStringLiteral("من فضلك ادخل الاسم"), Nametxt);
    if (mobile.isEmpty()) return refuse(QStringLiteral("من فضلك ادخل رقم الجوال"), Mobiletxt);
    if (address.isEmpty()) return refuse(QStringLiteral("من فضلك ادخل العنوان"), Addresstxt);
    auto nameTaken = [&] { refuse(QStringLiteral("العميل ") + name + QStringLiteral(" تم تسجيله مسبقاً !"), Nametxt); };
    try {
        CustomerStore store(db());
        if (store.nameExists(name)) return nameTaken();
        if (!db().scalar(QStringLiteral("SELECT 1 FROM Customers WHERE Mobile = ? LIMIT 1"), {mobile}).isNull())
            return refuse(QStringLiteral("رقم الجوال ") + mobile + QStringLiteral(" تم تسجيله مسبقاً !"), Mobiletxt);
        CustomerRecord record;
        record.Name = name;
        record.Address = address;
        record.Mobile = mobile;
        // The other texts are the empty ones of the hidden box.
        record.ContactPerson = record.City = record.PostCode = record.Country = record.Phone = record.Fax =
            record.Email = record.VatNo = record.Comment = novaluetxt->text();
        record.Active = true;
        record.MD = 1;
        record.RSD = 0;
        const std::optional<qint64> added = store.insertNew(record);
        if (!added) return nameTaken();
        // The list is read again with the new customer, who is chosen by his id.
        selectCustomerById(*added);
    } catch (const DbError& e) {
        qCWarning(lcSaleCustomer) << "quick add failed:" << e.message() << e.sql();
        showError(e.message());
        return;
    }
    Nametxt->clear();
    Mobiletxt->clear();
    Addresstxt->clear();
    Frame10->hide();
}

// --- Links ---

// The statement window lives in a later module: it takes the customer's name with the id, so of
// two customers of one name it shows the chosen one; or nothing.
void SaleCustomerBox::Label35_Click() {
    runNamedCommand(QStringLiteral("CustMoveFrm"),
                    hasChosenCustomer() ? QVariant(QVariantList{customerName(), customerId_}) : QVariant(QString()));
}

void SaleCustomerBox::Label36_Click() {
    if (!hasChosenCustomer()) return;
    const QString name = customerName();
    CustomerCirclefrm& chart = forms().form<CustomerCirclefrm>();
    chart.Producttxt->setEditText(name);
    // The chosen customer's own entry, not a namesake listed after it.
    if (const int entry = chart.Producttxt->findData(customerId_); entry >= 1) chart.Producttxt->setCurrentIndex(entry);
    forms().show(&chart, ShowMode::Modal);
}

}  // namespace tirvex

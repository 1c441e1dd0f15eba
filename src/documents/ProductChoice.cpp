/*
 * Ties the group box, the product list, the barcode list and the scanner box together, so that a
 * chosen group, a listed barcode or a scanned code leads to an entry selected in Producttxt, whose
 * signal calls pick. Filling is lazy: choosing a group leaves just the placeholder in the product
 * list and notes the group in pendingGroup_, and the event filter has the rows read once the list
 * is used. Barcodes and scans both go through findByBarcode and pickFound. The group has to be set
 * before the product, because a change of group puts the product list back on its placeholder.
 */
#include "documents/ProductChoice.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSignalBlocker>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/ScanMiss.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Pictures.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/PickingTabs.h"

Q_LOGGING_CATEGORY(lcChoice, "tirvex.documents.choice")

namespace tirvex {

namespace {

const QString kPlaceholder = QStringLiteral("-- اختر --");

// Expects the id in column 0 and the text in column 1. The placeholder takes position 0 with id 0
// even when the query has no rows, so the rest of the class can read a position above 0 as a real
// product.
std::vector<ListEntry> entriesOf(Query& q) {
    std::vector<ListEntry> entries{{kPlaceholder, 0}};
    while (q.next()) entries.push_back({q.toText(1), q.toInt(0)});
    return entries;
}

// The product names of a group, or of every product for the placeholder group; the placeholder first.
std::vector<ListEntry> productEntries(qint64 groupId, bool services) {
    if (groupId == 0) {
        Query q = db().query(services ? QStringLiteral("SELECT id, Product FROM Products ORDER BY Product")
                                      : QStringLiteral("SELECT id, Product FROM Products WHERE schk = 0 ORDER BY Product"));
        return entriesOf(q);
    }
    Query q = db().query(services ? QStringLiteral("SELECT id, Product FROM Products WHERE Group_id = ? ORDER BY Product")
                                  : QStringLiteral("SELECT id, Product FROM Products WHERE Group_id = ? AND schk = 0 "
                                                   "ORDER BY Product"));
    q.bind(1, groupId);
    return entriesOf(q);
}

}  // namespace

ProductChoice::ProductChoice(QWidget* lists, QWidget* scanner, Options options, QObject* parent)
    : QObject(parent), options_(options) {
    Grouptxt = makeNamed<QComboBox>(lists, "Grouptxt");
    Producttxt = makeNamed<EntryList>(lists, "Producttxt");
    ProductIDtxt = makeNamed<EntryList>(lists, "ProductIDtxt");
    for (QWidget* box : {static_cast<QWidget*>(Grouptxt), static_cast<QWidget*>(Producttxt),
                         static_cast<QWidget*>(ProductIDtxt)})
        BoxRules::colour(box);
    // Each list is watched together with its inner line edit, since focus and keys may reach
    // either of the two.
    for (QObject* part : {static_cast<QObject*>(Producttxt), static_cast<QObject*>(Producttxt->lineEdit()),
                          static_cast<QObject*>(ProductIDtxt), static_cast<QObject*>(ProductIDtxt->lineEdit())})
        part->installEventFilter(this);
    connect(Grouptxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { Grouptxt_Click(); }); });
    connect(Producttxt, &EntryList::entrySelected, this, [this](int e) {
        guarded([&] {
            // pick is optional: a form that sets none still gets a working selection.
            if (pick) pick(e);
        });
    });
    // No guarded here, because ProductIDtxt_Click guards its own steps.
    connect(ProductIDtxt, &EntryList::entrySelected, this, [this](int e) { ProductIDtxt_Click(e); });
    // The catalogue's barcodes are read from their index a page at a time as the list is shown, and a
    // typed one is looked up alone: no list holds them all.
    ProductIDtxt->setSource({[this](const std::optional<ListEntry>& after, int count) {
                                 return quietly([&] { return barcodePage(after, count); });
                             },
                             [this](const QString& text) { return quietly([&] { return listedBarcode(text); }); }});

    BarCodetxt = makeNamed<QLineEdit>(scanner, "BarCodetxt");
    // The scanner types into it unseen: white text on white.
    BarCodetxt->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: white; }"));
    connect(BarCodetxt, &QLineEdit::textChanged, this, [this] { guarded([&] { BarCodetxt_Change(); }); });
    scanStatus = ScanMiss::makeStatusLine(scanner, "scanStatus");
    // This callback and the barcode source above hold a plain this, unlike the connections, which
    // Qt drops with their context object. The choice must therefore live as long as the boxes can
    // call it.
    scanEnd_ = new ScanMiss(BarCodetxt, scanStatus, [this](const QString& code) { return takeScannedCode(code); });

    ownerButton4 = makeNamed<OwnerButton>(scanner, "ownerButton4");
    ownerButton4->setFixedSize(36, 30);
    showThemeButtonPicture(ownerButton4, QStringLiteral("view-barcode"), QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("انقر هنا لتفعيل قراءة الباركود"));
    connect(ownerButton4, &OwnerButton::Click, this, &ProductChoice::ownerButton4_Click);
}

void ProductChoice::fillLists() {
    ProductStore store(db());
    // The group list first: choosing its placeholder fills the product list with every product
    // and resets the line, which is all the product list's own fill would do again.
    std::vector<ListEntry> groups = store.groups();
    {
        // Blocked so that clearing and adding items do not run Grouptxt_Click for each passing
        // index.
        const QSignalBlocker block(Grouptxt);
        Grouptxt->clear();
        Grouptxt->addItem(kPlaceholder, qint64(0));
        for (const ListEntry& g : groups) Grouptxt->addItem(g.text, g.id);
        // A combo box selects the first item added to it by itself. Going back to -1 makes the
        // setCurrentIndex(0) after this block a real change, so currentIndexChanged fires and
        // Grouptxt_Click runs once.
        Grouptxt->setCurrentIndex(-1);
    }
    Grouptxt->setCurrentIndex(0);

    {
        ProductIDtxt->setEntries({{kPlaceholder, 0}});
        // Without the blocker, selecting the placeholder would run ProductIDtxt_Click, which looks
        // its text up as a barcode and then changes the product list.
        const QSignalBlocker block(ProductIDtxt);
        ProductIDtxt->selectEntry(0);
    }
}

// Drops the rows of both lists without querying, so the next use of the product list reads them
// afresh. Grouptxt is not touched, and groupChosen is not called.
void ProductChoice::refillProducts() {
    {
        ProductIDtxt->setEntries({{kPlaceholder, 0}});
        const QSignalBlocker block(ProductIDtxt);
        ProductIDtxt->selectEntry(0);
    }
    Producttxt->setEntries({{kPlaceholder, 0}});
    // Zero is a pending group like any other and means every product; an empty pendingGroup_ means
    // that nothing is left to read.
    pendingGroup_ = 0;
    chooseProductPlaceholder();
}

// Reads no products: it records the group for ensureProductList. The index is -1 while no group is
// selected, and then the lists stay as they are.
void ProductChoice::Grouptxt_Click() {
    const int index = Grouptxt->currentIndex();
    if (index < 0) return;
    Producttxt->setEntries({{kPlaceholder, 0}});
    // Set before the placeholder is selected, so a pick called by that selection already finds the
    // new group pending.
    pendingGroup_ = Grouptxt->itemData(index).toLongLong();
    chooseProductPlaceholder();
    if (groupChosen) groupChosen();
}

void ProductChoice::chooseProductPlaceholder() { Producttxt->selectEntry(0); }

// Fires Grouptxt_Click only if another group was current; on the placeholder already, the product
// list keeps its selection.
void ProductChoice::chooseGroupPlaceholder() { Grouptxt->setCurrentIndex(0); }

// Does the read that Grouptxt_Click, or refillProducts, put off. Later calls return at once until
// a group is pending again, so the event filter can call it on every key press.
void ProductChoice::ensureProductList() {
    if (!pendingGroup_) return;
    const qint64 group = *pendingGroup_;
    pendingGroup_.reset();
    // Taken before setEntries replaces the rows, as positions in the old short list say nothing
    // about the new one. A product at position 1 there may be at 40 in the full list, so it is
    // found again by id.
    const int selected = Producttxt->selectedEntry();
    const qint64 id = Producttxt->selectedId();
    const QString text = Producttxt->currentText();
    Producttxt->setEntries(listedProducts(group));
    // The list keeps what it showed: the placeholder, the picked product, or the typed text.
    const QSignalBlocker block(Producttxt);
    // Restored with signals blocked, so pick does not run a second time for a product already
    // chosen. A picked id that the new list lacks falls to the last branch, which keeps its text
    // alone.
    if (selected == 0)
        Producttxt->selectEntry(0);
    else if (selected > 0 && Producttxt->indexOfId(id) > 0)
        Producttxt->selectEntry(Producttxt->indexOfId(id));
    else
        Producttxt->lineEdit()->setText(text);
}

void ProductChoice::ensureBarcodeList() { ProductIDtxt->readFirstPage(); }

// Pages by the last entry read instead of an offset. After ("500", 7), the rows "500" with ids 3
// and 7 are skipped, and "500" with id 9 comes next, then the higher barcodes. This holds only
// while the order stays BarCode, then id.
std::vector<ListEntry> ProductChoice::barcodePage(const std::optional<ListEntry>& after, int count) {
    // The index's range from the last entry read on; that entry's namesakes up to its id are behind.
    const QString services = options_.services ? QString() : QStringLiteral(" AND schk = 0");
    Query q = after ? db().query(QStringLiteral("SELECT id, BarCode FROM Products WHERE BarCode >= ?1 AND NOT (BarCode = ?1 "
                                                "AND id <= ?2)%1 ORDER BY BarCode, id LIMIT ?3")
                                     .arg(services))
                    : db().query(QStringLiteral("SELECT id, BarCode FROM Products WHERE BarCode IS NOT NULL%1 "
                                                "ORDER BY BarCode, id LIMIT ?3")
                                     .arg(services));
    if (after) {
        q.bind(1, after->text);
        q.bind(2, after->id);
    }
    // The first page's query has no ?1 or ?2, but the count is numbered ?3 in both, so one bind
    // serves either.
    q.bind(3, count);
    std::vector<ListEntry> entries;
    entries.reserve(size_t(count));
    while (q.next()) entries.push_back({q.toText(1), q.toInt(0)});
    return entries;
}

std::optional<ListEntry> ProductChoice::listedBarcode(const QString& text) {
    Query q = db().query(options_.services
                             ? QStringLiteral("SELECT id, BarCode FROM Products WHERE BarCode = ? ORDER BY id")
                             : QStringLiteral("SELECT id, BarCode FROM Products WHERE BarCode = ? AND schk = 0 ORDER BY id"));
    q.bind(1, text);
    // The index ignores letter case; the list's entries do not. Among equal ones the last counts.
    std::optional<ListEntry> found;
    // No early exit, as the rows come by rising id and the last exact match wins. For "ab1" with
    // rows 4 "AB1", 6 "ab1" and 9 "ab1", the result is id 9.
    while (q.next())
        if (q.toText(1) == text) found = ListEntry{text, q.toInt(0)};
    return found;
}

// Runs before the box handles the event, so the rows are there when a click or key acts on them.
// The event is not consumed: it goes on to the box after the fill.
bool ProductChoice::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        if (watched == Producttxt || watched == Producttxt->lineEdit())
            guarded([&] { ensureProductList(); });
        else
            guarded([&] { ensureBarcodeList(); });
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// Returns false only when the group is neither listed nor found by name. True does not promise
// that the product is selected, since the form's own list may lack it; takeScannedCode checks that
// itself.
bool ProductChoice::pickFound(const BarcodeHit& hit) {
    const qint64 groupId = hit.groupId.isNull() ? 0 : hit.groupId.toLongLong();
    // A product without a group, or with one the box does not hold, gives -1 and goes to the
    // placeholder group below.
    int entry = groupId != 0 ? Grouptxt->findData(groupId) : -1;
    if (entry < 1) {
        // A group the list leaves out ("Other") still has its product among every product.
        const std::optional<QString> group = quietly([&] { return ProductStore(db()).groupName(groupId); });
        if (!group) return false;
        entry = 0;
    }
    Grouptxt->setCurrentIndex(entry);
    // After a change of group the list is on its placeholder, so this matches when the group was
    // already current and the same product is picked again; the selection is then left alone.
    if (Producttxt->selectedEntry() > 0 && Producttxt->selectedId() == hit.id) return true;
    SelectProductByName(hit.name);
    // Of two products of one name, the one of that barcode.
    const int own = Producttxt->indexOfId(hit.id);
    if (own > 0 && Producttxt->selectedEntry() != own) Producttxt->selectEntry(own);
    return true;
}

// The form's own source, if set, gives products without a placeholder, which is added here to keep
// position 0 reserved. The services option is not applied to that source.
std::vector<ListEntry> ProductChoice::listedProducts(qint64 groupId) {
    if (!options_.products) return productEntries(groupId, options_.services);
    std::vector<ListEntry> entries{{kPlaceholder, 0}};
    for (ListEntry& e : options_.products(groupId)) entries.push_back(std::move(e));
    return entries;
}

bool ProductChoice::productChosen() const { return Producttxt->selectedEntry() > 0; }
qint64 ProductChoice::chosenProductId() const { return Producttxt->selectedId(); }
// This may be text that was typed and matches no entry, so ask productChosen first.
QString ProductChoice::chosenProductName() const { return Producttxt->currentText(); }

std::optional<BarcodeHit> ProductChoice::findByBarcode(const QString& barcode) {
    if (options_.services) return ProductStore(db()).findByBarcode(barcode);
    Query q = db().query(QStringLiteral("SELECT id, Group_id, Product FROM Products WHERE BarCode = ? AND schk = 0 LIMIT 1"));
    // A null string is replaced by an empty one, so the query compares with a text; in SQL a
    // comparison with NULL matches no row.
    q.bind(1, barcode.isNull() ? QStringLiteral("") : barcode);
    if (!q.next()) return std::nullopt;
    return BarcodeHit{q.toInt(0), q.value(1), q.toText(2)};
}

// Goes by the list's text, not by the entry's position. A text that is no barcode puts the product
// list back on its placeholder.
void ProductChoice::ProductIDtxt_Click(int) {
    const std::optional<BarcodeHit> hit = quietly([&] { return findByBarcode(ProductIDtxt->currentText()); });
    if (!hit) {
        guarded([&] { chooseProductPlaceholder(); });
        return;
    }
    guarded([&] { pickFound(*hit); });
}

void ProductChoice::BarCodetxt_Change() {
    // The code is read whole at the scanner's end key; a character alone picks nothing.
    if (BarCodetxt->text().isEmpty()) BarCodetxt->setFocus();
}

// Called by scanEnd_ with a whole code. A code that is not found leaves the current product as it
// was; one that is found but not offered clears it.
bool ProductChoice::takeScannedCode(const QString& code) {
    bool picked = false;
    guarded([&] {
        const std::optional<BarcodeHit> hit = quietly([&] { return findByBarcode(code); });
        if (!hit || !pickFound(*hit)) return;
        // Compares ids, because another product of the same name could have been selected instead.
        picked = productChosen() && chosenProductId() == hit->id;
        // A product the form does not offer (a transfer's source holds none of it) is no pick: its
        // name is not left standing in the list as if it were.
        if (!picked) chooseProductPlaceholder();
    });
    return picked;
}

ProductChoice::ScanEnd ProductChoice::scannerEnded() {
    switch (scanEnd_->scannerEnded()) {
    case ScanMiss::Outcome::Empty: return ScanEnd::Empty;
    case ScanMiss::Outcome::Taken: return ScanEnd::Picked;
    case ScanMiss::Outcome::Missed: break;
    }
    return ScanEnd::Missed;
}

// The mode is kept in the session, not in this object, so it outlasts the form.
void ProductChoice::ownerButton4_Click() {
    Session& s = session();
    if (!s.BarcodeReaderMode) {
        Platform::instance().message(QStringLiteral("تم تفعيل قراءة الباركود"), kDefaultTitle, MsgIcon::None);
        BarCodetxt->clear();
        // Needed although BarCodetxt_Change also sets the focus: clearing a box that is already
        // empty emits no textChanged.
        BarCodetxt->setFocus();
        s.BarcodeReaderMode = true;
    } else {
        Platform::instance().message(QStringLiteral("تم إيقاف قراءة الباركود"), kDefaultTitle, MsgIcon::None);
        BarCodetxt->clear();
        // Must follow clear(), which can run BarCodetxt_Change and so pull the focus back to the
        // scanner box.
        Grouptxt->setFocus();
        s.BarcodeReaderMode = false;
    }
}

void ProductChoice::SelectProductByName(const QString& name) {
    if (Producttxt->currentText() == name) return;
    // A form's own source has no query by name, so its whole list is read at once.
    if (pendingGroup_ && options_.products) {
        ensureProductList();
    } else if (pendingGroup_) {
        // The entries the name can select, alone, until the list is used.
        std::vector<ListEntry> entries{{kPlaceholder, 0}};
        // Without services the name's index no longer covers the query: "+" keeps the planner on
        // it rather than on the group's, which holds thousands of rows.
        const QString sql = *pendingGroup_ == 0
                                ? (options_.services ? QStringLiteral("SELECT id, Product FROM Products WHERE Product = ? "
                                                                      "ORDER BY Product")
                                                     : QStringLiteral("SELECT id, Product FROM Products WHERE Product = ? "
                                                                      "AND schk = 0 ORDER BY Product"))
                                : (options_.services ? QStringLiteral("SELECT id, Product FROM Products WHERE Product = ? "
                                                                      "AND Group_id = ? ORDER BY Product")
                                                     : QStringLiteral("SELECT id, Product FROM Products WHERE Product = ? "
                                                                      "AND +Group_id = ? AND schk = 0 ORDER BY Product"));
        Query q = db().query(sql);
        q.bind(1, name);
        if (*pendingGroup_ != 0) q.bind(2, *pendingGroup_);
        // SQL equality may ignore letter case, so only rows whose text is exactly the name are
        // kept. Namesakes all stay, which lets pickFound choose among them by id.
        while (q.next())
            if (q.toText(1) == name) entries.push_back({q.toText(1), q.toInt(0)});
        // pendingGroup_ stays set, so this short list is replaced by the group's full one when the
        // user first enters it.
        Producttxt->setEntries(std::move(entries));
    }
    Producttxt->setEntryText(name);
}

}  // namespace tirvex

#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "catalogue/ProductStore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tirvex {

class EntryList;
class OwnerButton;
class ScanMiss;

// The product choice of a document form: the group list, the product list it fills, the barcode
// list, the scanner box and its mode button. Every road ends in the product list selecting an
// entry; what that selection fills is the form's own pick. The scanner box reads the whole code at
// the scanner's end key (Enter): a code that matches nothing is signalled in the status line and
// emptied, and a code that begins with another product's code never picks that one midway.
class ProductChoice : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The sales form offers service items too; the purchase and return forms never do.
        bool services = true;
        // The products a group lists (0 every group), placeholder aside, when they come from somewhere
        // else than the catalogue (a transfer's source store); unset, the catalogue by name.
        std::function<std::vector<ListEntry>(qint64 groupId)> products = {};
    };

    // The three lists are children of `lists`, the scanner box, its button and its status line of
    // `scanner`; the composing form places them.
    ProductChoice(QWidget* lists, QWidget* scanner, Options options, QObject* parent = nullptr);

    QComboBox* Grouptxt;
    EntryList* Producttxt;
    EntryList* ProductIDtxt;
    QLineEdit* BarCodetxt;
    // Beside the scanner box: it names a scanned code that matched nothing.
    QLabel* scanStatus;
    OwnerButton* ownerButton4;

    // The form's pick: the product list selected `entry` (0 the placeholder).
    std::function<void(int entry)> pick;
    // A group was chosen: the product list is back on its placeholder; the form resets its line.
    std::function<void()> groupChosen;

    // The reset's fill of the group and barcode lists, each on its placeholder (the group's
    // selection refills the products and resets the line).
    void fillLists();
    // The product and barcode lists again as after the reset, the group list untouched: the
    // product list offers every product and stands on its placeholder (a quick item was added).
    void refillProducts();

    void Grouptxt_Click();
    void ProductIDtxt_Click(int entry);
    void BarCodetxt_Change();
    // The scanner's end key in its box: the whole code picked, or signalled; the box is emptied.
    // A form whose Enter also adds the line reads the scan first through this.
    enum class ScanEnd { Empty, Picked, Missed };
    ScanEnd scannerEnded();
    void ownerButton4_Click();
    void SelectProductByName(const QString& name);

    // The product list and the group list back on their placeholders, as code does.
    void chooseProductPlaceholder();
    void chooseGroupPlaceholder();
    // A group choice reads the group's products when the product list is first used (focus, a
    // click, a key), so a scan does not wait for a whole group or the whole catalogue; a name
    // written from code meanwhile is looked up alone. The barcode list reads its first page of
    // barcodes when first used (the keys step through it) and more as it is scrolled.
    void ensureProductList();
    void ensureBarcodeList();
    // The product a barcode found: its own group by id (namesake groups never stand for each other),
    // then the product itself. False, with nothing changed, when its group has no row.
    bool pickFound(const BarcodeHit& hit);
    // The product chosen in the product list: false on the placeholder or no entry.
    bool productChosen() const;
    qint64 chosenProductId() const;
    QString chosenProductName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ListEntry> listedProducts(qint64 groupId);
    // The product of a whole scanned code picked; false, with nothing picked, when there is none.
    bool takeScannedCode(const QString& code);
    // The offered product of that barcode.
    std::optional<BarcodeHit> findByBarcode(const QString& barcode);
    // The barcode list's entries from its source: a page after an entry, and the entry of a text.
    std::vector<ListEntry> barcodePage(const std::optional<ListEntry>& after, int count);
    std::optional<ListEntry> listedBarcode(const QString& text);

    Options options_;
    ScanMiss* scanEnd_ = nullptr;
    std::optional<qint64> pendingGroup_;  // the group whose products the list will hold once used
};

}  // namespace tirvex

#pragma once

#include <QAbstractItemModel>
#include <QStyle>
#include <QTabWidget>
#include <optional>
#include <vector>

#include "controls/OwnerButtonPicture.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTreeView;

namespace tirvex {

class EntryLine;
class EntryList;
class LineGrid;
class OwnerButton;
class ProductChoice;


// The product tree: groups by name, each with its products by name. Keys "Side<n> " and "ProK<m> "
// count groups and products over the whole tree; pictures 3 product, 4 closed group, 5 open group.
class ProductTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole, PictureRole };
    using QAbstractItemModel::QAbstractItemModel;

    // A group's products are kept in one text, name after name, so a tree of a whole catalogue is
    // built and dropped in a few allocations instead of one a product.
    struct Group {
        QString name;
        QString names;                // the products' names, one after another
        std::vector<qsizetype> ends;  // where each product's name ends in `names`
        bool expanded = false;

        qsizetype productCount() const { return qsizetype(ends.size()); }
        QString product(qsizetype i) const;
        // A name as the engine gives it, in UTF-8; finishNames() ends a run of them.
        void addProductUtf8(QByteArrayView name);
        void finishNames();
    };
    void setGroups(std::vector<Group> groups);
    void setExpanded(const QModelIndex& index, bool expanded);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Group> groups_;
    std::vector<int> firstProduct_;  // products before each group, for the "ProK" numbers
};

// The product picking of the sales form: the tabs (the product choice's lists, the product tree, the
// quick search), the choice's scanner box and its mode button, and the location panel. Every road
// ends in the product list selecting an entry, whose pick fills the entry line.
class PickingTabs : public QTabWidget {
    Q_OBJECT
public:
    // The scanner box, its mode button and the location panel are children of `form`, which places them.
    PickingTabs(EntryLine& line, LineGrid& grid, QWidget* form);

    // Tab "اختيار صنف".
    QLabel* Label6;
    QComboBox* Grouptxt;
    QLabel* Label12;
    EntryList* Producttxt;
    EntryList* ProductIDtxt;
    QLabel* Label8;
    QLabel* Availablelbl;
    QLabel* Explbl;
    QLabel* ExpDatelbl;
    QCheckBox* schk;
    OwnerButton* ownerButton11;
    // Tab "شجرة الأصناف".
    QTreeView* tvwType;
    ProductTreeModel* treeModel;
    // Tab "بحث سريع".
    QLabel* Label30;
    QLineEdit* txtKey;
    QPushButton* cmdGo;
    QLabel* Label26;
    QComboBox* cboType;
    QCheckBox* chkAllType;
    QPushButton* Command7;
    QPushButton* Command5;
    QPushButton* Command6;
    QLabel* lblResult;
    QListView* lstResult;
    QStringListModel* resultModel;
    // On the form.
    QLineEdit* BarCodetxt;
    // The form's status line beside the scanner box: it names a scanned code that matched nothing.
    QLabel* scanStatus;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton7;
    QFrame* picLocate;
    QComboBox* cboProduct;
    QLineEdit* txtLocate;
    OwnerButton* ownerButton6;

    // The group, product, barcode and scanner part, which other document forms compose too.
    ProductChoice& choice() { return *choice_; }

    // The reset's fill of the group, barcode, product and quick-search group lists, each on its
    // placeholder (the group's selection refills the products and resets the line).
    void fillLists();
    void FillProductTree();
    // The opening's tree fill: the tree is emptied now and filled when its tab is first shown,
    // so an opening on the group list does not read the whole catalogue.
    void fillProductTreeWhenShown();

    void Grouptxt_Click();
    void Producttxt_Click(int entry);
    void ProductIDtxt_Click(int entry);
    void BarCodetxt_Change();
    void ownerButton4_Click();
    // The quick search: names that start with, contain or end with the key.
    enum class Match { Start, Middle, End };
    void search(Match match);
    void QuickSearch() { search(Match::Start); }
    void chkAllType_Click();
    void lstResult_Click(const QModelIndex& index);
    void tvwType_NodeClick(const QModelIndex& index);
    void SelectProductByName(const QString& name);
    void ownerButton7_Click();
    void cboProduct_Click();
    void ownerButton6_Click();

    // The product list and the group list back on their placeholders, as code does.
    void chooseProductPlaceholder();
    void chooseGroupPlaceholder();
    // The choice's lazy fills (see ProductChoice).
    void ensureProductList();
    void ensureBarcodeList();
    // The product chosen in the product list: false on the placeholder or no entry.
    bool productChosen() const;
    qint64 chosenProductId() const;
    QString chosenProductName() const;

    // -1 in the original: the quick search ignores the group chosen in cboType.
    bool searchAllGroups = true;
    QString lastNodeText;

signals:
    // The scanner mode changed the focus; the form may want to know.
    void productPicked();

protected:
    bool event(QEvent* event) override;

private:
    void buildChoiceTab();
    void buildTreeTab();
    void buildSearchTab();
    void buildFormParts(QWidget* form);

    EntryLine& line_;
    LineGrid& grid_;
    ProductChoice* choice_;
    bool pendingTree_ = false;
    // Where the tab bar and pages were last laid out.
    QSize laidOutSize_;
    QSize laidOutBarHint_;
};

}  // namespace tirvex

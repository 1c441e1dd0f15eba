/*
 * Builds the three tabs that pick a product for a document line: lists with a barcode, a tree by
 * group and a name search. Tree and search clicks go by name to ProductChoice, which calls back
 * into Producttxt_Click; that reads the product's figures, hands them to the entry line and emits
 * productPicked. The tree is filled only once its tab is shown. A separate panel on the form shows
 * where the products of the grid's lines are kept.
 */
#include "documents/PickingTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringConverter>
#include <QStringListModel>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/ProductStore.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Pictures.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/EntryLine.h"
#include "documents/LineGrid.h"
#include "documents/ProductChoice.h"

Q_LOGGING_CATEGORY(lcPicking, "tirvex.documents.picking")

namespace tirvex {

namespace {

const QString kPlaceholder = QStringLiteral("-- اختر --");

QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

// A LIKE pattern in which the key's "%", "_" and "\" stand for themselves.
QString escapedKey(const QString& key) {
    QString escaped;
    escaped.reserve(key.size());
    for (QChar c : key) {
        // "50%_" becomes "50\%\_"; the ESCAPE clause of the queries in search() names the same
        // backslash, and the two must stay in step.
        if (c == u'%' || c == u'_' || c == u'\\') escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

}  // namespace

// ---- the product tree ----

QString ProductTreeModel::Group::product(qsizetype i) const {
    // The names stand end to end in one string and ends holds where each one stops. With ends {2,
    // 5}, product 0 is units 0 to 1 and product 1 is units 2 to 4.
    const qsizetype from = i == 0 ? 0 : ends[size_t(i - 1)];
    return names.mid(from, ends[size_t(i)] - from);
}

void ProductTreeModel::Group::addProductUtf8(QByteArrayView name) {
    // The text runs ahead of the names it holds, in steps that double, until finishNames() cuts it:
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so the room is enough.
    const qsizetype at = ends.empty() ? 0 : ends.back();
    if (names.size() < at + name.size()) names.resize(std::max(2 * names.size(), at + name.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Taken after the resize, which may move the buffer.
    QChar* const start = names.data() + at;
    // The end recorded is where the decoder stopped, not the byte count: five Arabic letters take
    // ten bytes but only five units, and the next name starts right after them.
    ends.push_back(at + (decoder.appendToBuffer(start, name) - start));
}

// Cuts off the spare room left by the doubling. product() reads by ends alone, so the cut saves
// memory and changes no name.
void ProductTreeModel::Group::finishNames() { names.truncate(ends.empty() ? 0 : ends.back()); }

void ProductTreeModel::setGroups(std::vector<Group> groups) {
    beginResetModel();
    groups_ = std::move(groups);
    // firstProduct_ holds, for each group, how many products stand in the groups before it: groups
    // of 3 and 2 products give 0 and 3. The KeyRole numbering depends on it, so it is rebuilt
    // inside the same reset.
    firstProduct_.clear();
    int before = 0;
    for (const Group& g : groups_) {
        firstProduct_.push_back(before);
        before += int(g.productCount());
    }
    endResetModel();
}

void ProductTreeModel::setExpanded(const QModelIndex& index, bool expanded) {
    // Only a group node, internal id 0, has an open or closed state to keep.
    if (!index.isValid() || index.internalId() != 0) return;
    groups_[size_t(index.row())].expanded = expanded;
    emit dataChanged(index, index, {Qt::DecorationRole, PictureRole});
}

// Group nodes carry internal id 0; product nodes carry their group's row + 1.
QModelIndex ProductTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return QModelIndex();
    if (!parent.isValid()) return row < int(groups_.size()) ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0) return QModelIndex();
    const Group& g = groups_[size_t(parent.row())];
    // The + 1 keeps products of the first group apart from group nodes: they carry 1, not 0.
    return row < int(g.productCount()) ? createIndex(row, 0, quintptr(parent.row() + 1)) : QModelIndex();
}

QModelIndex ProductTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return QModelIndex();
    // Undoes the + 1 of index(): a product carrying 3 belongs to the group at row 2, whose own
    // node carries 0.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ProductTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(groups_.size());
    // Products have no children, which ends the tree at two levels.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return int(groups_[size_t(parent.row())].productCount());
}

int ProductTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ProductTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const bool group = index.internalId() == 0;
    const size_t g = group ? size_t(index.row()) : size_t(index.internalId() - 1);
    // 3 is a product, 4 a closed group and 5 an open one. tvwType_NodeClick tests for 3 to tell
    // products from groups, so the numbers are more than a choice of icon.
    const int picture = group ? (groups_[g].expanded ? 5 : 4) : 3;
    switch (role) {
    case Qt::DisplayRole: return group ? groups_[g].name : groups_[g].product(index.row());
    case KeyRole:
        // Products are numbered through the whole tree, not per group: after a group of 3, the
        // next group's first product is "ProK4 ". The trailing space is part of the key.
        return group ? QStringLiteral("Side%1 ").arg(index.row() + 1)
                     : QStringLiteral("ProK%1 ").arg(firstProduct_[g] + index.row() + 1);
    case PictureRole: return picture;
    case Qt::DecorationRole: {
        // The icons are made on the first request and shared by every later one, as data() runs
        // for each row painted.
        static const QIcon product = ThemePicture(QStringLiteral("package-x-generic"), QStyle::SP_FileIcon);
        static const QIcon closed = ThemePicture(QStringLiteral("folder"), QStyle::SP_DirClosedIcon);
        static const QIcon open = ThemePicture(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon);
        return picture == 3 ? product : picture == 4 ? closed : open;
    }
    default: return QVariant();
    }
}

// ---- the tabs ----

PickingTabs::PickingTabs(EntryLine& line, LineGrid& grid, QWidget* form) : QTabWidget(form), line_(line), grid_(grid) {
    setObjectName(QStringLiteral("sstabTreeView"));
    // The choice tab comes first because buildFormParts takes its barcode widgets from the choice_
    // made there.
    buildChoiceTab();
    buildTreeTab();
    buildSearchTab();
    buildFormParts(form);
    setCurrentIndex(0);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // The page is compared by widget, so the test holds whatever the order of the tabs.
        if (pendingTree_ && widget(index) == tvwType) FillProductTree();
    });
}

bool PickingTabs::event(QEvent* event) {
    // A page whose contents change their size hint (the stock figure, a picked name) asks the tabs to
    // lay out again, and the tab widget then redraws itself whole, bar and every caption, at each scan.
    // While neither the widget's size nor its bar's changed, the bar and the pages stay where they are:
    // only the parent needs to hear of the new hint.
    if (event->type() == QEvent::LayoutRequest && isVisible() && size() == laidOutSize_ &&
        tabBar()->sizeHint() == laidOutBarHint_) {
        updateGeometry();
        // Goes past QTabWidget's own handler, which would do the full layout again.
        return QWidget::event(event);
    }
    const bool handled = QTabWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        // Recorded after the full handling, so the next request is compared with the layout that
        // was really made.
        laidOutSize_ = size();
        laidOutBarHint_ = tabBar()->sizeHint();
    }
    return handled;
}

void PickingTabs::buildChoiceTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // parentWidget() is the form, since the constructor passes it as parent. ProductChoice gets
    // both the page and the form; its barcode parts are taken up in buildFormParts.
    choice_ = new ProductChoice(page, parentWidget(), ProductChoice::Options{true}, this);
    // The way back from ProductChoice: a picked entry ends in Producttxt_Click, and a chosen group
    // clears the available quantity and the boxes, which would otherwise still show the previous
    // product's figures.
    choice_->pick = [this](int entry) { Producttxt_Click(entry); };
    choice_->groupChosen = [this] {
        line_.setAvailable(QStringLiteral("0"));
        line_.zeroBoxes();
    };
    Label6 = caption(page, "Label6", QStringLiteral("المجموعة"));
    // Grouptxt, Producttxt and ProductIDtxt point at widgets that ProductChoice made; here they
    // are only placed in the grid.
    Grouptxt = choice_->Grouptxt;
    Label12 = caption(page, "Label12", QStringLiteral("الصنف"));
    Producttxt = choice_->Producttxt;
    ProductIDtxt = choice_->ProductIDtxt;
    Label8 = caption(page, "Label8", QStringLiteral("الكمية المتاحة :"));
    Availablelbl = caption(page, "Availablelbl", QStringLiteral("0"));
    holdLongestText(Availablelbl, kLargestAmountText);
    Explbl = caption(page, "Explbl", QStringLiteral("تاريخ الانتاج :"));
    ExpDatelbl = caption(page, "ExpDatelbl", QString());
    Explbl->hide();
    ExpDatelbl->hide();
    schk = makeNamed<QCheckBox>(page, "schk");
    schk->setText(QStringLiteral("خدمي"));
    schk->setEnabled(false);
    schk->hide();
    ownerButton11 = ThemePictureButton(page, "ownerButton11", QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder,
                                       QStringLiteral("تسجيل صنف جديد"), QSize(28, 24));

    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Grouptxt, 0, 1, 1, 2);
    grid->addWidget(Label12, 1, 0);
    grid->addWidget(Producttxt, 1, 1);
    grid->addWidget(ownerButton11, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("الباركود"), page), 2, 0);
    grid->addWidget(ProductIDtxt, 2, 1, 1, 2);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(Availablelbl, 3, 1);
    grid->addWidget(schk, 3, 2);
    grid->addWidget(Explbl, 4, 0);
    grid->addWidget(ExpDatelbl, 4, 1);
    grid->setColumnStretch(1, 1);
    addTab(page, QStringLiteral("اختيار صنف"));
}

void PickingTabs::buildTreeTab() {
    tvwType = makeNamed<QTreeView>(this, "tvwType");
    treeModel = new ProductTreeModel(tvwType);
    tvwType->setModel(treeModel);
    tvwType->setHeaderHidden(true);
    // Lets the view measure one row instead of all of them, which matters with a long product
    // list. It holds as long as every row has the same height.
    tvwType->setUniformRowHeights(true);
    // A node keeps its text: the tree takes no label edits.
    tvwType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addTab(tvwType, QStringLiteral("شجرة الأصناف"));
    // The model picks the folder picture from its own expanded flag, so the view has to report
    // each opening and closing.
    connect(tvwType, &QTreeView::expanded, this, [this](const QModelIndex& i) { treeModel->setExpanded(i, true); });
    connect(tvwType, &QTreeView::collapsed, this, [this](const QModelIndex& i) { treeModel->setExpanded(i, false); });
    connect(tvwType, &QTreeView::clicked, this, &PickingTabs::tvwType_NodeClick);
}

void PickingTabs::buildSearchTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    Label30 = caption(page, "Label30", QStringLiteral("Quick Search Key :"));
    txtKey = makeNamed<QLineEdit>(page, "txtKey");
    cmdGo = makeNamed<QPushButton>(page, "cmdGo");
    cmdGo->setText(QStringLiteral("&Go"));
    Label26 = caption(page, "Label26", QStringLiteral("Select Type :"));
    cboType = makeNamed<QComboBox>(page, "cboType");
    // Disabled means all groups are searched, matching the tick set on chkAllType below.
    // chkAllType_Click flips this state, so the two must start in agreement.
    cboType->setEnabled(false);
    // A long group name must not widen the picking area over the grid: the list drops down wide.
    cboType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboType->setMinimumContentsLength(4);
    chkAllType = makeNamed<QCheckBox>(page, "chkAllType");
    chkAllType->setText(QStringLiteral("&All"));
    chkAllType->setChecked(true);
    Command7 = makeNamed<QPushButton>(page, "Command7");
    Command7->setText(QStringLiteral("في البداية"));
    Command5 = makeNamed<QPushButton>(page, "Command5");
    Command5->setText(QStringLiteral("في المنتصف"));
    Command6 = makeNamed<QPushButton>(page, "Command6");
    Command6->setText(QStringLiteral("في النهاية"));
    lblResult = caption(page, "lblResult", QStringLiteral("Result : "));
    lstResult = makeNamed<QListView>(page, "lstResult");
    resultModel = new QStringListModel(lstResult);
    lstResult->setModel(resultModel);
    lstResult->setUniformItemSizes(true);
    lstResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BoxRules::apply(txtKey, BoxRules::Colour | BoxRules::SelectOnFocus);

    grid->addWidget(Label30, 0, 0);
    grid->addWidget(txtKey, 0, 1, 1, 2);
    grid->addWidget(cmdGo, 0, 3);
    grid->addWidget(Label26, 1, 0);
    grid->addWidget(cboType, 1, 1, 1, 2);
    grid->addWidget(chkAllType, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command7);
    buttons->addWidget(Command5);
    buttons->addWidget(Command6);
    grid->addLayout(buttons, 2, 0, 1, 4);
    grid->addWidget(lblResult, 3, 0);
    grid->addWidget(lstResult, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    addTab(page, QStringLiteral("بحث سريع"));

    // Go, Enter and Command7 all run the same search, for names that begin with the key.
    connect(cmdGo, &QPushButton::clicked, this, [this] { guarded([&] { search(Match::Start); }); });
    connect(txtKey, &QLineEdit::returnPressed, this, [this] { guarded([&] { search(Match::Start); }); });
    connect(Command7, &QPushButton::clicked, this, [this] { guarded([&] { search(Match::Start); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { guarded([&] { search(Match::Middle); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { guarded([&] { search(Match::End); }); });
    connect(chkAllType, &QCheckBox::clicked, this, &PickingTabs::chkAllType_Click);
    connect(lstResult, &QListView::clicked, this, &PickingTabs::lstResult_Click);
}

void PickingTabs::buildFormParts(QWidget* form) {
    // These three come from ProductChoice as well and are kept here under the same names; they are
    // not added to any tab.
    BarCodetxt = choice_->BarCodetxt;
    ownerButton4 = choice_->ownerButton4;
    scanStatus = choice_->scanStatus;

    ownerButton7 = captionButton(form, "ownerButton7", QStringLiteral("موقع الأصناف"));
    ownerButton7->hide();
    connect(ownerButton7, &OwnerButton::Click, this, &PickingTabs::ownerButton7_Click);

    // A child of the form rather than of a tab, so it can lie over the other parts and stays open
    // when the tab changes.
    picLocate = makeNamed<QFrame>(form, "picLocate");
    picLocate->setFrameShape(QFrame::Box);
    picLocate->setAutoFillBackground(true);
    auto* grid = new QGridLayout(picLocate);
    cboProduct = makeNamed<QComboBox>(picLocate, "cboProduct");
    txtLocate = makeNamed<QLineEdit>(picLocate, "txtLocate");
    txtLocate->setReadOnly(true);
    ownerButton6 = captionButton(picLocate, "ownerButton6", QStringLiteral("اغلاق"));
    ownerButton6->setMinimumSize(70, 26);
    grid->addWidget(new QLabel(QStringLiteral("الصنف"), picLocate), 0, 0);
    grid->addWidget(cboProduct, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("الموقع"), picLocate), 1, 0);
    grid->addWidget(txtLocate, 1, 1);
    grid->addWidget(ownerButton6, 2, 1, Qt::AlignLeft);
    picLocate->hide();
    connect(cboProduct, &QComboBox::currentIndexChanged, this, &PickingTabs::cboProduct_Click);
    connect(ownerButton6, &OwnerButton::Click, this, &PickingTabs::ownerButton6_Click);
}

void PickingTabs::fillLists() {
    choice_->fillLists();

    // Keeps the refill from sending a change signal for each step. The refill also drops the group
    // chosen before and returns to the placeholder.
    const QSignalBlocker block(cboType);
    cboType->clear();
    cboType->addItem(kPlaceholder, qint64(0));
    Query q = db().query(QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY Groupt"));
    while (q.next()) cboType->addItem(q.toText(1), q.toInt(0));
    cboType->setCurrentIndex(0);
}

void PickingTabs::fillProductTreeWhenShown() {
    // Emptied at once so that no old products show while the new read waits for the tab.
    treeModel->setGroups({});
    pendingTree_ = true;
    // With the tree already in front no tab change will come to trigger the fill, so it is done
    // now.
    if (currentWidget() == tvwType) FillProductTree();
}

void PickingTabs::FillProductTree() {
    // Cleared before the read, so a read that fails is not repeated at each return to the tab,
    // only after the next fillProductTreeWhenShown.
    pendingTree_ = false;
    guarded([&] {
        // Everything is gathered in local lists and reaches the model in the last step, so a read
        // that breaks off leaves the model untouched.
        std::vector<ProductTreeModel::Group> groups;
        std::vector<qint64> ids;
        {
            Query q = db().query(QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY Groupt"));
            while (q.next()) {
                ids.push_back(q.toInt(0));
                groups.push_back({q.toText(1), {}, {}, false});
            }
        }
        // One pass over the products by name, each put under its group.
        QHash<qint64, size_t> slotOf;
        // The first node of a repeated id takes the products. For ids {7, 9, 7}, 7 maps to node 0
        // and 9 to node 1; node 2 is served by the copy further down.
        for (size_t i = 0; i < ids.size(); ++i)
            if (!slotOf.contains(ids[i])) slotOf.insert(ids[i], i);
        Query q = db().query(QStringLiteral("SELECT Group_id, Product FROM Products ORDER BY Product"));
        while (q.next()) {
            const Query::Cell group = q.cell(0);
            // A product without a group, or with a group id that is not listed, has no node to
            // stand under and is left out.
            if (group.isNull()) continue;
            auto it = slotOf.constFind(group.toInt());
            // The query sorts by name and the names are appended as they come, so each group is in
            // name order without a sort of its own.
            if (it != slotOf.constEnd()) groups[*it].addProductUtf8(q.textView(1));
        }
        for (ProductTreeModel::Group& g : groups) g.finishNames();
        // A group listed twice gets its products under each node, as one query per group would give.
        for (size_t i = 0; i < ids.size(); ++i) {
            // Skips the nodes that own their list; what remains are the repeats, such as node 2 in
            // {7, 9, 7}. Done after finishNames(), so the copies carry no spare room.
            if (slotOf.value(ids[i]) == i) continue;
            groups[i].names = groups[slotOf.value(ids[i])].names;
            groups[i].ends = groups[slotOf.value(ids[i])].ends;
        }
        treeModel->setGroups(std::move(groups));
    });
}

// The picking itself lives in ProductChoice. This and the other one-line forwards give the form a
// single object to call, and a pick made through them comes back by the callbacks set in
// buildChoiceTab.
void PickingTabs::Grouptxt_Click() { choice_->Grouptxt_Click(); }

void PickingTabs::chooseProductPlaceholder() { choice_->chooseProductPlaceholder(); }

void PickingTabs::chooseGroupPlaceholder() { choice_->chooseGroupPlaceholder(); }

void PickingTabs::ensureProductList() { choice_->ensureProductList(); }

void PickingTabs::ensureBarcodeList() { choice_->ensureBarcodeList(); }

bool PickingTabs::productChosen() const { return choice_->productChosen(); }
qint64 PickingTabs::chosenProductId() const { return choice_->chosenProductId(); }
QString PickingTabs::chosenProductName() const { return choice_->chosenProductName(); }

void PickingTabs::Producttxt_Click(int entry) {
    // Entry 0 is the placeholder and a negative one is no selection; both empty the pick in the
    // entry line.
    if (entry <= 0) {
        line_.clearPick();
        return;
    }
    // Read again at each pick, so the line gets the price and stock of this moment and not those
    // of when the list was filled.
    Query q = db().query(QStringLiteral(
        "SELECT Available, Buying_Value, Selling_Value, ReAmount, ExpChk, schk FROM Products WHERE id = ?"));
    q.bind(1, Producttxt->selectedId());
    // The product may have been deleted since the list was filled; then the entry line stays as it
    // was and productPicked is not emitted.
    if (!q.next()) return;
    PickedProduct p;
    p.available = q.value(0);
    p.buying = q.value(1);
    p.selling = q.value(2);
    p.discount = q.value(3);
    p.vatOnTop = q.toInt(4) == 1;
    p.service = q.toInt(5) == 1;
    // The line takes the product before the signal goes out, so whoever listens finds the figures
    // already in place.
    line_.pick(p);
    emit productPicked();
}

void PickingTabs::ProductIDtxt_Click(int entry) { choice_->ProductIDtxt_Click(entry); }

void PickingTabs::BarCodetxt_Change() { choice_->BarCodetxt_Change(); }

void PickingTabs::ownerButton4_Click() { choice_->ownerButton4_Click(); }

void PickingTabs::search(Match match) {
    const QString key = escapedKey(txtKey->text().trimmed());
    // The key "ab" gives "ab%", "%ab%" or "%ab". An empty key leaves only percent signs, which
    // match every product that has a name.
    const QString pattern = match == Match::Start ? key + u'%' : match == Match::Middle ? u'%' + key + u'%' : u'%' + key;
    QStringList names;
    if (searchAllGroups) {
        // The stored name is trimmed as the key is; a stray space at either end would otherwise
        // defeat the start and end matches.
        Query q = db().query(QStringLiteral(
            "SELECT Product FROM Products WHERE trim(Product) LIKE ? ESCAPE '\\' ORDER BY Product"));
        q.bind(1, pattern);
        while (q.next()) names << q.toText(0);
    } else {
        Query q = db().query(QStringLiteral(
            "SELECT Product FROM Products WHERE trim(Product) LIKE ? ESCAPE '\\' AND Group_id = ? ORDER BY Product"));
        q.bind(1, pattern);
        // With the placeholder still chosen this is 0, so the search asks for group id 0 and not
        // for all groups.
        q.bind(2, cboType->currentData().toLongLong());
        while (q.next()) names << q.toText(0);
    }
    resultModel->setStringList(names);
}

// The group filter follows the enabled state of the group list, not the tick.
void PickingTabs::chkAllType_Click() {
    // At the start the list is disabled, so the first click enables it and turns the group filter
    // on; the next one turns it off again.
    if (cboType->isEnabled()) {
        cboType->setEnabled(false);
        cmdGo->setFocus();
        searchAllGroups = true;
    } else {
        cboType->setEnabled(true);
        cboType->setFocus();
        searchAllGroups = false;
    }
}

void PickingTabs::lstResult_Click(const QModelIndex& index) {
    // The result list holds names only, so the product is found again by its name.
    if (index.isValid()) guarded([&] { SelectProductByName(index.data().toString()); });
}

void PickingTabs::tvwType_NodeClick(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Kept for group nodes too, though only a product node goes on to a pick.
    lastNodeText = index.data().toString();
    if (index.data(ProductTreeModel::PictureRole).toInt() == 3) guarded([&] { SelectProductByName(lastNodeText); });
}

void PickingTabs::SelectProductByName(const QString& name) { choice_->SelectProductByName(name); }

void PickingTabs::ownerButton7_Click() {
    {
        const QSignalBlocker block(cboProduct);
        cboProduct->clear();
        cboProduct->addItem(kPlaceholder, qint64(0));
    }
    txtLocate->clear();
    picLocate->show();
    picLocate->raise();
    // A grid without lines still has one empty row, which the loop below would look up as product
    // 0.
    if (grid_.hasLines()) {
        quietly([&] {
            // One statement serves all lines, with a new id bound for each.
            Query q = db().query(QStringLiteral("SELECT id, Product FROM Products WHERE id = ?"));
            const QSignalBlocker block(cboProduct);
            // Row 0 is the heading and rows() counts it: two lines give rows() 3 and r runs over 1
            // and 2.
            for (int r = 1; r < grid_.rows(); ++r) {
                q.bind(1, grid_.lines()->text(r, SalesCol::Id).toLongLong());
                // A line whose product is gone adds nothing; a product on two lines is listed
                // twice.
                if (q.next()) cboProduct->addItem(q.toText(1), q.toInt(0));
            }
            return 0;
        });
    }
    {
        const QSignalBlocker block(cboProduct);
        // Adding the placeholder to the empty list already made it current, so choosing 0 again
        // would send no signal. Going to -1 silently makes the next call a real change, and
        // cboProduct_Click runs.
        cboProduct->setCurrentIndex(-1);
    }
    cboProduct->setCurrentIndex(0);
}

void PickingTabs::cboProduct_Click() {
    txtLocate->clear();
    const qint64 id = cboProduct->currentData().toLongLong();
    const QVariant location =
        quietly([&] { return db().scalar(QStringLiteral("SELECT Location FROM Products WHERE id = ?"), {id}); });
    // The box was cleared first, so the placeholder or a product with no location leaves it empty
    // instead of showing the previous place.
    if (!location.isNull()) txtLocate->setText(location.toString());
}

void PickingTabs::ownerButton6_Click() { picLocate->hide(); }

}  // namespace tirvex

/*
 * Lays out a fixed-size, right-to-left window of five icon lists on coloured panels and opens a
 * business form when one of their pictures is double-clicked. The constructor builds the empty
 * lists and their connections; Form_Load then fills them from shortcutItems(). Each entry carries
 * its key under kKeyRole, and that key is what openSelected hands to OpenShortcut and what
 * refreshItem searches for. An entry is enabled only while its command has an opener, so openers
 * registered after loading reach the window through a signal that carries the key.
 */
#include "mainwindow/ShortcutsFrm.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/Guarded.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Twips.h"
#include "core/WindowRoutines.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

namespace {

constexpr int kKeyRole = Qt::UserRole;

// Takes left, top, width and height in twips, the unit of all the layout numbers in the
// constructor, and converts each one separately.
QRect place(int left, int top, int width, int height) { return {twips(left), twips(top), twips(width), twips(height)}; }

QFrame* panel(QWidget* parent, const char* name, const QRect& rect, const QColor& colour) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(rect);
    // A child widget does not paint its own Window colour by default, so without this the panel
    // would show its parent's background instead of the colour set below.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    return f;
}

// A picture over its caption, the caption wrapped at the cell's width and never cut short.
class PictureCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The view's grid size is the size of every cell, whatever the caption's length. The unchecked
    // cast requires a delegate constructed with its list as parent, as iconList does.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return static_cast<QListView*>(parent())->gridSize();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool enabled = option.state & QStyle::State_Enabled;
        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        // Centres the 32-pixel picture across the cell. For an item 100 pixels wide starting at x
        // = 0, the cell runs from 2 to 97, its centre is 49 and the picture starts at 33.
        const QRect pictureRect(cell.center().x() - 16, cell.top(), 32, 32);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, pictureRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        // QRect::bottom() is the last row inside the rectangle, so adding 3 leaves two blank rows
        // between picture and caption. The caption gets what remains of the cell's height.
        const QRect textRect(cell.left(), pictureRect.bottom() + 3, cell.width(), cell.bottom() - pictureRect.bottom() - 3);
        const QString text = index.data(Qt::DisplayRole).toString();
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        // The view uses one painter for all its items, so the font and pen set here must be
        // restored before the next item is drawn.
        painter->save();
        painter->setFont(option.font);
        if (option.state & QStyle::State_Selected) {
            // Only the caption is highlighted, not the picture. The measured text can be larger
            // than its area, so it is cut to that area first and then widened by one pixel on each
            // side.
            const QRect used = painter->boundingRect(textRect, flags, text).intersected(textRect);
            painter->fillRect(used.adjusted(-1, 0, 1, 0), option.palette.brush(group, QPalette::Highlight));
            painter->setPen(option.palette.color(group, QPalette::HighlightedText));
        } else {
            painter->setPen(option.palette.color(group, QPalette::Text));
        }
        painter->drawText(textRect, flags, text);
        painter->restore();
    }
};

// Makes an empty list whose grid holds columns x rows cells. Integer division rounds each cell
// down, so a full row or column still fits. A list of 198 x 297 pixels with 2 columns and 4 rows
// gets cells of (198 - 8) / 2 = 95 by (297 - 4) / 4 = 73 pixels. With more entries than cells the
// rest would be out of reach, since both scroll bars are off.
QListWidget* iconList(QWidget* parent, const char* name, const QRect& rect, const QColor& colour, int columns, int rows) {
    auto* v = new QListWidget(parent);
    v->setObjectName(QLatin1String(name));
    v->setGeometry(rect);
    v->setViewMode(QListView::IconMode);
    v->setIconSize(QSize(32, 32));
    v->setMovement(QListView::Static);
    v->setResizeMode(QListView::Adjust);
    v->setWrapping(true);
    v->setWordWrap(true);
    // One cell per picture, so a long caption takes two lines instead of widening its column.
    v->setTextElideMode(Qt::ElideNone);
    // The pictures are fixed, so each list is cut into as many cells as it holds pictures and
    // needs no scroll bars; a long caption then takes the lines its cell has.
    v->setGridSize(QSize((rect.width() - 8) / columns, (rect.height() - 4) / rows));
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list does not take ownership of a delegate set on it. Passing it as parent ties their
    // lifetimes together and also gives sizeHint the view it casts to.
    v->setItemDelegate(new PictureCell(v));
    v->setFrameShape(QFrame::NoFrame);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette p = v->palette();
    // Base is the role an item view fills its background with, so the list blends into the panel
    // of the same colour beneath it.
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
    v->setPalette(p);
    return v;
}

// The pictures of the lists, by their 1-based index in the picture list. They are drawn from the
// desktop style's own symbols, so they follow the machine's theme.
QIcon picture(int index) {
    // An index without a case below keeps this plain file symbol, so a new entry still gets a
    // picture.
    QStyle::StandardPixmap symbol = QStyle::SP_FileIcon;
    switch (index) {
    case 1: symbol = QStyle::SP_DirHomeIcon; break;               // customers
    case 4: symbol = QStyle::SP_DriveNetIcon; break;              // suppliers
    case 5: symbol = QStyle::SP_FileDialogContentsView; break;    // serial tracking
    case 9: symbol = QStyle::SP_DriveHDIcon; break;               // products and stock
    case 13: symbol = QStyle::SP_FileDialogListView; break;       // cheques due
    case 16: symbol = QStyle::SP_MessageBoxInformation; break;    // information page
    case 17: symbol = QStyle::SP_DirOpenIcon; break;              // staff
    case 21: symbol = QStyle::SP_ComputerIcon; break;             // company page
    case 62: symbol = QStyle::SP_DialogApplyButton; break;        // sales
    case 73: symbol = QStyle::SP_FileDialogDetailedView; break;   // sales inquiry
    case 74: symbol = QStyle::SP_FileDialogInfoView; break;       // repair inquiry
    case 88: symbol = QStyle::SP_DialogSaveButton; break;         // backup
    case 147: symbol = QStyle::SP_BrowserReload; break;           // store transfers
    case 163: symbol = QStyle::SP_DirIcon; break;                 // groups
    case 176: symbol = QStyle::SP_ArrowBack; break;               // product movement
    case 186: symbol = QStyle::SP_DialogOpenButton; break;        // purchases
    case 217: symbol = QStyle::SP_FileDialogStart; break;         // purchase inquiry
    case 245: symbol = QStyle::SP_DesktopIcon; break;             // repairs
    default: break;
    }
    // Every picture of the list is 32 x 32, whatever sizes the style draws its symbol in.
    QPixmap pixmap = QApplication::style()->standardIcon(symbol).pixmap(32, 32);
    // An icon may deliver a pixmap smaller than the size asked for, so the result is stretched to
    // exactly 32 x 32 if needed.
    if (pixmap.size() != QSize(32, 32))
        pixmap = pixmap.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The icon holds one pixmap only; when PictureCell asks for the disabled mode, Qt derives that
    // look from it.
    return QIcon(pixmap);
}

// The one rule for whether an entry can be used, shared by Form_Load and refreshItem. A key that
// is not in the table and a command with an empty opener both give a disabled entry. The user's
// right plays no part here; OpenShortcut checks it when the entry is opened.
Qt::ItemFlags flagsFor(const QString& key) {
    const ShortcutCommand* command = findShortcut(key);
    const bool available = command && command->opener;
    return available ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable;
}

}  // namespace

ShortcutsFrm::ShortcutsFrm() {
    setObjectName(QStringLiteral("ShortcutsFrm"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(twips(7755), twips(6090));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(p);

    Shape5 = panel(this, "Shape5", place(4320, 360, 3375, 4935), QColor(255, 255, 192));
    lvMenu = iconList(this, "lvMenu", place(4560, 600, 2970, 4455), QColor(255, 255, 192), 2, 4);
    Shape1 = panel(this, "Shape1", place(120, 120, 3975, 1335), QColor(164, 215, 253));
    LV1 = iconList(this, "LV1", place(240, 360, 3690, 870), QColor(164, 215, 253), 3, 1);
    Shape2 = panel(this, "Shape2", place(120, 1560, 3975, 1455), QColor(255, 192, 128));
    LV2 = iconList(this, "LV2", place(240, 1680, 3810, 1230), QColor(255, 192, 128), 3, 1);
    Shape3 = panel(this, "Shape3", place(120, 3120, 3975, 1455), QColor(192, 255, 192));
    LV3 = iconList(this, "LV3", place(600, 3240, 2610, 1230), QColor(192, 255, 192), 2, 1);
    Shape4 = panel(this, "Shape4", place(120, 4680, 3975, 1335), QColor(224, 224, 224));
    LV4 = iconList(this, "LV4", place(840, 4800, 2490, 990), QColor(224, 224, 224), 2, 1);
    // Each list lies on its own panel.
    for (QListWidget* v : {lvMenu, LV1, LV2, LV3, LV4}) v->raise();

    // The clicked item that the signal passes is dropped here; openSelected asks the list for its
    // current item instead.
    connect(lvMenu, &QListWidget::itemDoubleClicked, this, [this] { lvMenu_DblClick(); });
    connect(LV1, &QListWidget::itemDoubleClicked, this, [this] { LV1_DblClick(); });
    connect(LV2, &QListWidget::itemDoubleClicked, this, [this] { LV2_DblClick(); });
    connect(LV3, &QListWidget::itemDoubleClicked, this, [this] { LV3_DblClick(); });
    connect(LV4, &QListWidget::itemDoubleClicked, this, [this] { LV4_DblClick(); });
    // The sender is shared and not owned by this window. With this window as receiver, Qt drops
    // the connection when the window is destroyed.
    connect(&menuOpenerSignals(), &MenuOpenerSignals::shortcutOpenerChanged, this, &ShortcutsFrm::refreshItem);
}

// Wraps the window in the MDI area, if there is one, and then fills the lists. Nothing clears them
// first, so a second run on the same window would append every entry again.
void ShortcutsFrm::Form_Load() {
    // A child without border or title bar: nothing offers to close or move it.
    if (QMdiArea* area = forms().mdiArea()) {
        QMdiSubWindow* sub = area->addSubWindow(this, Qt::FramelessWindowHint);
        // The subwindow becomes this widget's parent, so closing it deletes both.
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    CenterChild(this);
    // An exception ends the filling and is shown to the user; the entries added before it stay.
    try {
        for (const ShortcutItem& item : shortcutItems()) {
            auto* entry = new QListWidgetItem(picture(item.picture), item.caption);
            entry->setData(kKeyRole, item.key);
            entry->setFlags(flagsFor(item.key));
            // The list takes ownership of the entry, which already has its key and flags when it
            // is added.
            list(item.list)->addItem(entry);
        }
    } catch (const std::exception& e) {
        showError(failureDescription(e));
    }
}

QListWidget* ShortcutsFrm::list(ShortcutList which) const {
    switch (which) {
    case ShortcutList::lvMenu: return lvMenu;
    case ShortcutList::LV1: return LV1;
    case ShortcutList::LV2: return LV2;
    case ShortcutList::LV3: return LV3;
    case ShortcutList::LV4: return LV4;
    }
    // Reached only for a value outside the enumeration, since each enumerator returns above.
    return lvMenu;
}

void ShortcutsFrm::openSelected(QListWidget* view) {
    // A double click beside the pictures selects nothing and opens nothing.
    const QListWidgetItem* item = view->currentItem();
    // The current item can outlast its selection, so being current is not enough to open it. The
    // enabled test stops entries that have no opener.
    if (!item || !item->isSelected() || !(item->flags() & Qt::ItemIsEnabled)) return;
    OpenShortcut(item->data(kKeyRole).toString());
}

// Does not stop at the first match, so a key that appears more than once is updated everywhere.
// Before Form_Load the lists are empty and this changes nothing; the flags are then worked out
// when the entries are made.
void ShortcutsFrm::refreshItem(const QString& key) {
    for (QListWidget* v : {lvMenu, LV1, LV2, LV3, LV4})
        for (int i = 0; i < v->count(); ++i)
            if (v->item(i)->data(kKeyRole).toString() == key) v->item(i)->setFlags(flagsFor(key));
}

}  // namespace tirvex

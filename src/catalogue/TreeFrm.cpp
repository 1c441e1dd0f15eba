/*
 * Shows the catalogue's groups as top-level nodes with their products beneath them. The
 * constructor fixes the window's look and creates an empty tree; Form_Load centres the window,
 * reads the groups through GroupStore and builds the nodes. Group and product nodes alike carry
 * their key under kKeyRole in column 0.
 */
#include "catalogue/TreeFrm.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QScreen>
#include <QTreeWidget>

#include "catalogue/GroupStore.h"
#include "catalogue/SideForms.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/Pictures.h"

namespace tirvex {

TreeFrm::TreeFrm() {
    setObjectName(QStringLiteral("TreeFrm"));
    setWindowTitle(QStringLiteral("الأصناف و المنتجات"));
    // A fixed dialog border, no minimise or maximise box, and no entry in the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(4680), twips(6420));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    Tree = makeNamed<QTreeWidget>(this, "Tree");
    Tree->setGeometry(twips(120), twips(120), twips(4455), twips(6015));
    Tree->setHeaderHidden(true);
    Tree->setColumnCount(1);
    // Lets the view measure one row and use its height for all, which keeps a long catalogue
    // quick. It relies on rows of equal height, here one line of text and an icon.
    Tree->setUniformRowHeights(true);
}

void TreeFrm::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size was fixed in the constructor, so rect() is already final and can be centred on
        // the available area.
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    // Each picture is fetched once and shared by all nodes of its kind.
    const QIcon groupPicture = ThemePicture(QStringLiteral("folder"), QStyle::SP_DirIcon);
    const QIcon productPicture = ThemePicture(QStringLiteral("package-x-generic"), QStyle::SP_FileIcon);
    runGuarded(kDefaultTitle, [&] {
        const std::vector<TreeGroup> groups = GroupStore(db()).tree();
        QList<QTreeWidgetItem*> top;
        top.reserve(qsizetype(groups.size()));
        for (const TreeGroup& g : groups) {
            auto* node = new QTreeWidgetItem(QStringList{g.text});
            node->setData(0, kKeyRole, g.key);
            node->setIcon(0, groupPicture);
            QList<QTreeWidgetItem*> children;
            children.reserve(qsizetype(g.products.size()));
            for (const auto& [key, name] : g.products) {
                auto* child = new QTreeWidgetItem(QStringList{name});
                child->setData(0, kKeyRole, key);
                child->setIcon(0, productPicture);
                children << child;
            }
            node->addChildren(children);
            top << node;
        }
        // The nodes are built apart from the widget and handed over together, so the view takes
        // them in one insertion. If reading the groups fails, this is not reached and the tree
        // gains nothing.
        Tree->addTopLevelItems(top);
    });
}

}  // namespace tirvex

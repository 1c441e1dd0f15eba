#include "lists/ListWindows.h"

#include <QPalette>
#include <QWidget>

namespace tirvex {

Q_LOGGING_CATEGORY(lcLists, "tirvex.lists")

void PaintListWindow(QWidget* window) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    window->setFont(font);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

}  // namespace tirvex

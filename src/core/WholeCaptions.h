#pragma once

#include <QKeySequence>
#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

namespace tirvex {

// Cancel as a whole word: Qt's Arabic gives the bare imperative "ألغِ", which reads as cut.
inline const QString kCancelCaption = QStringLiteral("إلغاء");

// A shortcut mark ("&") inside an Arabic word, or on its first letter where that joins the next,
// splits the word: the underlined letter is shaped apart from its neighbours. The caption without
// such a mark; a mark on a first letter that stands alone (an alef) or on a Latin letter stays, as
// does "&&".
QString joinedCaption(const QString& caption);

// The key of a caption as shown: its own mark's, else the one `joinedCaption` took out of the
// caption it came from (remembered by `rememberCaptionKey`); Cancel's whole word keeps Qt's letter
// for Cancel. A menu item's shortcut text after a tab is not the caption. Empty for a caption
// without a key.
QKeySequence captionKey(const QString& shown);
// Remembers the key of `marked` for its caption as shown; returns that caption.
QString rememberCaptionKey(const QString& marked);

// Gives the buttons and labelled boxes of `window` the keys their captions lost, for as long as
// the window lives: Alt and the letter press the button (or focus the label's box) whose caption
// currently carries that key.
void keepCaptionKeys(QWidget* window);

// The same for the titles of a menu bar: Alt and the letter open the menu, and the bare letter
// does while the bar has the keys (after Alt was pressed alone).
void keepMenuTitleKeys(QMenuBar* bar);
// The same for a menu shown on its own: the bare letter runs its one item or moves between those
// that share it.
void keepMenuKeys(QMenu* menu);

}  // namespace tirvex

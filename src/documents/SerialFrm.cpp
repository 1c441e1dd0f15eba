/*
 * A fixed-size modal list of one product's serial numbers, read from the register once while the
 * window is being built. The constructor makes the widgets, connects them and then loads the grid;
 * afterwards a click only records which row was chosen. An event filter on the grid keeps typed
 * characters out of it.
 */
#include "documents/SerialFrm.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTableWidget>

#include "catalogue/SideForms.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "documents/SerialNoFrm.h"
#include "documents/WorkingSerialsRegister.h"

namespace tirvex {

SerialFrm::SerialFrm(qint64 productId, QWidget* parent)
    : PlainDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      productId_(productId) {
    setObjectName(QStringLiteral("SerialFrm"));
    setWindowTitle(QStringLiteral("serial number"));
    setLayoutDirection(Qt::LeftToRight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(5385), twips(6090));

    Frame1 = makeNamed<QFrame>(this, "Frame1");
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(twips(120), twips(120), twips(5145), twips(5160));
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 255));  // &H00FF8080&
    Frame1->setPalette(pal);
    Frame1->setAutoFillBackground(true);

    FG = makeNamed<QTableWidget>(Frame1, "FG");
    FG->setGeometry(twips(120), twips(120), twips(4905), twips(4920));
    FG->installEventFilter(this);

    CloseBut = captionButton(this, "CloseBut", QStringLiteral("Close"));
    CloseBut->setGeometry(twips(3765), twips(5400), twips(1500), twips(495));

    // Qt counts rows from 0 and SerialRow from 1, so a click on the first serial stores 2 - 1 = 1,
    // and 0 means no row was clicked yet.
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    connect(CloseBut, &OwnerButton::Click, this, &SerialFrm::CloseBut_Click);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Comes last because loading writes into the grid created above.
    Form_Load();
}

void SerialFrm::Form_Load() {
    FGOrder();
    runGuarded(kDefaultTitle, [&] { FillFG(); });
}

void SerialFrm::FGOrder() { SerialGridOrder(FG, {QStringLiteral("Serial number")}); }

// With no serials in stock the grid is set up afresh and left there, without reaching the enabling
// at the end.
void SerialFrm::FillFG() {
    const QStringList serials = SerialRegister(db()).inStock(productId_);
    if (serials.isEmpty()) {
        FGOrder();
        return;
    }
    FG->setRowCount(int(serials.size()));
    for (int r = 0; r < serials.size(); ++r) {
        auto* item = new QTableWidgetItem(serials[r]);
        // Leaving out Qt::ItemIsEditable keeps the cell from opening an editor, while it can still
        // be selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        FG->setItem(r, 0, item);
    }
    FG->setEnabled(true);
}

void SerialFrm::FG_Click(int gridRow) { SerialRow = gridRow; }

void SerialFrm::CloseBut_Click() { close(); }

bool SerialFrm::eventFilter(QObject* watched, QEvent* event) {
    // Nothing can be typed into the list; moving about it still works.
    if (watched == FG && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow and page keys carry no text and pass on to the grid; a letter, digit or space is
        // swallowed here.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) return true;
        if (key->key() == Qt::Key_Backspace) return true;
    }
    return PlainDialog::eventFilter(watched, event);
}

void OpenProductSerials(QWidget* parent) {
    const qint64 product = session().CurrentProductId;
    // An id of 0 or below counts as no product, and no window opens.
    if (product <= 0) return;
    SerialFrm window(product, parent ? parent : QApplication::activeWindow());
    // Blocks until the window closes, so the local object outlives its use.
    window.exec();
}

}  // namespace tirvex

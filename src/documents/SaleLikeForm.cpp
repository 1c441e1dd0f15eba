/*
 * Shared behaviour behind two similar document forms, built from free functions that take the
 * form's widgets and callbacks. Typed text reaches the entry line through textChanged connections,
 * while focus and key events arrive through small event filter objects owned by Qt parents. The
 * caller's showing flag separates typing from text written by code, so the form has to set it
 * around its own writes. Function keys are turned into calls on the callbacks the form supplies,
 * and relisting rebuilds the grid's lines from a list of kept rows.
 */
#include "documents/SaleLikeForm.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "core/Amount.h"
#include "core/Forms.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryLine.h"
#include "documents/LineGrid.h"
#include "mainwindow/MainFrm.h"

namespace tirvex::docform {

namespace {

class LeaveWatch : public QObject {
public:
    // The box is the parent, so the watcher is deleted with it and needs no other owner.
    LeaveWatch(QWidget* box, std::function<void()> onLeave) : QObject(box), onLeave_(std::move(onLeave)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) onLeave_();
        }
        // The event is only observed: returning false lets the box still do its own focus-out
        // work.
        return false;
    }

private:
    std::function<void()> onLeave_;
};

class KeyForwarder : public QObject {
public:
    // One forwarder serves all the controls of a call; it belongs to the owner, not to the
    // controls it filters.
    KeyForwarder(QObject* owner, std::function<bool(int)> shortCut) : QObject(owner), shortCut_(std::move(shortCut)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        return shortCut_(static_cast<QKeyEvent*>(event)->key());
    }

private:
    std::function<bool(int)> shortCut_;
};

}  // namespace

void showText(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

// The line and the flag are captured by reference, so both must live as long as the connections
// and the price box's watcher can fire. Each box is paired with the setter it feeds and the getter
// that gives back its last held text.
void bindEntryBoxes(QWidget* form, EntryLine& line, const EntryBoxes& boxes, bool& showing, bool refuseOutOfRange) {
    auto bind = [&](QLineEdit* b, void (EntryLine::*setter)(const QString&), const QString& (EntryLine::*held)() const) {
        QObject::connect(b, &QLineEdit::textChanged, form, [&line, &showing, b, setter, held, refuseOutOfRange](const QString& text) {
            if (showing) return;
            if (refuseOutOfRange && !ParseCurrencyAmount(text)) {
                // The flag is raised before the old text goes back, because setText emits
                // textChanged again; that nested call then stops at the first check. It is lowered
                // before the message is shown.
                showing = true;
                b->setText((line.*held)());
                showing = false;
                showError(AmountOutOfRangeMessage());
                return;
            }
            guarded([&] { (line.*setter)(text); });
        });
    };
    bind(boxes.amount, &EntryLine::setAmount, &EntryLine::amount);
    bind(boxes.price, &EntryLine::setPrice, &EntryLine::price);
    bind(boxes.discount, &EntryLine::setDiscount, &EntryLine::discount);
    onLeaving(boxes.price, [&line] { line.validatePrice(); });
}

void onLeaving(QWidget* box, std::function<void()> onLeave) { new LeaveWatch(box, std::move(onLeave)); }

void forwardFunctionKeys(QObject* owner, std::initializer_list<QWidget*> controls, std::function<bool(int)> shortCut) {
    auto* forwarder = new KeyForwarder(owner, std::move(shortCut));
    for (QWidget* w : controls) w->installEventFilter(forwarder);
}

// A known key returns true even when its action is refused, so a save key pressed on an incomplete
// invoice still goes no further than the filter.
bool saleLikeShortCut(int key, const SaleLikeKeys& keys) {
    Platform& platform = Platform::instance();
    switch (key) {
    case Qt::Key_F1: platform.message(QStringLiteral("F1"), QStringLiteral("Key"), MsgIcon::Information); break;
    case Qt::Key_F2: guarded(keys.cashCustomer); break;
    case Qt::Key_F3: guarded(keys.pickCustomer); break;
    case Qt::Key_F4: keys.amount->setFocus(); break;
    case Qt::Key_F5: keys.discount->setFocus(); break;
    case Qt::Key_F6: keys.rebate->setFocus(); break;
    case Qt::Key_F7: guarded(keys.buyingTotal); break;
    case Qt::Key_F8:
        // The test runs outside the guarded call and without a null check, so the form must supply
        // canSave, and likewise canPrint for F9.
        if (keys.canSave())
            guarded(keys.save);
        else
            showError(QStringLiteral("من فضلك أكمل بيانات الفاتورة قبل عملية الحفظ !"));
        break;
    case Qt::Key_F9:
        if (keys.canPrint())
            guarded(keys.print);
        else
            showError(QStringLiteral("عفواً لا يمكن إجراء عملية الطباعة !"));
        break;
    case Qt::Key_F12:
        if (platform.message(QStringLiteral("Are you sure do you want Log Off?"), QStringLiteral("Log Off"),
                             MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
            guarded(keys.logOff);
        break;
    default: return false;
    }
    return true;
}

QGroupBox* chequePanel(QWidget* form, QLineEdit** number, QLineEdit** bank, QDateEdit** due) {
    auto* panel = makeNamed<QGroupBox>(form, "PaymentFrm");
    auto* pay = new QGridLayout(panel);
    *number = box(panel, "Numbertxt");
    *bank = box(panel, "Banktxt");
    *due = datePicker(panel, "DTCheck");
    pay->addWidget(caption(panel, "Label16", QStringLiteral("الرقم")), 0, 0);
    pay->addWidget(*number, 0, 1);
    pay->addWidget(caption(panel, "Label5", QStringLiteral("البنك")), 1, 0);
    pay->addWidget(*bank, 1, 1);
    pay->addWidget(caption(panel, "Label15", QStringLiteral("تاريخ الاستحقاق")), 2, 0);
    pay->addWidget(*due, 2, 1);
    panel->hide();
    return panel;
}

// Works on a copy because the cells are rewritten. Kept lines numbered 1, 2 and 4 come back as 1,
// 2 and 3; every row must reach as far as the number column and the amount columns.
void relistLines(LineGrid& grid, const std::vector<QStringList>& kept, int numberColumn,
                 std::initializer_list<int> amountColumns, QString& colour) {
    std::vector<QStringList> rows = kept;
    for (int r = 1; r <= int(rows.size()); ++r) {
        QStringList& cells = rows[std::size_t(r - 1)];
        cells[numberColumn] = QString::number(r);
        for (int c : amountColumns) cells[c] = FormatAmount(cells[c]);
    }
    writeLines(grid, rows, colour);
    const int n = int(rows.size());
    // Beyond ten lines the grid scrolls to the last one: 11 lines make row 11 the top row. With
    // nothing kept, n is 0 and the current row becomes 0, above the first line.
    if (n > 10) grid.setTopRow(n);
    grid.setEnabled(true);
    grid.setCurrentRow(n);
}

void logOffFrom(QWidget* form) {
    // When the form does not close, the log-off stops here and the other windows stay open.
    if (!forms().close(form)) return;
    if (MainFrm* main = forms().loaded<MainFrm>())
        main->ownerButton10_Click();
    else
        forms().closeBusinessForms();
}

}  // namespace tirvex::docform

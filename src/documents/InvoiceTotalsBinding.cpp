/*
 * Carries an edit from a widget into the totals object and the outcome back out to the form. Each
 * connected signal first hands the new value to the totals, whose handlers work out and record
 * what follows, and then calls sync(), which empties that record into the widgets. The kind given
 * by InfoOf decides both which signal is listened to and how a value is written back. The totals
 * are held by reference and the binding is a child of the form, so the totals object must stay
 * alive as long as signals can arrive.
 */
#include "documents/InvoiceTotalsBinding.h"

#include "core/Amount.h"
#include "core/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "controls/OwnerButton.h"

namespace tirvex {

using C = TotalsControl;

InvoiceTotalsBinding::InvoiceTotalsBinding(QWidget* form, InvoiceTotals& totals)
    : QObject(form), form_(form), totals_(totals) {
    // Without a form the lookups are skipped, so every widget pointer stays null and the loop
    // below connects nothing.
    if (form_) {
        for (int i = 0; i < int(C::Count); ++i)
            widgets_[std::size_t(i)] = form_->findChild<QWidget*>(QLatin1String(InfoOf(C(i)).objectName));
        buyingCaption_ = form_->findChild<QWidget*>(QStringLiteral("Label9"));
    }
    for (int i = 0; i < int(C::Count); ++i) {
        const C control = C(i);
        QWidget* w = widget(control);
        if (!w) continue;
        switch (InfoOf(control).kind) {
        case TotalsKind::Text:
            if (auto* box = qobject_cast<QLineEdit*>(w)) {
                connect(box, &QLineEdit::textChanged, this, [this, box, control](const QString& text) {
                    // The totals still hold the last accepted text at this point, so it can be put
                    // back into the box. Signals are blocked meanwhile, or the restored text would
                    // run this handler again. The refused text never reaches the totals.
                    if (refuseOutOfRange && !ParseCurrencyAmount(text)) {
                        {
                            const QSignalBlocker quiet(box);
                            box->setText(totals_.text(control));
                        }
                        showError(AmountOutOfRangeMessage());
                        return;
                    }
                    totals_.setText(control, text);
                    sync();
                });
                if (control == C::Paytxt) {
                    paidBox_ = box;
                    box->installEventFilter(this);
                    connect(box, &QLineEdit::returnPressed, this, [this] {
                        totals_.leavePaid();
                        sync();
                    });
                }
            }
            break;
        case TotalsKind::Tick:
            // The cast skips a widget of another class that carries the expected name; it is then
            // written to only where write() has a case for its class.
            if (auto* tick = qobject_cast<QCheckBox*>(w))
                connect(tick, &QCheckBox::toggled, this, [this, control](bool on) {
                    totals_.setChecked(control, on);
                    sync();
                });
            break;
        case TotalsKind::ListIndex:
            if (auto* list = qobject_cast<QComboBox*>(w))
                connect(list, &QComboBox::currentIndexChanged, this, [this](int index) {
                    if (index < 0) return;  // the list being cleared and refilled
                    totals_.setPayKind(index);
                    sync();
                });
            break;
        case TotalsKind::Date:
            if (auto* date = qobject_cast<QDateTimeEdit*>(w))
                connect(date, &QDateTimeEdit::dateChanged, this, [this](const QDate& d) {
                    totals_.setCheckDue(d);
                    sync();
                });
            break;
        case TotalsKind::Caption:
            if (auto* button = qobject_cast<OwnerButton*>(w))
                connect(button, &OwnerButton::Click, this, [this] {
                    totals_.ownerButton2_Click();
                    sync();
                });
            break;
        case TotalsKind::Visible:
        case TotalsKind::Enabled: break;
        }
    }
    if (form_) {
        if (auto* close = form_->findChild<OwnerButton*>(QStringLiteral("ownerButton1")))
            connect(close, &OwnerButton::Click, this, [this] {
                totals_.ownerButton1_Click();
                sync();
            });
    }
}

// Returns false in every case, so the box still gets the event and does its own focus handling.
bool InvoiceTotalsBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == paidBox_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            totals_.leavePaid();
            sync();
        }
    }
    return false;
}

void InvoiceTotalsBinding::sync() {
    // A write-back that raises a change of its own is taken up by the outer sync.
    if (writing_) return;
    // Blocked signals do not stop event filters: hiding or disabling a widget can take the focus
    // from the paid box, and eventFilter() then calls sync() again from inside write(). The flag
    // makes that inner call return at once.
    writing_ = true;
    // takeChanges() empties the list before the writing starts, so a change recorded during a
    // write lands in a fresh list and is handled by the next round. The loop ends when a round
    // leaves nothing new.
    while (totals_.hasChanges())
        for (C control : totals_.takeChanges()) write(control);
    writing_ = false;
}

void InvoiceTotalsBinding::syncAll() {
    // The pending list is dropped because the loop writes each control anyway; kept, it would make
    // the next sync() write them a second time.
    totals_.takeChanges();
    for (int i = 0; i < int(C::Count); ++i) write(C(i));
}

void InvoiceTotalsBinding::write(TotalsControl control) {
    QWidget* w = widget(control);
    if (!w) return;
    const QSignalBlocker quiet(w);
    switch (InfoOf(control).kind) {
    case TotalsKind::Text: {
        const QString text = totals_.text(control);
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            if (box->text() != text) box->setText(text);  // the caret of the box being typed in stays
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(text);
        }
        break;
    }
    // Setting a tick, index or date to the value it already has does nothing in Qt, so these cases
    // need no comparison first.
    case TotalsKind::Tick:
        if (auto* tick = qobject_cast<QCheckBox*>(w)) tick->setChecked(totals_.isOn(control));
        break;
    case TotalsKind::ListIndex:
        if (auto* list = qobject_cast<QComboBox*>(w)) list->setCurrentIndex(totals_.payKind());
        break;
    case TotalsKind::Date:
        if (auto* date = qobject_cast<QDateTimeEdit*>(w)) date->setDate(totals_.checkDue());
        break;
    case TotalsKind::Caption:
        if (auto* button = qobject_cast<OwnerButton*>(w)) button->setCaption(totals_.text(control));
        break;
    case TotalsKind::Visible:
        w->setVisible(totals_.isOn(control));
        if (control == C::TotalBuyinglblVisible && buyingCaption_) buyingCaption_->setVisible(totals_.isOn(control));
        break;
    case TotalsKind::Enabled: w->setEnabled(totals_.isOn(control)); break;
    }
}

}  // namespace tirvex

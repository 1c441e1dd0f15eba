/*
 * Runs the end of a scan: the box's text is offered to the callback, a code it does not take beeps
 * and is named in the status label, and the box is emptied and focused again either way. The
 * object is a child of the box, while the label must outlive its use here.
 */
#include "controls/ScanMiss.h"

#include <QLabel>
#include <QLineEdit>

#include "database/FailureTexts.h"
#include "core/Platform.h"

namespace tirvex {

ScanMiss::ScanMiss(QLineEdit* box, QLabel* status, std::function<bool(const QString&)> take)
    : QObject(box), box_(box), status_(status), take_(std::move(take)) {
    connect(box, &QLineEdit::returnPressed, this, [this] { scannerEnded(); });
    // The next scan's first character takes the old message away.
    connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes only from the user's edits, so the clear() in scannerEnded() leaves the
        // new message standing.
        if (!text.isEmpty()) status_->clear();
    });
}

QString ScanMiss::notFoundText(const QString& code) {
    // The code as scanned, set apart so that its letters and dashes keep their order.
    return QStringLiteral("الباركود %1 غير موجود، أعد المسح أو اختر الصنف من القائمة").arg(isolated(code));
}

QLabel* ScanMiss::makeStatusLine(QWidget* parent, const char* name) {
    auto* line = new QLabel(parent);
    line->setObjectName(QLatin1String(name));
    line->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    return line;
}

ScanMiss::Outcome ScanMiss::scannerEnded() {
    const QString code = box_->text();
    if (code.isEmpty()) return Outcome::Empty;
    // Without a callback each non-empty code is a miss; calling an empty std::function would
    // throw.
    const bool taken = take_ && take_(code);
    if (!taken) {
        Platform::instance().beep();
        status_->setText(notFoundText(code));
    }
    box_->clear();
    box_->setFocus();
    return taken ? Outcome::Taken : Outcome::Missed;
}

}  // namespace tirvex

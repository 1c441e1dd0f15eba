#pragma once

#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace tirvex {

// What a scanner box does at the key that ends a scanned code (Enter). A box given a `take` reads
// the whole code only then, so a code that begins another product's code never picks the shorter
// one midway; a box without one has picked (and emptied itself) the moment its text was a whole
// barcode, so text still in it is no product's barcode. A code that matches nothing beeps, is named
// in the form's status line and is emptied, so the next scan stands alone instead of being appended.
class ScanMiss : public QObject {
public:
    enum class Outcome { Empty, Taken, Missed };

    // `take` picks the product of a whole code and says whether there was one.
    ScanMiss(QLineEdit* box, QLabel* status, std::function<bool(const QString& code)> take = {});

    // What the status line says of a code that matched nothing.
    static QString notFoundText(const QString& code);

    // The form's status line for scanner messages: one line, red, empty until a scan misses.
    static QLabel* makeStatusLine(QWidget* parent, const char* name);

    // The scanner ended its code: the box's text is taken or signalled, and the box emptied.
    Outcome scannerEnded();

private:
    QLineEdit* box_;
    QLabel* status_;
    std::function<bool(const QString&)> take_;
};

}  // namespace tirvex

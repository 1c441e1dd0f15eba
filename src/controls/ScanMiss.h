#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QWidget;

namespace tirvex {

// A scanner box picks its product the moment its text is a whole barcode, and empties itself.
// Text still in it when the scanner ends its code (Enter) is therefore no product's barcode:
// that code beeps, is named in the form's status line and is emptied, so the next scan stands
// alone instead of being appended to it.
class ScanMiss : public QObject {
public:
    ScanMiss(QLineEdit* box, QLabel* status);

    // What the status line says of a code that matched nothing.
    static QString notFoundText(const QString& code);

    // The form's status line for scanner messages: one line, red, empty until a scan misses.
    static QLabel* makeStatusLine(QWidget* parent, const char* name);

private:
    void scannerEnded();

    QLineEdit* box_;
    QLabel* status_;
};

}  // namespace tirvex

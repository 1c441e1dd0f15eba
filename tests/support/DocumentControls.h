#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "FormControls.h"

namespace tirvex::test {

// What the drivers of the document forms share: the boxes, lists and scanner box of the line
// entry, the arrows that move a line, and the grid of lines, clicked on its product column.
template <class Form, int ProductColumn>
class DocumentControls : public FormControls<Form> {
public:

    // How a box takes the keys typed into it; a driver whose tests type Arabic digits sends them
    // as the keyboard does (typeKeys).
    void (*typeInto)(QWidget*, const QString&) = [](QWidget* box, const QString& text) { QTest::keyClicks(box, text); };

    // The entries of a list as the user finds them on reaching it (a list is filled then).
    QStringList items(const char* name) const {
        auto* c = this->template w<QComboBox>(name);
        c->setFocus();
        QStringList all;
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
        return all;
    }
    // Replaces a box's text as a user does: select it all and type over it.
    void type(const char* name, const QString& text) {
        auto* b = this->template w<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            typeInto(b, text);
    }
    // Types into an editable list's box, key by key.
    void typeInList(const char* name, const QString& text) {
        auto* c = this->template w<QComboBox>(name);
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
    // The scanner types its code into the scanner box, character by character, and ends it with Enter.
    void scan(const QString& code) {
        scanKeys(code);
        QTest::keyClick(this->template w<QLineEdit>("BarCodetxt"), Qt::Key_Return);
    }
    // The characters of a scan, its end key not yet come.
    void scanKeys(const QString& code) {
        auto* b = this->template w<QLineEdit>("BarCodetxt");
        b->setFocus();
        QTest::keyClicks(b, code);
    }
    void arrow(bool up) {
        QTest::mouseClick(this->template w<QToolButton>(up ? "UpDown2Up" : "UpDown2Down"), Qt::LeftButton);
    }
    // A scanned line as the user enters it: quantity and price typed, added (the forms that pick
    // a product by name have their own).
    void addLine(const QString& barcode, const QString& quantity, const QString& price = QString()) {
        scan(barcode);
        type("Amounttxt", quantity);
        if (!price.isNull()) type("Pricetxt", price);
        this->press("AddBut");
    }

    QTableView* grid() const { return this->template w<QTableView>("FG"); }
    int lineCount() const { return grid()->isEnabled() ? grid()->model()->rowCount() : 0; }
    QString cell(int row, int column) const { return gridText(grid(), row, column); }
    QColor colour(int row) const { return gridColour(grid(), row, 0); }
    void clickRow(int row) { clickGridCell(grid(), row, ProductColumn); }
};

}  // namespace tirvex::test

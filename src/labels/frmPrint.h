#pragma once

#include <QWidget>

#include "core/Forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace tirvex {

// The printer the label sheets go to: the default one until "Printer setup" chooses another.
QPrinter& LabelPrinter();

// The sheet print window: page and label margins, units, the printer, and the print.
class frmPrint : public QWidget, public FormBase {
    Q_OBJECT
public:
    frmPrint();
    void Form_Load() override;
    void Form_Unload() override;

    // Prints the designer's labels; closes the window on success. False after a failure, shown.
    bool OKButton_Click();
    // Whether the last print failed at the printer itself, so a run of prints by code stops there.
    bool printerFailed() const { return printerFailed_; }
    void CancelButton_Click();
    void Command1_Click();
    void Option4_Click();
    void Option5_Click();

    double unitFactor() const { return unitFactor_; }

    QLabel *Label5, *Label18;
    QLineEdit* Text3;
    QRadioButton *Option4, *Option5;
    QGroupBox *Frame2, *Frame1;
    QLabel *Label10, *Label11, *Label12, *Label13, *Label1, *Label2, *Label6, *Label7;
    QLineEdit *Text6, *Text7, *Text8, *Text9;  // page margins: left, right, top, bottom
    QLineEdit *Text1, *Text2, *Text4, *Text5;  // label margins: left, right, top, bottom
    QPushButton *OKButton, *CancelButton, *Command1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readMargins();
    void showPrinterName();
    double unitFactor_ = 1440;
    bool printerFailed_ = false;
};

}  // namespace tirvex

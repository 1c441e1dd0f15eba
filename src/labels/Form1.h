#pragma once

#include <QWidget>

#include "core/Forms.h"
#include "labels/BarcodeLabel.h"
#include "labels/LabelSource.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace tirvex {

class LabelPreview;

// The barcode label designer: one label, its size and font, its texts from the fixed text, a
// sequence or a label file, and its prints (standard, one label a copy; custom, label sheets).
class Form1 : public QWidget, public FormBase {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;
    void Form_Load() override;
    void Form_Unload() override;

    // The product the designer was opened for: the standard print prints its name and price.
    void openFor(const QString& barcode, const QString& name, const QString& price);

    // Public operations other windows drive.
    void Combo2_Click();
    void mnuPrint_Click();

    void ownerButton1_Click();   // standard print
    void ownerButton24_Click();  // custom print
    void mnuSave_Click();
    void mnuCopy_Click();
    void mnuExit_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Check3_Click();

    // What the label text sources read.
    LabelSourceBoxes sourceBoxes() const;
    double unitFactor() const { return UseInches != 0 ? 1440.0 : 567.0; }

    BarcodeLabel BarcodeX1;
    double BarcodeWidthTwips = 2880;
    double BarcodeHeightTwips = 1440;
    int UseInches = 0;

    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction *mnuPrint, *mnuSave, *mnuCopy, *mnusep1, *mnuExit;
    QToolBar* Toolbar1;
    QLabel *Label9, *Label4, *Label5, *Label3, *Label8, *Label12, *Label11, *Label10;
    QLineEdit *Text1, *Text5, *Text6, *Text9, *Text10, *PQBtxt;
    QCheckBox* Check1;
    QRadioButton *Option4, *Option5;
    QComboBox *Combo2, *Combo3;
    QWidget* Picture1;
    LabelPreview* BarcodeX1View;
    QGroupBox *Frame3, *Frame2;
    QToolButton *ownerButton1, *ownerButton24;

    // Never shown: their values come from the settings or the defaults.
    QWidget* hiddenControls;
    QLabel *Label2, *Label6, *Label7;
    QComboBox *Combo1, *Combo4, *Combo5;
    QCheckBox *Check2, *Check3;
    QRadioButton *Option1, *Option2, *Option3;
    QLineEdit *Text2, *Text3, *Text7, *Text8, *Text4;
    QLabel* Picture4;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeBarcodeX1();
    void showSizes(bool fixed);
    void Text5_Validate();
    void Text6_Validate();
    void refresh();
    void enableSources();
    // The picture of the label at the size it is saved; refused labels show their message.
    bool savePicture(const QString& path, bool bitmap);

    QButtonGroup* units_;
    QButtonGroup* sources_;
    QString openedName_;
    QString openedPrice_;
    bool loading_ = false;
};

// The size of a label picture in pixels at `dpi`.
QSize LabelPixels(double widthTwips, double heightTwips, int dpi);
// A label text as it may stand in a file name: "/", "\", NUL and control characters become "_".
QString SafeFileText(const QString& text);
// Dots per inch of the bitmaps the designer saves and copies.
inline constexpr int kPictureDpi = 300;

}  // namespace tirvex

#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <vector>

#include "catalogue/ProductStore.h"
#include "core/Forms.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;
class QTableWidget;

namespace tirvex {

class EntryList;
class ExchangePanel;
class OwnerButton;
class ProductGridModel;
namespace reports {
class ListExportPanel;
}

// The product master: enter, list, load, change and delete products.
class ProductsFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ProductsFrm();
    void Form_Load() override;

    // Windows of later modules that this form opens. Their modules set them; while one is
    // unset, its button says the window is not available yet.
    struct Links {
        std::function<void()> groupWindow;  // the product groups window, modal
        std::function<void()> serialList;   // in-stock serials of CurrentProductId, modal
        std::function<void()> stocktaking;  // the stocktaking form, modeless
        std::function<void(const QString& barcode, const QString& name, const QString& price)> labelDesigner;  // modal
    };
    static Links& links();

    void PrepareForm();
    void FGOrder();
    void PrepareFormAfterSave();
    void EasySearch();

    void SaveBut_Click();
    void DelButton_Click();
    void NewBut_Click();
    void DeleteBut_Click();
    void ownerButton9_Click();  // the list search
    void ownerButton6_Click();  // composed barcode
    void ownerButton11_Click(); // quick-search panel
    void ownerButton7_Click();  // group window
    void ownerButton2_Click();  // label designer
    void ownerButton10_Click(); // stocktaking
    void AllBut_Click();        // serial list
    void NextB_Click();
    void PrevB_Click();
    void FG_Click(const QModelIndex& index);
    void Grouptxt_Click(int entry);
    void EBarCodetxt_Change(const QString& text);
    // The product of a whole scanned code loaded; false when no product has it.
    bool takeScannedCode(const QString& code);

    // Printing and list exports.
    void ownerButton1_Click();  // print the list
    void ownerButton8_Click();  // spreadsheet copy of the list
    void ExprtDataBut_Click();  // barcode print file
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    // The catalogue web exchange.
    void xmlbut_Click();        // export the listed products
    void ownerButton34_Click(); // download
    void Pesquisar_Ficheiro();

    // The price tools.
    void ownerButton14_Click(); // show or hide the raise frame
    void ownerButton16_Click(); // raise the listed selling prices
    void ownerButton15_Click(); // show or hide the average frame
    void ownerButton17_Click(); // average the listed buying prices
    void FG_KeyPress(QChar key);
    void GetKeysEdit(QTableView* grid, QChar key);

    // The form's state, for the windows that work on its list.
    bool isEditing() const { return editing_; }
    int selectedRow() const { return selectedRow_; }
    qint64 loadedProductId() const { return loadedId_; }
    const std::vector<qint64>& rowIds() const { return rowIds_; }
    bool isListLoaded() const;

    // Entry area.
    QLineEdit* Producttxt;
    QCheckBox* schk;
    QLineEdit* Availabletxt;
    EntryList* Grouptxt;
    OwnerButton* ownerButton7;
    QDateEdit* ExpDate;
    QLineEdit* BuyingValuetxt;
    QLineEdit* SalingValuetxt;
    EntryList* Manuftxt;
    QLineEdit* OrderLimittxt;
    QLineEdit* BarCodetxt;
    OwnerButton* ownerButton6;
    OwnerButton* ownerButton2;
    QLineEdit* Exacttxt;
    QCheckBox* addvaluetax;
    OwnerButton* PrevB;
    OwnerButton* NextB;

    // Command column.
    OwnerButton* NewBut;
    OwnerButton* SaveBut;
    OwnerButton* DelButton;
    OwnerButton* DeleteBut;
    OwnerButton* ownerButton11;

    // Quick search.
    QGroupBox* Frame6;
    QLineEdit* EBarCodetxt;
    QLabel* scanStatus;  // names a scanned code that matched nothing
    EntryList* EProducttxt;

    // Search frame and list.
    QGroupBox* Frame2;
    QLineEdit* SearchValuetxt;
    QComboBox* SearchFieldtxt;
    EntryList* SearchManuftxt;
    EntryList* SearchGrouptxt;
    QCheckBox* LessThanChk;
    QLineEdit* NoLessThantxt;
    QComboBox* Sorttxt;
    OwnerButton* ownerButton9;
    QTableView* FG;
    QLabel* TQlbl;
    QLabel* TBlbl;
    QLabel* TSlbl;

    // Bottom area.
    OwnerButton* AllBut;
    OwnerButton* ownerButton1;   // list print
    OwnerButton* ExprtDataBut;   // barcode print file
    OwnerButton* ownerButton10;  // stocktaking
    OwnerButton* ownerButton8;   // spreadsheet copy
    OwnerButton* ownerButton14;  // raise selling prices
    OwnerButton* ownerButton15;  // average buying prices
    OwnerButton* xmlbut;
    OwnerButton* ownerButton34;

    // The list's XML and HTML export panel. Its opener stays hidden and nothing shows it.
    OwnerButton* ownerButton3;
    QGroupBox* ExportFrm;
    OwnerButton* ownerButton4;  // XML
    OwnerButton* ownerButton5;  // HTML

    // Frames of the price tools and the web exchange.
    QGroupBox* Frame1;
    QLineEdit* Tributetxt;
    QCheckBox* TributeChk;
    OwnerButton* ownerButton16;
    QGroupBox* Frame3;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    QLabel* Label30;
    OwnerButton* ownerButton17;
    QGroupBox* Frame7;
    QTableView* Grid_Pesquisa;
    OwnerButton* ownerButton18;  // save the downloaded records
    OwnerButton* ownerButton19;  // cancel the download

    ProductGridModel* gridModel() const { return gridModel_; }

private:
    void buildEntryArea();
    void buildCommandColumn();
    void buildQuickSearch();
    void buildSearchFrame();
    void buildBottomArea();
    void setTabOrders();
    void buildExchangeFrame();
    void buildListOutputs();
    void buildPriceFrames();
    // The ids of the listed products, grid row 1 first.
    std::vector<qint64> listedIds() const;

    void fillGroupList(EntryList* list, const std::vector<ListEntry>& groups);
    void clearEntryBoxes();
    // The steps every product load shares; `pickId` sets the selected row and names the product.
    void loadProduct(const std::function<qint64()>& pickId);
    void listLoad(int gridRow, int column);
    void navigate(int step);
    ProductInput collectInput() const;
    static void notAvailableYet();

    // The connection is looked up afresh: a backup reopens it.
    static ProductStore store();
    ProductGridModel* gridModel_;
    ExchangePanel* exchange_ = nullptr;
    std::vector<qint64> rowIds_{0};
    int selectedRow_ = 0;
    bool editing_ = false;
    qint64 loadedId_ = 0;
    bool resetting_ = false;
    // The loaded product has no production date and the user has not picked one: the date box
    // shows today, and a save keeps the product without a date.
    bool noExpDate_ = false;
    bool showingDate_ = false;
    // What the calendar of ExpDate found when it dropped down, put back when it is left unpicked.
    QDate dateAtCalendarOpen_;
    bool undatedAtCalendarOpen_ = false;
    int navPosition_ = 0;
    reports::ListExportPanel* exportPanel_ = nullptr;
};

}  // namespace tirvex

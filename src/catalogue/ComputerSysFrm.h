#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "catalogue/OfferStore.h"
#include "core/Forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QScrollBar;

namespace tirvex {

class EntryModel;
class OwnerButton;

// A product chosen in a row that another window deleted meanwhile.
inline const QString kProductGoneText =
    QStringLiteral("الصنف المختار لم يعد مسجلاً في الأصناف، ربما حذفه مستخدم آخر. اختر صنفاً آخر");

// Offers and systems: named bundles of one product per group row, each with a quantity and a
// discount, priced afresh from the catalogue whenever they are shown.
class ComputerSysFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ComputerSysFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void Protxt_Click(int index);  // 0: the bundle list; 1 to 56: a group row
    void Grouplbl_Click(int index);
    void Rlbl_Click(int index);
    void SaveBut_Click();
    void DeleteBut_Click();
    void ownerButton1_Click();
    void ownerButton2_Click();

    int editMode() const { return EditMode; }
    const OfferRow& row(int k) const { return values_[size_t(k)]; }
    bool isChosen(int k) const;

    // Index 0 is the title and the bundle list; 1 to 56 the group rows.
    std::array<QLabel*, kOfferRows + 1> Grouplbl{};
    std::array<QComboBox*, kOfferRows + 1> Protxt{};
    std::array<QLabel*, kOfferRows + 1> Availablelbl{};
    std::array<QLabel*, kOfferRows + 1> Rlbl{};
    QLabel* Label39;
    QLineEdit* Computersystxt;
    QScrollArea* Picture1;
    QScrollBar* VScroll1;
    QWidget* Picture2;
    QLabel* Label43;
    QLabel* Pricelbl;
    QLabel* Label4;
    QLabel* TotalBuyinglbl;
    OwnerButton* SaveBut;
    OwnerButton* DeleteBut;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRow(int k);
    void fillBundleList();
    void fillRows();
    // Empties row k without touching the totals.
    void clearRow(int k);
    void showRow(int k, const OfferProduct& product);
    void takeOut(int k);
    void addIn(int k);
    void setRowDiscountLabel(int k);

    std::array<EntryModel*, kOfferRows + 1> models_{};
    EntryModel* everyProduct_ = nullptr;  // shared by the free rows
    std::array<OfferRow, kOfferRows + 1> values_{};
    std::array<QString, kOfferRows + 1> groupNames_{};
    int EditMode = 0;  // -1 a save rewrites the loaded bundle, 0 a save adds one
    qint64 loadedBundle_ = 0;
    // Stored components no row could show: a rewrite of the bundle keeps them.
    std::vector<OfferComponent> unshown_;
};

}  // namespace tirvex

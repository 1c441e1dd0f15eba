#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QLabel;

namespace tirvex {

class Database;
class LineGrid;
class OwnerButton;

// A product whose whole stock (hall plus every store) has reached its reorder limit.
struct ReorderRow {
    QString product, total, buying, selling, group, barcode;
};
// Every product whose OrderLimit is at least its whole stock, lowest stock first; an empty hall
// stock counts as 0, an empty limit lists nothing. One grouped query.
std::vector<ReorderRow> ReorderList(Database& db);

// A product's book stock, counted stock and shortage (book − counted, empty when either is).
struct StocktakingRow {
    QString product, book, counted, shortage;
};
std::vector<StocktakingRow> StocktakingList(Database& db);

// "أصناف تجاوزت حد الطلب", modal.
class OrderLimitFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    OrderLimitFrm();
    void Form_Load() override;
    void FGOrder();
    void FillFG();
    void ownerButton7_Click();

    LineGrid* FG;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton2;
    QLabel* TQlbl;
};

// "الجرد الفعلي للمخزن": the hall's book stock against the counted stock.
class ExactFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ExactFrm();
    void Form_Load() override;
    void FGOrder();
    void ownerButton1_Click();
    void ownerButton7_Click();
    void ownerButton8_Click();

    LineGrid* FG;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton8;
    OwnerButton* ownerButton2;
};

// Opens the stocktaking window behind the right CheckExact (refused: the message, nothing shown).
void OpenStocktaking();

}  // namespace tirvex

#pragma once

#include <QWidget>
#include <optional>

#include "core/Forms.h"
#include "documents/SerialTrakStore.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tirvex {

class OwnerButton;

// Serial tracking: one serial number traced to its product, the purchase that brought it in, the sale
// that sold it and a repair card that names it; each of the three opens in its own form for editing.
class SerialTrakingfrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    SerialTrakingfrm();
    void Form_Load() override;

    void SaveBut_Click();       // the search
    void ownerButton1_Click();  // the purchase
    void ownerButton2_Click();  // the sales invoice
    void ownerButton3_Click();  // the repair card
    void ownerButton5_Click();  // new
    void ownerButton4_Click();  // exit

    qint64 FoundCompinId = 0;
    qint64 FoundSellId = 0;
    qint64 FoundMaintId = 0;
    QString tracedSerial_;  // the serial typed for the units listed

    QGroupBox* Frame1;
    QLineEdit* BySerialtxt;
    OwnerButton* SaveBut;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton4;
    QLabel* Prolbl;
    // The units that answer to the serial traced, shown while more than one does: the unit of the
    // serial itself and those the upgrade told apart from it ("Z1 (2)", ...); the one picked is traced.
    QComboBox* Unitscmb;
    QGroupBox* Frame2;
    QLabel* InvPlbl;
    QLabel* mwlbl;
    QLabel* pdatelbl;
    OwnerButton* ownerButton1;
    QGroupBox* Frame3;
    QLabel* InvSlbl;
    QLabel* Clbl;
    QLabel* sdatelbl;
    OwnerButton* ownerButton2;
    QGroupBox* Frame4;
    QLabel* cnolbl;
    QLabel* cclbl;
    QLabel* cdatelbl;
    OwnerButton* ownerButton3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPurchase(const std::optional<TracedDocument>& doc);
    void showSale(const std::optional<TracedDocument>& doc);
    void showRepairCard(const std::optional<TracedDocument>& doc);
    void showUnits(const QStringList& units);
    void traceUnit(const QString& unit);
    // Greys each document button whose form is not wired into the program.
    void updateOpeners();
};

// Opens the tracking from another form (the sales form's keys) behind the right its menu entry asks;
// a refusal is shown and nothing opens.
bool OpenSerialTracking();

}  // namespace tirvex

#pragma once

#include <QMap>
#include <optional>

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;

namespace tirvex {

class OwnerButton;

// Sends one typed message to chosen customers through the desktop WhatsApp application.
class whatsappFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    whatsappFrm();
    void Form_Load() override;

    void Load_Mobile();
    // The selected row's name, mobile and status, trimmed, each under itself as key.
    std::optional<QMap<QString, QString>> GetSelectedContactInfo() const;

    void ownerButton4_Click();  // every active customer
    void ownerButton5_Click();  // one customer
    void CustNametxt_Change(const QString& text);
    void ownerButton7_Click();  // by sales activity
    void ownerButton8_Click();  // by sales dates
    void ChooseAll_Click();
    void LVAB_Click();
    void ownerButton3_Click();  // new
    void ownerButton6_Click();  // filter panels
    void ownerButton1_Click();  // message
    void RecBut_Click();        // recipients
    void cmdSend_Click();
    void Label8_Click();
    void cmdCancel_Click();

    int chosenCount() const { return chosenCount_; }
    int chosenEntry() const { return chosen_; }

    QLabel* Label7;
    QComboBox* CustNametxt;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton6;
    OwnerButton* cmdSend;
    OwnerButton* cmdCancel;
    QGroupBox* Frame3;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QComboBox* Yeartxt;
    OwnerButton* ownerButton7;
    QGroupBox* Frame4;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    OwnerButton* ownerButton8;
    QGroupBox* Frame5;
    QTreeWidget* LVAB;
    OwnerButton* ownerButton3;
    OwnerButton* ChooseAll;
    OwnerButton* ownerButton1;
    QGroupBox* Frame2;
    QPlainTextEdit* txtMessage;
    QLabel* Label3;
    QLabel* Label4;
    OwnerButton* RecBut;
    QLabel* CustCountlbl;
    QLabel* SentCountlbl;
    QLabel* Label8;

private:
    void addRow(const QString& name, const QString& mobile);
    void recount();
    void txtMessage_Change();
    void keepWithinLimit(int position, int added);

    int chosenCount_ = 0;
    int chosen_ = 0;
    bool trimming_ = false;
};

}  // namespace tirvex

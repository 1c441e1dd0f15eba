#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tirvex {

class Database;
class LineGrid;
class OwnerButton;

// One transfer as the transfer lists show it.
struct TransferListRow {
    qint64 id = 0;
    QString employee, number, from, to, date;
};

// The reads of the transfer lists, names taken in one joined query.
class TransferListStore {
public:
    explicit TransferListStore(Database& db) : db_(db) {}
    // The transfers whose number is exactly `number`.
    std::vector<TransferListRow> byNumber(const QString& number);
    // The transfers of a period, days included; with a store (not 0) only those leaving it.
    std::vector<TransferListRow> byPeriod(const QDate& from, const QDate& to, qint64 sourceStore);

private:
    std::vector<TransferListRow> read(const QString& where, const std::vector<QVariant>& values);
    Database& db_;
};

// The search part both transfer lists share: the options, number, store, period, buttons and
// the result grid with its id list.
class TransferListControls : public QObject {
    Q_OBJECT
public:
    explicit TransferListControls(QWidget* window);

    void Form_Load();
    void FGOrder();
    void ownerButton1_Click();
    void Option1_Click();
    void Option2_Click();
    void BranchNotxt_Change();
    void CustNametxt_Click();

    std::vector<qint64> ids;  // the transfer of each result row (index 0 the heading row)

    QRadioButton* Option1;
    QLineEdit* InvNotxt;
    QRadioButton* Option2;
    QLineEdit* BranchNotxt;
    QComboBox* CustNametxt;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;
    QFrame* Frame2;
    LineGrid* FG;
    QWidget* buttons;  // where a window adds buttons of its own
};

// The printed list's period line, from the two date pickers, two blanks between its parts.
QString TransferListPeriodLine(const QDate& from, const QDate& to);

// "استعلام عن التحويلات المخزنية": the transfers found, printed as a list.
class QOutStoreFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    QOutStoreFrm();
    void Form_Load() override;
    void ownerButton7_Click();
    TransferListControls& controls() { return *controls_; }
    OwnerButton* ownerButton7;

private:
    TransferListControls* controls_;
};

// The finder of the transfer form: a row clicked opens that transfer there for editing.
class OutStoreSearchFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    OutStoreSearchFrm();
    void Form_Load() override;
    void FG_Click(int row);
    TransferListControls& controls() { return *controls_; }

private:
    TransferListControls* controls_;
};

// The transfer list window behind its menu entry and the finder behind the transfer form's "بحث".
void registerTransferListForms();

}  // namespace tirvex

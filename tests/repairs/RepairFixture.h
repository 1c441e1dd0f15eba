#pragma once

// Shared by the repair card tests: shop rows written straight into the tables, and a driver that
// works the repair card form by its controls' names.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "FormControls.h"
#include "FreshShop.h"
#include "ModalCloser.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "documents/SaleQrRead.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "money/VoucherFrm.h"
#include "repairs/MaintFrm.h"

namespace tirvex::test {

inline qint64 addCustomer(const QString& name, const QString& mobile = QString(), bool active = true,
                          const QString& address = QString()) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, Mobile, Address, Active, MD, RSD) VALUES (?, ?, ?, ?, 1, 0)"),
              {name, mobile, address, active ? 1 : 0});
    return db().lastInsertId();
}
inline qint64 addDevice(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Devices (Name) VALUES (?)"), {name});
    return db().lastInsertId();
}
inline qint64 addModel(const QString& name, qint64 device) {
    db().exec(QStringLiteral("INSERT INTO Models (Name, Devid) VALUES (?, ?)"), {name, device});
    return db().lastInsertId();
}

// A stored card with the columns a test names; the rest as a fresh card leaves them.
struct StoredCard {
    QString number = QStringLiteral("0000001");
    qint64 customer = 0;
    qint64 device = 0;
    qint64 model = 0;
    int devStatus = 1;
    int cardStatus = 0;
    double amount = 0, pay = 0, rem = 0;
    int payed = 0;
    int payKind = 0;
    QString checkNo, bank, checkDue = QStringLiteral("2024-12-01");
    int workOrNo = 1;
    QString des = QStringLiteral("Laptop"), problem = QStringLiteral("No power"), serial;
    QString receiveDate = QStringLiteral("2024-11-06");
};
inline qint64 addCard(const StoredCard& c) {
    db().exec(QStringLiteral(
                  "INSERT INTO Maint (InvNo, CustomerId, Device, DevModel, DevStatus, CardStatus, ReceiveDate, "
                  "ReceiveDateno, DelevaryDate, DelevaryDateno, MTime, Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, "
                  "Des, SerialNo, Problem, Amount, Pay, Rem, WorkORNo, DelChk, EmployeeId) VALUES "
                  "(?, ?, ?, ?, ?, ?, ?, CAST(replace(?, '-', '') AS INTEGER), ?, CAST(replace(?, '-', '') AS INTEGER), "
                  "'10:00:00', ?, ?, ?, ?, ?, CAST(replace(?, '-', '') AS INTEGER), ?, ?, ?, ?, ?, ?, ?, 0, 1)"),
              {c.number, c.customer, c.device, c.model, c.devStatus, c.cardStatus, c.receiveDate, c.receiveDate,
               c.receiveDate, c.receiveDate, c.payed, c.payKind, c.checkNo, c.bank, c.checkDue, c.checkDue, c.des,
               c.serial, c.problem, c.amount, c.pay, c.rem, c.workOrNo});
    return db().lastInsertId();
}

// The Code 39 text both outside readers find in the picture; both texts when they disagree.
inline QString decodeBarcodes(const QImage& image) {
    const QString zxing = zxingRead(image, ZXing::BarcodeFormat::Code39);
    QStringList zbar;
    for (const BarcodeRead& r : zbarRead(image))
        if (r.symbology == QLatin1String("CODE-39")) zbar << r.text;
    if (zbar == QStringList{zxing}) return zxing;
    return QStringLiteral("zxing '%1', zbar '%2'").arg(zxing, zbar.join(u','));
}

inline qint64 sqlNumber(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}

// What the receipt voucher showed when a save opened it.
struct VoucherSeen {
    int kind = -1;
    QString name, amount, detail;
};

// Works the repair card form by its controls' names.
class MaintDriver : public FormControls<MaintFrm> {
public:
    // The receipt vouchers the saves opened, each closed at once, with what they showed.
    ModalCloser<VoucherFrm> receipts;
    QList<VoucherSeen> vouchers;

    MaintDriver() {
        receipts.inspect = [this](VoucherFrm& v) {
            VoucherSeen seen;
            seen.kind = v.Custkindtxt->currentIndex();
            seen.name = v.CustNametxt->currentText();
            seen.amount = v.Amounttxt->text();
            seen.detail = v.Detailtxt->toPlainText();
            vouchers << seen;
        };
    }

    void openNew() {
        session().MaintEditMode = 0;
        showAsWindow();
    }
    void openCard(qint64 id) {
        session().MaintOpenId = id;
        session().MaintEditMode = -1;
        if (form)
            form->Form_Load();
        else
            showAsWindow();
    }

    void type(const char* name, const QString& text) {
        auto* b = w<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            QTest::keyClicks(b, text);
    }
    void typeArea(const char* name, const QString& text) {
        auto* t = w<QPlainTextEdit>(name);
        t->setFocus();
        t->selectAll();
        if (text.isEmpty())
            QTest::keyClick(t, Qt::Key_Backspace);
        else
            QTest::keyClicks(t, text);
    }
    void typeInList(const char* name, const QString& text) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        c->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        else
            QTest::keyClicks(c->lineEdit(), text);
    }
    // Chooses an entry in the list's popup with the mouse, as a user jumps to it.
    void choose(const char* name, int entry) {
        auto* c = w<QComboBox>(name);
        c->showPopup();
        QAbstractItemView* view = c->view();
        QTRY_VERIFY(view->isVisible());
        const QRect at = view->visualRect(view->model()->index(entry, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
        QTRY_VERIFY(!view->isVisible());
    }
    void tickBox(const char* name) {
        auto* c = w<QCheckBox>(name);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
    }
    QStringList items(const char* name) const {
        auto* c = w<QComboBox>(name);
        QStringList all;
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
        return all;
    }
    // A card the save accepts: the customer, the first device type and model, state good.
    void fillCard(const QString& customer, const QString& cost, const QString& paid = QString()) {
        typeInList("Nametxt", customer);
        pick("Devtxt", 1);
        pick("Modeltxt", 1);
        pick("Statustxt", 1);
        type("Destxt", QStringLiteral("Laptop"));
        typeArea("Problemtxt", QStringLiteral("No power"));
        type("Amounttxt", cost);
        if (!paid.isNull()) type("Paytxt", paid);
    }
};

// The desk most card tests start from: the shop of each test (FreshShop), a laptop device of model
// Dell, and the card form open on a new card.
struct RepairDesk : FreshShop {
    std::unique_ptr<MaintDriver> ui;
    qint64 laptop = 0, dell = 0;

    // Once the test's own rows are in: the device, its model and the form.
    void openDesk() {
        laptop = addDevice(QStringLiteral("Laptop"));
        dell = addModel(QStringLiteral("Dell"), laptop);
        ui = std::make_unique<MaintDriver>();
    }
    void closeDesk() {
        ui->close();
        ui.reset();
        platform.reset();
        folder.reset();
    }
};

}  // namespace tirvex::test

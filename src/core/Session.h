#pragma once

#include <QString>
#include <memory>

#include "core/Currency.h"
#include "database/Database.h"

namespace tirvex {

// The values forms hand each other, process-wide, under the names the forms use.
struct Session {
    // The one connection of the run.
    std::unique_ptr<Database> DbConnection;

    qint64 CurrentStaffId = 0;  // 0 while nobody is logged in
    qint64 SelectedPartyId = 0;
    QString PickerCaller;

    qint64 CurrentSellId = 0;
    qint64 CurrentCompinId = 0;
    int DocEditMode = 0;  // -1 edit a loaded document, 0 new
    int ReSalesEditMode = 0;
    qint64 PrintSellId = 0;

    qint64 MaintOpenId = 0;
    int MaintEditMode = 0;
    qint64 CurrentMaintId = 0;
    bool SaleFromMaint = false;

    int VoucherEditMode = 0;
    QString OldChequeNo;

    bool BarcodeReaderMode = false;
    bool SerialPickOff = false;
    QString SerialProductIds;
    int SerialRow = 0;
    qint64 CurrentProductId = 0;
    bool AutoLabelPrint = false;
    qint64 PermissionStaffId = 0;
    bool SetupForBackup = false;
    QString WebExchangeKey;
    bool PricesIncludeTax = false;

    // The quantity and discount boxes: the caller sets the start value, the box leaves the answer.
    double SmallFrmQty = 0;
    Currency SmallFrmPrice;  // the price typed the last time the box was confirmed
    double RebateFrmValue = 0;

    // Bit mask of the popup alert's seven stacking places.
    unsigned AlertSlots = 0;

    // Forgets every hand-off value (a new run, or a test's fresh start); keeps the connection.
    void resetValues();
};

Session& session();

// The open connection; throws DbError when none is open.
Database& db();

}  // namespace tirvex

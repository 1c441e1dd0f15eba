#pragma once

// What the list windows of this module share.

#include <QLoggingCategory>
#include <QString>
#include <exception>

#include "core/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"

class QWidget;

namespace tirvex {

Q_DECLARE_LOGGING_CATEGORY(lcLists)

// The sales form's command that opens an invoice for editing, on the open form or a new one.
inline const QString kSalesFormCommand = QStringLiteral("SellComputerFrm");
// The sales form's finder, opened by the form's search button.
inline const QString kSalesSearchCommand = QStringLiteral("SalesSearchFrm");

// The purchase form's command that opens a stored purchase by id, on the open form or a new one.
inline const QString kPurchaseFormCommand = QStringLiteral("CompinFrm");
// The purchase form's finder, opened by the form's search button.
inline const QString kPurchaseSearchCommand = QStringLiteral("PurchaseSearchFrm");

// The design of the list windows: Tahoma 8.25 on &H00E0E0E0.
void PaintListWindow(QWidget* window);

}  // namespace tirvex

#pragma once

// What the list windows of this module share.

#include <QLoggingCategory>
#include <QString>
#include <exception>

#include "core/Database.h"
#include "core/Guarded.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "documents/DocumentListParts.h"
#include "mainwindow/Commands.h"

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

// A finder under the name its form's search button runs, freshly loaded at every opening.
template <class Finder>
void registerFinder(const QString& name) {
    registerNamedCommand(name, [](const QVariant&) {
        forms().unload<Finder>();
        forms().show<Finder>(ShowMode::Modal);
        forms().unload<Finder>();
    });
}

}  // namespace tirvex

#pragma once

// What the list windows of this module share.

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <functional>

#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "documents/DocumentListParts.h"
#include "mainwindow/Commands.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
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

// A caption of a list window's filter rows: its name, text and place in twips from the right.
using ListCaptionMaker = std::function<QLabel*(const char* name, const QString& text, int right, int top, int width)>;

// The filter row a finder and a return list start with: Option1, the caption Label6 and the
// number box InvNotxt.
void BuildNumberRow(QWidget* window, int width, const ListCaptionMaker& caption, QRadioButton*& option, QLabel*& label,
                    QLineEdit*& number);

// The period row at `top`: "from" and "to", each a caption with its date picker DTFrom, DTTo.
void BuildPeriodRow(QWidget* window, int width, int top, const ListCaptionMaker& caption, const char* fromName,
                    const char* toName, QLabel*& fromLabel, QDateEdit*& from, QLabel*& toLabel, QDateEdit*& to);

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

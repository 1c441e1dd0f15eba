#include "returns/ReturnForms.h"

#include "core/Forms.h"
#include "core/Session.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "returns/ReturnFrm.h"

namespace tirvex {

namespace {

template <class Form>
void openForEditing(qint64 id, int Session::*mode, ShowMode show) {
    Session& s = session();
    s.CurrentCompinId = id;
    if (Form* open = forms().loaded<Form>()) {
        open->openReturn(id);
    } else {
        // The form's first load takes the hand-off and copies it.
        s.*mode = -1;
        forms().form<Form>();
    }
    // No edit mode is left behind for the next form that loads.
    s.*mode = 0;
    forms().show(forms().loaded<Form>(), show);
}

}  // namespace

void OpenSalesReturnForEditing(qint64 id) { openForEditing<ReSalesFrm>(id, &Session::ReSalesEditMode, ShowMode::Window); }

void OpenPurchaseReturnForEditing(qint64 id) {
    openForEditing<RePurchaseFrm>(id, &Session::DocEditMode, ShowMode::Child);
}

void registerReturnForms() {
    registerFormOpener<ReSalesFrm>(QStringLiteral("ReSalesFrm"));
    registerFormOpener<RePurchaseFrm>(QStringLiteral("RePurchaseFrm"));
    // The sales form's return button: a return for the invoice's customer, chosen by id.
    registerNamedCommand(QStringLiteral("ReSalesFrm"), [](const QVariant& customerId) {
        ReSalesFrm& form = forms().form<ReSalesFrm>();
        if (customerId.isValid()) form.startForParty(customerId.toLongLong());
        forms().show(&form, ShowMode::Window);
    });
    registerNamedCommand(QStringLiteral("RePurchaseFrm"), [](const QVariant& id) {
        if (id.isValid() && id.toLongLong() > 0)
            OpenPurchaseReturnForEditing(id.toLongLong());
        else
            forms().show<RePurchaseFrm>(ShowMode::Child);
    });
}

}  // namespace tirvex

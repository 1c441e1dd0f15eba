#include "returns/ReturnForms.h"

#include "core/Forms.h"
#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "returns/ReturnFrm.h"

namespace tirvex {

namespace {

template <class Form>
bool openForEditing(qint64 id, int Session::*mode, ShowMode show) {
    if (!DocumentEdits::mayReplace(forms().loaded<Form>())) return false;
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
    return true;
}

}  // namespace

bool OpenSalesReturnForEditing(qint64 id) {
    return openForEditing<ReSalesFrm>(id, &Session::ReSalesEditMode, ShowMode::Child);
}

bool OpenPurchaseReturnForEditing(qint64 id) {
    return openForEditing<RePurchaseFrm>(id, &Session::DocEditMode, ShowMode::Child);
}

void registerReturnForms() {
    registerFormOpener<ReSalesFrm>(QStringLiteral("ReSalesFrm"));
    registerFormOpener<RePurchaseFrm>(QStringLiteral("RePurchaseFrm"));
    // The sales form's return button: a return for the invoice's customer, chosen by id.
    registerNamedCommand(QStringLiteral("ReSalesFrm"), [](const QVariant& customerId) {
        ReSalesFrm& form = forms().form<ReSalesFrm>();
        if (customerId.isValid()) form.startForParty(customerId.toLongLong());
        forms().show(&form, ShowMode::Child);
    });
    registerNamedCommand(QStringLiteral("RePurchaseFrm"), [](const QVariant& id) {
        if (id.isValid() && id.toLongLong() > 0)
            OpenPurchaseReturnForEditing(id.toLongLong());
        else
            forms().show<RePurchaseFrm>(ShowMode::Child);
    });
}

}  // namespace tirvex

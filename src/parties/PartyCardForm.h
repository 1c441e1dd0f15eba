#pragma once

// What the customer and bank windows share: the card's boxes read into a record and filled from
// one, the captions over the boxes, the search boxes' filter and the balance list's grid. Both windows name their boxes
// alike.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <utility>
#include <vector>

#include "controls/FormParts.h"
#include "core/Amount.h"
#include "core/Twips.h"

namespace tirvex {

// A right-aligned caption, 240 twips high.
inline void PartyLabel(QWidget* parent, int parentWidth, const QString& text, int right, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, parentWidth, right, top, width, 240);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

// A box under its caption, 240 twips above it.
template <class T>
T* CaptionedBox(QWidget* parent, int parentWidth, const char* name, const QString& caption, int right, int labelTop,
                int width) {
    PartyLabel(parent, parentWidth, caption, right, labelTop, width);
    T* box = makeNamed<T>(parent, name);
    place(box, parentWidth, right, labelTop + 240, width, 330);
    return box;
}

// Read-only rows chosen whole, fixed row height, no row numbers and no sorting by the header.
inline void ShapePartyGrid(QTableView* grid, QAbstractItemModel* model) {
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(twips(285));
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The card's texts, notes, active tick and opening amount; the side is the window's own.
template <class Form, class Record>
void ShowPartyCard(Form& f, const Record& r) {
    const std::pair<QLineEdit*, QString> texts[] = {
        {f.Nametxt, r.Name},   {f.ContactPersontxt, r.ContactPerson}, {f.Addresstxt, r.Address},
        {f.Citytxt, r.City},   {f.PostCodetxt, r.PostCode},           {f.Countrytxt, r.Country},
        {f.Phonetxt, r.Phone}, {f.Faxtxt, r.Fax},                     {f.Mobiletxt, r.Mobile},
        {f.Emailtxt, r.Email}, {f.VATtxt, r.VatNo}};
    for (const auto& [box, text] : texts) box->setText(text);
    f.Commenttxt->setPlainText(r.Comment);
    f.ActiveCheck->setChecked(r.Active);
    f.Rasidtxt->setText(FormatAmount(r.RSD));
}

// The card as typed; the opening reads the number its text begins with, credit when Option2 is on.
template <class Record, class Form>
Record CollectPartyCard(const Form& f) {
    Record r;
    r.Name = f.Nametxt->text();
    r.ContactPerson = f.ContactPersontxt->text();
    r.Address = f.Addresstxt->text();
    r.City = f.Citytxt->text();
    r.PostCode = f.PostCodetxt->text();
    r.Country = f.Countrytxt->text();
    r.Phone = f.Phonetxt->text();
    r.Fax = f.Faxtxt->text();
    r.Mobile = f.Mobiletxt->text();
    r.Email = f.Emailtxt->text();
    r.VatNo = f.VATtxt->text();
    r.Comment = f.Commenttxt->toPlainText();
    r.Active = f.ActiveCheck->isChecked();
    r.MD = f.Option2->isChecked() ? 2 : 1;
    r.RSD = ParseAmount(f.Rasidtxt->text(), false);
    return r;
}

// The search boxes as a list's filter: the typed prefix, the chosen field (the first for none),
// active ones only or all.
template <class Filter, class Form>
Filter PartyFilterOf(const Form& f) {
    Filter filter;
    filter.text = f.NameSearchtxt->text();
    filter.field = decltype(filter.field)(qBound(0, f.SearchFieldtxt->currentIndex(), 3));
    filter.activeOnly = f.Activeonlycheck->isChecked();
    return filter;
}

// The ids behind a list's grid rows, counted from 1 as the grid's rows are; row 0 stands for none.
template <class Listed>
void ListedRowIds(std::vector<qint64>& rowIds, const std::vector<Listed>& listed) {
    rowIds.assign(1, 0);
    rowIds.reserve(listed.size() + 1);
    for (const Listed& l : listed) rowIds.push_back(l.id);
}

}  // namespace tirvex

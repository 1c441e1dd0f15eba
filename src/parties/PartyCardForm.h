#pragma once

// What the party masters (customers, banks, suppliers) share: the window's look, the card's boxes
// read into a record and filled from one, the captions over the boxes, the opening balance's frame,
// the command buttons, the search boxes' filter, the balance list's grid and its rows, and the
// choose and exit buttons. The windows name their boxes alike.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "catalogue/BoxRules.h"
#include "controls/FormParts.h"
#include "core/Amount.h"
#include "core/Forms.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "parties/CustomerGridModel.h"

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
                int width, int height = 330) {
    PartyLabel(parent, parentWidth, caption, right, labelTop, width);
    T* box = makeNamed<T>(parent, name);
    place(box, parentWidth, right, labelTop + 240, width, height);
    return box;
}

// A text box of the card under its caption, coloured, its text selected on entry.
inline QLineEdit* CardBox(QWidget* parent, int parentWidth, const char* name, const QString& caption, int right,
                          int labelTop, int width, int height = 330) {
    auto* box = CaptionedBox<QLineEdit>(parent, parentWidth, name, caption, right, labelTop, width, height);
    BoxRules::apply(box, BoxRules::Colour | BoxRules::SelectOnFocus);
    return box;
}

// A text box of the card by its member, name and caption, as the masters list them.
struct CardBoxName {
    QLineEdit** member;
    const char* name;
    QString caption;
};

// The name, title, reading direction and font every party master has.
inline void ShapePartyWindow(QWidget* w, const char* name, const QString& title) {
    w->setObjectName(QLatin1String(name));
    w->setWindowTitle(title);
    w->setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    w->setFont(font);
}

// Where the opening balance's frame and its boxes stand, in twips; the boxes from the frame's edge.
struct OpeningPlaces {
    int right, top, width, height;
    int debitRight, debitTop, creditRight, creditTop, optionHeight;
    int amountRight, amountTop, amountWidth, amountHeight;
};

// The opening balance "رصيد أول المدة": debit or credit, and the amount. Any text may be typed in
// the amount; the save reads the number it begins with.
template <class Form>
QGroupBox* BuildOpeningFrame(Form& f, int parentWidth, const char* name, const OpeningPlaces& p) {
    auto* frame = makeNamed<QGroupBox>(&f, name);
    frame->setTitle(QStringLiteral("رصيد أول المدة"));
    place(frame, parentWidth, p.right, p.top, p.width, p.height);
    f.Option1 = makeNamed<QRadioButton>(frame, "Option1");
    f.Option1->setText(QStringLiteral("مدين"));
    place(f.Option1, p.width, p.debitRight, p.debitTop, 900, p.optionHeight);
    f.Option2 = makeNamed<QRadioButton>(frame, "Option2");
    f.Option2->setText(QStringLiteral("دائن"));
    place(f.Option2, p.width, p.creditRight, p.creditTop, 900, p.optionHeight);
    f.Rasidtxt = makeNamed<QLineEdit>(frame, "Rasidtxt");
    place(f.Rasidtxt, p.width, p.amountRight, p.amountTop, p.amountWidth, p.amountHeight);
    return frame;
}

// New, save and delete, then choose and exit (exit first where the window has it so), one under
// the other from `top`, `step` twips apart.
template <class Form>
void BuildPartyCommands(Form& f, int parentWidth, int right, int top, int width, int step, bool exitFirst) {
    f.NewBut = captionButton(&f, "NewBut", QStringLiteral("جديد"));
    f.SaveBut = captionButton(&f, "SaveBut", QStringLiteral("حفظ"));
    f.DeleteBut = captionButton(&f, "DeleteBut", QStringLiteral("حذف"));
    const auto choose = [&] { f.ownerButton2 = captionButton(&f, "ownerButton2", QStringLiteral("اختيار")); };
    const auto exit = [&] { f.ownerButton3 = captionButton(&f, "ownerButton3", QStringLiteral("خروج")); };
    if (exitFirst) {
        exit();
        choose();
    } else {
        choose();
        exit();
    }
    const std::array<OwnerButton*, 5> column{f.NewBut, f.SaveBut, f.DeleteBut, exitFirst ? f.ownerButton3 : f.ownerButton2,
                                             exitFirst ? f.ownerButton2 : f.ownerButton3};
    for (OwnerButton* b : column) {
        place(b, parentWidth, right, top, width, 465);
        top += step;
    }
}

// The search row over the list: the text, the field it looks in, and active ones only.
template <class Form>
void BuildPartySearch(Form& f, QWidget* parent, int parentWidth, int labelTop) {
    f.NameSearchtxt = CardBox(parent, parentWidth, "NameSearchtxt", QStringLiteral("بحث عن"), 120, labelTop, 2700);
    f.SearchFieldtxt = CaptionedBox<QComboBox>(parent, parentWidth, "SearchFieldtxt", QStringLiteral("مجال البحث"), 2940,
                                               labelTop, 1800);
    BoxRules::colour(f.SearchFieldtxt);
    f.Activeonlycheck = makeNamed<QCheckBox>(parent, "Activeonlycheck");
    f.Activeonlycheck->setText(QStringLiteral("اظهار النشط فقط"));
    place(f.Activeonlycheck, parentWidth, 4860, labelTop + 240, 1800, 330);
}

// The list export's frame with its XML and HTML buttons; hidden until its toggle opens it.
inline QGroupBox* BuildPartyExportFrame(QWidget* parent, int parentWidth, int right, int top, const char* xmlName,
                                        OwnerButton*& xml, OwnerButton*& html, int buttonTop, int buttonHeight) {
    auto* frame = makeNamed<QGroupBox>(parent, "ExportFrm");
    frame->setAutoFillBackground(true);
    place(frame, parentWidth, right, top, 2220, 900);
    xml = captionButton(frame, xmlName, QStringLiteral("XML"));
    place(xml, 2220, 120, buttonTop, 930, buttonHeight);
    html = captionButton(frame, "ownerButton6", QStringLiteral("HTML"));
    place(html, 2220, 1170, buttonTop, 930, buttonHeight);
    return frame;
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

// A card needs its name: without one the save stops there and the name box takes the focus.
template <class Form>
bool PartyNameGiven(const Form& f) {
    if (!f.Nametxt->text().isEmpty()) return true;
    showError(QStringLiteral("من فضلك ادخل الاسم"));
    f.Nametxt->setFocus();
    return false;
}

// The save of a card: a new one is added, a loaded one changed, and either says so. A store that
// refuses it (false) shows `taken` and puts the focus in `takenBox`; then nothing is saved.
template <class Insert, class Update>
bool SavePartyCard(bool editing, Insert insert, Update update, const QString& taken, QWidget* takenBox) {
    if (!(editing ? update() : insert())) {
        showError(taken);
        takenBox->setFocus();
        return false;
    }
    showInfo(editing ? QStringLiteral("تم تعديل البيانات") : QStringLiteral("تم حفظ البيانات"));
    return true;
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

// The emptied list: no rows, its columns at their widths, closed to clicks.
template <size_t N>
void EmptyPartyGrid(QTableView* grid, BalanceGridModel* model, const int (&widthsTwips)[N]) {
    model->reset();
    for (int c = 0; c < int(N); ++c) grid->setColumnWidth(c, twips(widthsTwips[c]));
    grid->setEnabled(false);
}

// The choose button: with no row clicked nothing is chosen; else the row's party is the choice,
// `handOver(id)` gives it to the window that asked, and the master closes by `close()`.
template <class HandOver, class Close>
void ChooseListedParty(const std::vector<qint64>& rowIds, int selectedRow, HandOver handOver, Close close) {
    if (selectedRow == 0) {
        session().SelectedPartyId = 0;
        return;
    }
    guarded([&] {
        if (selectedRow >= int(rowIds.size())) throw std::out_of_range("Subscript out of range");
        const qint64 id = rowIds[size_t(selectedRow)];
        session().SelectedPartyId = id;
        handOver(id);
        close();
    });
}

// The exit button: a master the registry opened is unloaded; one shown otherwise forgets its list
// and closes.
template <class Form>
void ClosePartyMaster(Form& f) {
    if (forms().openForms().contains(&f)) {
        forms().unload(&f);
    } else {
        f.Form_Unload();
        f.reject();
    }
}

}  // namespace tirvex

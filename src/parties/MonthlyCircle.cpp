/*
 * Builds and runs a dialog that plots one line of monthly figures for each chosen year. The
 * constructor lays out and wires the controls, and Form_Load must run before use because it fills
 * the lists. Edits and picks in the choice box meet in chosen_, where 0 is the placeholder. The
 * draw button checks that entry and the year ticks, asks the derived window for a table through
 * monthlyTable, keeps it in table_ and passes it to draw, which rebuilds the chart from nothing.
 */
#include "parties/MonthlyCircle.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <stdexcept>

#include "controls/FormBehaviour.h"
#include "controls/ListPick.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

const QString kPlaceholder = QStringLiteral("-- اختر --");
const QStringList kMonthNames = {
    QStringLiteral("يناير"), QStringLiteral("فبراير"), QStringLiteral("مارس"),   QStringLiteral("أبريل"),
    QStringLiteral("مايو"),  QStringLiteral("يونيو"),  QStringLiteral("يوليو"),  QStringLiteral("أغسطس"),
    QStringLiteral("سبتمر"), QStringLiteral("أكتوبر"), QStringLiteral("نوفمبر"), QStringLiteral("ديسيمبر")};
constexpr int kWidth = 11400;

// Places the control by its distance from the window's right edge, so `left` really counts from
// the right. With a distance of 120 and a width of 3000 the x position is 11400 - 120 - 3000 =
// 8280 twips. The parent owns the control.
template <class T>
T* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(twips(kWidth - left - width), twips(top), twips(width), twips(height));
    return w;
}

void caption(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    auto* l = make<QLabel>(parent, name, right, top, width, 240);
    l->setText(text);
    // AlignAbsolute keeps the text at the physical right edge; without it Qt would mirror
    // AlignRight to the left in this right-to-left window.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

}  // namespace

MonthlyCircleWindow::MonthlyCircleWindow(const MonthlyCircleDesign& design) : design_(design) {
    setObjectName(QLatin1String(design.objectName));
    setWindowTitle(design.caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(design.modal);
    setFixedSize(twips(kWidth), twips(7800));

    caption(this, "Label12", design.choiceLabel, 120, 120, 3000);
    Producttxt = make<QComboBox>(this, "Producttxt", 120, 360, 3000, 330);
    // Typing is allowed, but NoInsert keeps Enter from adding the typed text as an entry, so the
    // list holds just the placeholder and what choices() gave. Without a completer Qt doesn't
    // finish the name while it is typed.
    Producttxt->setEditable(true);
    Producttxt->setInsertPolicy(QComboBox::NoInsert);
    Producttxt->setCompleter(nullptr);

    // Running distance from the right edge, moved on by each control's width plus a gap of 120:
    // the year columns stand at 3240, 4560 and 5880, the months at 7200 and 8720, the draw button
    // at 10240.
    int right = 3240;
    QCheckBox** checks[] = {&Check1, &Check2, &Check3};
    QComboBox** years[] = {&Yeartxt, &Yeartxt2, &Yeartxt3};
    const char* checkNames[] = {"Check1", "Check2", "Check3"};
    const char* yearNames[] = {"Yeartxt", "Yeartxt2", "Yeartxt3"};
    for (int i = 0; i < 3; ++i) {
        *checks[i] = make<QCheckBox>(this, checkNames[i], right, 120, 1200, 240);
        (*checks[i])->setText(QStringLiteral("السنة"));
        *years[i] = make<QComboBox>(this, yearNames[i], right, 360, 1200, 330);
        right += 1320;
    }
    caption(this, "Label4", QStringLiteral("من شهر"), right, 120, 1400);
    FromMonth = make<QComboBox>(this, "FromMonth", right, 360, 1400, 330);
    right += 1520;
    caption(this, "Label1", QStringLiteral("إلى شهر"), right, 120, 1400);
    ToMonth = make<QComboBox>(this, "ToMonth", right, 360, 1400, 330);
    right += 1520;
    ownerButton1 = make<OwnerButton>(this, "ownerButton1", right, 240, 600, 450);
    ShowButtonPicture(ownerButton1, ButtonPicture::Search, design.searchTip);
    ownerButton2 = make<OwnerButton>(this, "ownerButton2", 120, 7200, 1500, 450);
    ownerButton2->setCaption(QStringLiteral("خـروج"));

    MSChart1 = make<QChartView>(this, "MSChart1", 120, 840, kWidth - 240, 6240);
    MSChart1->setRenderHint(QPainter::Antialiasing);
    MSChart1->chart()->legend()->show();

    // Three signals write chosen_. The edit text covers typing, activated covers a pick by the
    // user, which tells equal names apart by index, and currentIndexChanged covers a change made
    // by code.
    connect(Producttxt, &QComboBox::editTextChanged, this, &MonthlyCircleWindow::Producttxt_Change);
    connect(Producttxt, &QComboBox::activated, this, [this](int index) { chosen_ = index; });
    // An entry set from outside (the sales form's link, by id) is the one chosen.
    connect(Producttxt, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no current entry and is ignored here, so chosen_ keeps what the
        // text handler found.
        if (index >= 0) chosen_ = index;
    });
    connect(Check1, &QCheckBox::clicked, this, &MonthlyCircleWindow::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &MonthlyCircleWindow::Check2_Click);
    connect(Check3, &QCheckBox::clicked, this, &MonthlyCircleWindow::Check3_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &MonthlyCircleWindow::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &MonthlyCircleWindow::ownerButton2_Click);
    applyFormRules(this, {.closeUnloads = true});
}

// The lists are filled here and not in the constructor because choices() is pure virtual and can't
// be reached until the derived window is built.
void MonthlyCircleWindow::Form_Load() {
    guarded([&] {
        {
            // Clearing and filling would otherwise fire the handlers that write chosen_ for each
            // passing state; with the signals held back, chosen_ is set by hand below to match the
            // placeholder.
            const QSignalBlocker quiet(Producttxt);
            Producttxt->clear();
            Producttxt->addItem(kPlaceholder, 0);
            for (const auto& [id, text] : choices()) Producttxt->addItem(text, id);
            Producttxt->setCurrentIndex(0);
            chosen_ = 0;
        }
        const int year = Platform::instance().today().year();
        for (QComboBox* box : {Yeartxt, Yeartxt2, Yeartxt3}) {
            box->clear();
            box->addItem(kPlaceholder);
            // Ten years ending with the current one: in 2025 the list runs from 2016 to 2025. The
            // placeholder keeps index 0, which the draw button reads as no year chosen.
            for (int y = year - 9; y <= year; ++y) box->addItem(QString::number(y));
            box->setCurrentIndex(0);
        }
        for (QComboBox* box : {FromMonth, ToMonth}) {
            box->clear();
            box->addItem(kPlaceholder);
            box->addItems(kMonthNames);
            box->setCurrentIndex(0);
        }
    });
}

void MonthlyCircleWindow::Producttxt_Change(const QString&) {
    // A pick from the list keeps its own entry; a typed name the last of equal names.
    chosen_ = ListEntryForText(Producttxt);
    // Brings the list's current index in line with the text for a real entry. The blocker is
    // needed because setCurrentIndex changes the edit text, which would enter this handler again.
    if (chosen_ > 0 && Producttxt->currentIndex() != chosen_) {
        const QSignalBlocker quiet(Producttxt);
        Producttxt->setCurrentIndex(chosen_);
    }
}

// The ticks are cumulative: none, the first, the first two, or all three.
void MonthlyCircleWindow::Check1_Click() {
    // Unticking the first year while the second is ticked is undone at once. setChecked emits no
    // clicked signal, so these handlers don't set each other off and each must restore the whole
    // order itself.
    if (Check2->isChecked()) Check1->setChecked(true);
}
void MonthlyCircleWindow::Check2_Click() {
    if (Check2->isChecked()) Check1->setChecked(true);
    // Unticking the second year under a ticked third is reverted; the first is then still ticked.
    if (Check3->isChecked()) Check2->setChecked(true);
}
void MonthlyCircleWindow::Check3_Click() {
    if (Check3->isChecked()) {
        Check2->setChecked(true);
        Check1->setChecked(true);
    }
}

void MonthlyCircleWindow::ownerButton1_Click() {
    // Just the placeholder is refused here. A typed name that matches no entry has -1, passes, and
    // is left to monthlyTable, which gets the text and not the index.
    if (chosen_ == 0) {
        showError(design_.noChoiceMessage);
        Producttxt->setFocus();
        return;
    }
    const QString yearMessage = QStringLiteral("من فضلك قم باختيار السنة المراد البحث فيها");
    if (!Check1->isChecked() && !Check2->isChecked() && !Check3->isChecked()) {
        showError(yearMessage);
        Yeartxt->setFocus();
        return;
    }
    const std::pair<QCheckBox*, QComboBox*> chosen[] = {{Check1, Yeartxt}, {Check2, Yeartxt2}, {Check3, Yeartxt3}};
    int n = 0;
    QStringList years;
    for (int k = 0; k < 3; ++k) {
        const auto [check, box] = chosen[k];
        if (!check->isChecked()) continue;
        if (box->currentIndex() <= 0) {
            showError(yearMessage);
            (design_.focusOnYearLeft ? box : Yeartxt)->setFocus();
            return;
        }
        // Ends as the position of the last ticked year, which by the cumulative ticks is also
        // their number. With the first two ticked n is 2, and the first two lists supply the years
        // in box order.
        n = k + 1;
    }
    for (int k = 0; k < n; ++k) years << chosen[k].second->currentText();
    guarded([&] {
        std::optional<MonthlySalesTable> table = monthlyTable(Producttxt->currentText(), years);
        // Without a table the previous chart and table_ both stay as they were.
        if (!table) return;
        table_ = std::move(table);
        draw(*table_);
    });
}

// Replaces the whole content of the chart, so it can be called again for each new table.
void MonthlyCircleWindow::draw(const MonthlySalesTable& table) {
    QChart* chart = MSChart1->chart();
    chart->removeAllSeries();
    // removeAllSeries deletes the lines but leaves the axes. removeAxis gives ownership back to
    // the caller, so each axis must be deleted here or they would pile up with each drawing.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* months = new QBarCategoryAxis(chart);
    for (const QString& m : table.months) months->append(m);
    auto* values = new QValueAxis(chart);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    double top = 0;
    for (size_t k = 0; k < table.sales.size(); ++k) {
        auto* line = new QLineSeries(chart);
        line->setName(table.years.value(int(k)));
        for (int m = 0; m < 12; ++m) {
            // The category axis puts its first category at x = 0, so January is 0 and December 11,
            // matching the order of table.months.
            line->append(m, table.sales[k][size_t(m)]);
            top = std::max(top, table.sales[k][size_t(m)]);
        }
        line->setPointsVisible(true);
        line->setMarkerSize(12);
        // The line must be in the chart before attachAxis can succeed, and the axes were added
        // above for the same reason.
        chart->addSeries(line);
        line->attachAxis(months);
        line->attachAxis(values);
        connect(line, &QLineSeries::hovered, MSChart1, [this](const QPointF& point, bool state) {
            if (!state) {
                MSChart1->setToolTip(QString());
                return;
            }
            const double v = point.y();
            // A value of zero shows no number, just the fixed text. Others are rounded and grouped
            // in the English manner: 12345.6 reads 12,346.
            const QString number = v == 0 ? QString() : QLocale(QLocale::English).toString(qRound64(v));
            MSChart1->setToolTip(number + QStringLiteral("  click to zoom chart"));
        });
    }
    // Leaves a tenth of headroom over the highest point: a top of 1000 gives an axis to 1100. With
    // no positive value the range is 0 to 1, so that the axis still has a height.
    values->setRange(0, top > 0 ? top * 1.1 : 1);
    chart->legend()->show();
    chart->setTitle(chartTitle(table.years));
}

void MonthlyCircleWindow::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex

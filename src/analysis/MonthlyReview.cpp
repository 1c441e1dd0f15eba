/*
 * Reviews the sales and the profit of a range of months in one year, as a grid, a total and a bar
 * chart. A search checks the three lists, reads the sums by month, and builds from them both the
 * grid's rows and the chart's bars. The two results differ on purpose: a month without sales gets
 * a zero bar but no row. The grid and the chart lie in two frames on the same spot, and the check
 * box decides which one is visible.
 */
#include "analysis/MonthlyReview.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QValueAxis>

#include "analysis/FinanceParts.h"
#include "analysis/ReportGrid.h"
#include "analysis/SalesReportPrint.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "parties/MonthlySales.h"

namespace tirvex {

namespace {

constexpr int kWidth = 12000;
constexpr int kHeight = 6990;
// Shared by the grid's frame and the chart's frame, so that one covers exactly the place of the
// other.
constexpr int kFrameWidth = kWidth - 240;
constexpr int kFrameHeight = 4800;

// Makes an empty list of the common size; Form_Load fills it.
QComboBox* list(QWidget* parent, const char* name, int right, int top) {
    auto* box = makeNamed<QComboBox>(parent, name);
    place(box, kWidth, right, top, 1800, 330);
    return box;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Month m is at position m - 1.
const QStringList& ReviewMonthNames() {
    static const QStringList names = {
        QStringLiteral("يناير"), QStringLiteral("فبراير"), QStringLiteral("مارس"),  QStringLiteral("أبريل"),
        QStringLiteral("مايو"),  QStringLiteral("يونيو"),  QStringLiteral("يوليو"), QStringLiteral("أغسطس"),
        QStringLiteral("سبتمر"), QStringLiteral("أكتوبر"), QStringLiteral("نوفمبر"), QStringLiteral("ديسيمبر")};
    return names;
}

MonthlyReview::MonthlyReview()
    : model_(new ReportGridModel({QStringLiteral("الشهر"), QStringLiteral("الاجمالي"), QStringLiteral("اجمالي الربح")},
                                 this)) {
    setObjectName(QStringLiteral("MonthlyReview"));
    ShapeReportWindow(this, QStringLiteral("إحصائية شهرية لحجم المبيعات"), kWidth, kHeight);
    build();
    setTabChain({Yeartxt, FromMonth, ToMonth, buttons.search, buttons.print, buttons.close, Check1});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(buttons.search, &OwnerButton::Click, this, &MonthlyReview::ownerButton1_Click);
    connect(buttons.print, &OwnerButton::Click, this, &MonthlyReview::ownerButton7_Click);
    connect(buttons.close, &OwnerButton::Click, this, &MonthlyReview::ownerButton2_Click);
    connect(Check1, &QCheckBox::clicked, this, &MonthlyReview::Check1_Click);
}

void MonthlyReview::build() {
    FinanceCaption(this, kWidth, "Label1", QStringLiteral("السنة"), 120, 240, 700);
    Yeartxt = list(this, "Yeartxt", 840, 240);
    FinanceCaption(this, kWidth, "Label2", QStringLiteral("من شهر"), 2760, 240, 800);
    FromMonth = list(this, "FromMonth", 3580, 240);
    FinanceCaption(this, kWidth, "Label3", QStringLiteral("إلى شهر"), 5500, 240, 800);
    ToMonth = list(this, "ToMonth", 6320, 240);
    Check1 = makeNamed<QCheckBox>(this, "Check1");
    Check1->setText(QStringLiteral("مخطط بياني"));
    place(Check1, kWidth, 120, 720, 1800, 330);

    // Made before the buttons and the grid because both are given this frame. The grid is its
    // child and is therefore hidden and shown with it; positions inside it are counted against
    // kFrameWidth, not kWidth.
    Frame2 = makeNamed<QFrame>(this, "Frame2");
    place(Frame2, kWidth, 120, 1200, kFrameWidth, kFrameHeight);
    buttons = MakeReportButtons(this, kWidth, 8400, 120, Frame2, kFrameWidth);
    FG = makeNamed<QTableView>(Frame2, "FG");
    ShapeReportGrid(FG, model_, {2500, 2500, 2500});
    place(FG, kFrameWidth, 840, 120, kFrameWidth - 960, kFrameHeight - 240);

    ChartFrm = makeNamed<QFrame>(this, "ChartFrm");
    place(ChartFrm, kWidth, 120, 1200, kFrameWidth, kFrameHeight);
    MSChart1 = makeNamed<QChartView>(ChartFrm, "MSChart1");
    place(MSChart1, kFrameWidth, 0, 0, kFrameWidth, kFrameHeight);
    MSChart1->chart()->legend()->hide();
    // Starts hidden, since it occupies the same rectangle as Frame2.
    ChartFrm->hide();

    Label11 = FinanceCaption(this, kWidth, "Label11", QStringLiteral("اجمالي الربح :"), 120, 6240, 1500);
    Totallbl = FinanceCaption(this, kWidth, "Totallbl", QStringLiteral("0.00"), 1680, 6240, 2000);
    holdLongestText(Totallbl, kLargestAmountText);
    WireReportExport(this);
}

void MonthlyReview::Form_Load() {
    guarded([&] {
        ChartFrm->hide();
        const int year = Platform::instance().today().year();
        Yeartxt->clear();
        Yeartxt->addItem(kChooseEntry);
        // Offers the current year and the nine before it: in 2024 the entries run from 2015 to
        // 2024.
        for (int y = year - 9; y <= year; ++y) Yeartxt->addItem(QString::number(y));
        for (QComboBox* box : {FromMonth, ToMonth}) {
            box->clear();
            // The leading entry makes a month's position equal its number: January is 1 and
            // December 12. The search uses currentIndex() directly as the month.
            box->addItem(kChooseEntry);
            box->addItems(ReviewMonthNames());
        }
        Yeartxt->setCurrentIndex(0);
        FGOrder();
    });
}

void MonthlyReview::FGOrder() {
    ResetReportGrid(FG, model_);
    rows_.clear();
}

// Reads the lists at the moment of the call, so the text follows their current choice.
QString MonthlyReview::Title() const {
    return QStringLiteral("حجم المبيعات في الفترة من شهر ") + FromMonth->currentText() + QStringLiteral(" إلى شهر ") +
           ToMonth->currentText() + QStringLiteral(" لعام ") + Yeartxt->currentText();
}

void MonthlyReview::ownerButton1_Click() {
    const std::pair<QComboBox*, QString> checks[] = {
        {Yeartxt, QStringLiteral("من فضلك قم باختيار السنة المراد البحث فيها")},
        {FromMonth, QStringLiteral("من فضلك قم باختيار الشهر")},
        {ToMonth, QStringLiteral("من فضلك قم باختيار الشهر")}};
    for (const auto& [box, text] : checks) {
        // Position 0 is the choose entry and -1 an empty selection. The first list without a
        // choice gets the message and the focus, and nothing on screen is changed.
        if (box->currentIndex() <= 0) {
            showError(text);
            box->setFocus();
            return;
        }
    }
    guarded([&] {
        const QString title = Title();
        const int year = Yeartxt->currentText().toInt();
        const int from = FromMonth->currentIndex();
        const int to = ToMonth->currentIndex();
        FGOrder();
        std::vector<std::pair<QString, double>> bars;
        // When the last month is before the first, nothing is read; the grid stays empty and the
        // chart is drawn without bars.
        if (to >= from) {
            // The range runs from the first day of the first month to the last day of the last
            // one: January to February 2023 is 2023-01-01 to 2023-02-28.
            const MonthSums sums =
                SalesMonthSums(db(), QDate(year, from, 1), QDate(year, to, DaysInMonth(QDate(year, to, 1))));
            for (int m = from; m <= to; ++m) {
                const QString name = ReviewMonthNames()[m - 1];
                // The sums are keyed by year and month in one number: March 2024 is 2024 * 100 + 3
                // = 202403.
                const auto it = sums.find(year * 100 + m);
                if (it == sums.end() || !it->second.sales) {
                    // The zero bar keeps the month's place in the chart, although the grid leaves
                    // it out.
                    bars.emplace_back(name, 0);
                    continue;
                }
                const Currency sales = *it->second.sales;
                // The sales inquiry's rule: the net less its VAT less the buying value.
                const Currency vat = it->second.vat.value_or(Currency());
                // Sales of 1150 with a VAT of 150 and a buying value of 700 give a profit of 300.
                // Without a buying value no profit is worked out, so the sales are not mistaken
                // for profit.
                const Currency profit = it->second.buying ? sales - vat - *it->second.buying : Currency();
                rows_.push_back({name, sales, profit});
                bars.emplace_back(name, profit.isValid() ? profit.toDouble() : 0);
            }
        }
        Currency total;
        // Adds the profits as their texts show them, so the total agrees with the column on
        // screen.
        for (const Row& r : rows_) total += Currency::fromDouble(ParseAmount(r.profit.toString()));
        if (!rows_.empty())
            FillReportGrid(FG, model_, rows_.size(), [this](size_t row, int column) -> QString {
                const Row& r = rows_[row];
                switch (column) {
                case 0: return r.month;
                case 1: return r.sales.toString();
                case 2: return r.profit.toString();
                default: return QString();
                }
            });
        Totallbl->setText(total.toString());
        // Drawn even while the chart is hidden, so the check box only has to switch the frames.
        drawChart(title, bars);
    });
}

void MonthlyReview::drawChart(const QString& title, const std::vector<std::pair<QString, double>>& bars) {
    QChart* chart = MSChart1->chart();
    chart->removeAllSeries();
    // removeAllSeries deletes the old series, but removeAxis hands the axis back to the caller, so
    // each one must be deleted here or every search would leave two behind.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    QFont font = chart->titleFont();
    font.setPointSize(14);
    chart->setTitleFont(font);
    chart->setTitle(title);
    auto* series = new QBarSeries(chart);
    double top = 0, bottom = 0;
    for (const auto& [month, value] : bars) {
        // Each month is a set of its own with a single value, so the bars stand side by side over
        // the one category.
        auto* set = new QBarSet(month, series);
        set->append(value);
        series->append(set);
        top = std::max(top, value);
        bottom = std::min(bottom, value);
    }
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(QStringLiteral("الأشهر"));
    auto* values = new QValueAxis(chart);
    // Both limits start from 0, so the zero line is always in range, and a tenth is added beyond
    // the extremes: profits of 200 and -50 give -55 to 220. With no positive value the upper limit
    // is 1, which keeps the range from being empty when all bars are zero.
    values->setRange(bottom * 1.1, top > 0 ? top * 1.1 : 1);
    // The series and the axes must belong to the chart before attachAxis can join them.
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    chart->legend()->hide();
}

void MonthlyReview::Check1_Click() {
    if (!FG->isEnabled()) return;
    // Opposite conditions, so that one of the two overlapping frames is shown and the other
    // hidden.
    ChartFrm->setVisible(Check1->isChecked());
    Frame2->setVisible(!Check1->isChecked());
}

void MonthlyReview::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    // The total is passed as the label's text, so the print carries the figure shown on screen.
    PrintMonthlyReview(*model_, Title(), Totallbl->text());
}

void MonthlyReview::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex

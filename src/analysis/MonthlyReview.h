#pragma once

#include <QWidget>

#include "analysis/ReportWindow.h"
#include "core/Currency.h"
#include "core/Forms.h"

class QCheckBox;
class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QTableView;

namespace tirvex {

class ReportGridModel;

// "يناير" … "ديسيمبر", as the month lists, the grid and the chart spell them (month 1 first).
const QStringList& ReviewMonthNames();

// One year's months: each month's sales and its profit (the net less the VAT less the buying
// totals saved with its invoices), the total profit and a bar chart of the monthly profit; printed and exported.
class MonthlyReview : public QWidget, public FormBase {
    Q_OBJECT
public:
    MonthlyReview();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // the review
    void Check1_Click();
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close

    // "حجم المبيعات في الفترة من شهر …" from the lists' texts now.
    QString Title() const;

    QComboBox *Yeartxt, *FromMonth, *ToMonth;
    QCheckBox* Check1;
    QFrame *Frame2, *ChartFrm;
    QTableView* FG;
    QChartView* MSChart1;
    QLabel *Label11, *Totallbl;
    ReportButtons buttons;

    ReportGridModel* model() const { return model_; }

private:
    struct Row {
        QString month;
        Currency sales;
        Currency profit;
    };
    void build();
    void drawChart(const QString& title, const std::vector<std::pair<QString, double>>& bars);

    ReportGridModel* model_;
    std::vector<Row> rows_;
};

}  // namespace tirvex

#pragma once

#include <QWidget>

#include "core/Forms.h"

namespace tirvex {

class AnimatedChart;
class Database;

// The sales of a year less its sales returns, both by their own dates within the year.
double YearNetSales(Database& db, int year);

// The bar chart of the item movement window's last build: the quantities bought, returned to
// suppliers, sold and returned by customers, titled with the window's item and day as they are now.
class frmTest : public QWidget, public FormBase {
    Q_OBJECT
public:
    frmTest();
    void Form_Load() override;
    AnimatedChart* ActiveChart1;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The net sales of this year and the two before it, one bar each.
class Last3Yearsfrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    Last3Yearsfrm();
    void Form_Load() override;
    AnimatedChart* ActiveChart1;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace tirvex

#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "parties/MonthlySales.h"

class QCheckBox;
class QComboBox;
class QLabel;

class QChartView;

namespace tirvex {

class OwnerButton;

// What sets one monthly chart window apart from the other: its texts, how it refuses, and where
// its figures come from.
struct MonthlyCircleDesign {
    const char* objectName;
    QString caption;
    QString choiceLabel;      // over the choice box
    QString searchTip;        // the draw button's tool tip
    QString noChoiceMessage;  // the placeholder left in the choice box
    bool modal = true;
    // A ticked year left on its placeholder: true moves the focus to that year's list, false to the first.
    bool focusOnYearLeft = false;
};

// The monthly chart window: a choice box, three cumulative year ticks with their lists, two month
// lists that limit nothing, and a line chart with markers, a legend and a point tool tip; one line
// per chosen year over the twelve months.
class MonthlyCircleWindow : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    explicit MonthlyCircleWindow(const MonthlyCircleDesign& design);
    void Form_Load() override;

    void Producttxt_Change(const QString& text);
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void ownerButton1_Click();  // draw
    void ownerButton2_Click();  // close

    // The entry the choice box stands on; -1 for a typed name that matches none.
    int chosenEntry() const { return chosen_; }
    // The table the last drawing handed to the chart.
    const std::optional<MonthlySalesTable>& dataTable() const { return table_; }

    QComboBox* Producttxt;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QComboBox* Yeartxt;
    QComboBox* Yeartxt2;
    QComboBox* Yeartxt3;
    QComboBox* FromMonth;
    QComboBox* ToMonth;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;
    QChartView* MSChart1;

protected:
    // The choice box's entries after the placeholder: id and text.
    virtual std::vector<std::pair<qint64, QString>> choices() = 0;
    // The figures of the text in the choice box for the years; nothing stops the drawing silently.
    virtual std::optional<MonthlySalesTable> monthlyTable(const QString& text, const QStringList& years) = 0;
    virtual QString chartTitle(const QStringList& years) const = 0;

private:
    void draw(const MonthlySalesTable& table);
    MonthlyCircleDesign design_;
    int chosen_ = 0;
    std::optional<MonthlySalesTable> table_;
};

}  // namespace tirvex

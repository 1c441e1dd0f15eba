#pragma once

// A grid of the two-grid windows (profit and loss, return on investment): a caption and a value
// per figure under one header row; disabled until it holds a figure.

#include <QString>
#include <vector>

#include "analysis/ProfitLoss.h"

class QTableView;
class QWidget;

namespace tirvex {

class ReportGridModel;

class FigureGrid {
public:
    FigureGrid(QWidget* parent, const char* name, const QString& header);

    // The set-up: no figure, one empty row, disabled.
    void order();
    // Shows the figures in their order and enables the grid when there is one.
    void show(std::vector<ShownFigure> figures);
    bool shown() const;
    const std::vector<ShownFigure>& figures() const { return figures_; }

    QTableView* view;

private:
    ReportGridModel* model_;
    std::vector<ShownFigure> figures_;
};

}  // namespace tirvex

/*
 * Keeps the figures of a two-column grid beside the view and model that draw them, so that a
 * printout can read back what the grid was given. Both filling and clearing replace the stored
 * list before the grid is redrawn.
 */
#include "analysis/FigureGrid.h"

#include <QTableView>

#include "analysis/ReportGrid.h"
#include "controls/FormParts.h"

namespace tirvex {

FigureGrid::FigureGrid(QWidget* parent, const char* name, const QString& header)
    : view(makeNamed<QTableView>(parent, name)),
      model_(new ReportGridModel({header, QStringLiteral("القيمة")}, view)) {
    ShapeReportGrid(view, model_, {3700, 2500});
}

void FigureGrid::order() {
    figures_.clear();
    ResetReportGrid(view, model_);
}

void FigureGrid::show(std::vector<ShownFigure> figures) {
    figures_ = std::move(figures);
    if (figures_.empty()) return order();
    // The cell callback reads figures_ by row, so the new list must already be in place here.
    FillReportGrid(view, model_, figures_.size(),
                   [this](size_t row, int column) { return column == 0 ? figures_[row].caption : figures_[row].value; },
                   [](size_t) { return false; });
}

bool FigureGrid::shown() const { return view->isEnabled(); }

}  // namespace tirvex

#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <memory>

#include "core/Currency.h"
#include "reports/ListExport.h"
#include "statements/StatementBuilder.h"

class QTableView;

namespace tirvex {

// A balance as the grid's balance column shows it: the exact decimal, no grouping, no trailing
// zeros ("-600", "1234.5", "0.3").
QString PlainBalanceText(Currency balance);

// An amount as "#,##0.00" with halves away from zero, as FormatAmount shows it, made from the
// currency's digits (a long statement formats tens of thousands of them).
QString GroupedAmountText(Currency amount);

// A stored yyyy-MM-dd date as "yyyy/MM/dd"; empty when there is none.
QString ShownDate(const QString& stored);

// The six columns of a statement grid: movement, debit, credit, running balance, number, date.
// The movement rows of a statement by date and time with their running balance, the rows in
// alternating white and light orange; with no statement one empty row under the headings. The
// balances are summed at the fill; a cell's text is made when it is shown, printed or exported.
class StatementGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    StatementGridModel(const std::array<QString, 6>& headings, QObject* parent = nullptr);

    // A seventh column after the date: the row's Detail under this heading.
    void addDetailColumn(const QString& heading);

    void reset();
    void fill(std::shared_ptr<const Statement> statement);
    bool filled() const { return filled_; }

    // The running balance after each shown row.
    const std::vector<Currency>& balances() const { return balances_; }
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::array<QString, 6> headings_;
    QString detailHeading_;
    bool detail_ = false;
    std::shared_ptr<const Statement> statement_;
    std::vector<Currency> balances_;
    bool filled_ = false;
};

// Shapes the grid: the model, the widths (twips), no editing, no row header, left alignment.
void ShapeStatementGrid(QTableView* grid, StatementGridModel* model, const std::array<int, 6>& widths);

}  // namespace tirvex

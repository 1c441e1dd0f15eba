#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "parties/CustomerLists.h"

namespace tirvex {

// The customer window's list: name, phone, city and balance, with the balance lists' colours.
// Empty, it holds one blank row under its headers.
class CustomerGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CustomerGridModel(QObject* parent = nullptr);

    void reset();
    void fill(std::vector<BalanceLine> lines);
    bool isFilled() const { return filled_; }
    // The cell's text as the list shows it; grid row 1 is the first customer.
    QString cellText(int gridRow, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<BalanceLine> lines_;
    bool filled_ = false;
};

}  // namespace tirvex

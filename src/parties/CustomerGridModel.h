#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "parties/CustomerLists.h"

namespace tirvex {

// A party window's list with balances: fixed headings, banded rows, and optionally one column
// that takes its own colour. Empty, it holds one blank row under its headers.
class BalanceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `balanceColumn` takes each line's balance colour; -1: every cell takes the row's colour.
    BalanceGridModel(QStringList headings, int balanceColumn, QObject* parent = nullptr);

    void reset();
    void fill(std::vector<BalanceLine> lines);
    bool isFilled() const { return filled_; }
    // The cell's text as the list shows it; grid row 1 is the first party.
    QString cellText(int gridRow, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings_;
    int balanceColumn_;
    std::vector<BalanceLine> lines_;
    bool filled_ = false;
};

// The customer window's list: name, phone, city and balance, the balance cell green for a debtor.
class CustomerGridModel : public BalanceGridModel {
    Q_OBJECT
public:
    explicit CustomerGridModel(QObject* parent = nullptr);
};

}  // namespace tirvex

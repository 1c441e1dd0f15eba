#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>

#include "catalogue/ProductSearch.h"

namespace tirvex {

// The product list's grid: five columns of plain stored values, rows banded white and pale
// orange, cells painted cyan where a price was clicked. A reset leaves one empty row.
class ProductGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QColor kCyan{0, 255, 255};

    explicit ProductGridModel(QObject* parent = nullptr);

    void reset();
    // The list the next search fills; fill() shows it, and the list it replaces lends its storage
    // to the search after, so searching again allocates nothing new.
    ProductList& nextList() { return next_; }
    void fill();
    // Writes a row's five cells again from a product as stored.
    void replaceRow(int row, const FoundProduct& product);
    void markCell(int row, int column);
    // Replaces the text of one cell, as typed into the list; the stored product is not touched.
    void setCellText(int row, int column, const QString& text);

    const ProductList& list() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static quint64 key(int row, int column) { return quint64(row) * 8 + quint64(column); }

    ProductList rows_;
    ProductList next_;
    QSet<quint64> marked_;
    bool banded_ = false;
};

}  // namespace tirvex

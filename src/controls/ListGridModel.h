#pragma once

// The model under the lists' grids: its headers, one empty unbanded row while nothing is listed,
// and, once filled, the listed rows banded from white with their cells left and top aligned. A
// list holds its rows as read; a cell's text is made only when the grid paints it (or a print or
// export asks), as a year of a busy shop is tens of thousands of rows of which a screen shows thirty.

#include <QAbstractTableModel>
#include <QStringList>

namespace tirvex {

// The stored "yyyy-MM-dd" as the lists show it, "yyyy/MM/dd"; anything else stays empty.
QString ListDate(const QString& stored);

class ListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListGridModel(QStringList headers, QObject* parent = nullptr);

    // Whether the last search filled the list (also with no row, as some searches may).
    bool filled() const { return filled_; }
    const QStringList& headers() const { return headers_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    // Runs `change` (which swaps the rows a subclass holds) inside a model reset, then marks the
    // list filled or not.
    template <class F>
    void resetTo(bool filled, F&& change) {
        beginResetModel();
        change();
        filled_ = filled;
        endResetModel();
    }

    virtual int listedCount() const = 0;
    // The text of a listed row's cell; rows and columns are in range.
    virtual QString cellText(int row, int column) const = 0;
    // A listed row's cell background: the alternating band unless a list says otherwise.
    virtual QVariant cellBackground(int row, int column) const;

private:
    QStringList headers_;
    bool filled_ = false;
};

}  // namespace tirvex

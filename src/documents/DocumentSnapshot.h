#pragma once

#include <QString>
#include <vector>

namespace tirvex {

// One stored line of an opened document, as it was when the form loaded it.
struct SnapshotLine {
    qint64 productId = 0;
    QString product;
    double amount = 0;  // the quantity saved: what an edit or delete gives back
    double price = 0;
    double reAmount = 0;
    double sum = 0;
    double buyingSum = 0;
    int servicePro = 0;  // 1 service line: no stock moves
    double cost = 0;     // a purchase line's share of the expenses
};

// The lines of the document open on one form, held by that form alone, so that opening another
// document elsewhere never changes what this form's edit or delete gives back.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(qint64 documentId, std::vector<SnapshotLine> lines, qint64 branchId = 0)
        : documentId_(documentId), branchId_(branchId), lines_(std::move(lines)) {}

    qint64 documentId() const { return documentId_; }
    // Where the stored document put its stock (0 the sales hall): what its edit or delete takes back
    // from, even when that store's Branches row is gone.
    qint64 branchId() const { return branchId_; }
    const std::vector<SnapshotLine>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.empty(); }
    int size() const { return int(lines_.size()); }
    // Grid row `row` (1 = first line) as it was loaded; LoadedQty of that row is its amount.
    const SnapshotLine* row(int row) const {
        return row >= 1 && row <= size() ? &lines_[std::size_t(row - 1)] : nullptr;
    }
    double loadedQty(int row) const { return row >= 1 && row <= size() ? lines_[std::size_t(row - 1)].amount : 0; }
    void clear() {
        documentId_ = 0;
        branchId_ = 0;
        lines_.clear();
    }

private:
    qint64 documentId_ = 0;
    qint64 branchId_ = 0;
    std::vector<SnapshotLine> lines_;
};

}  // namespace tirvex

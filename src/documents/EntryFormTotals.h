#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace tirvex {

// What the figure objects of the entry forms (purchase, return) have in common: the texts of their
// boxes, the "%" tick of the VAT, the quantity arrows, the price's validation, the stored figures
// of an opened document, and one `changed` per outermost call however many handlers ran inside it.
// Each form's own class keeps its box numbers and the rules that run when a box is written.
class EntryFormTotals : public QObject {
    Q_OBJECT
public:
    const QString& boxText(int box) const { return texts_[std::size_t(box)]; }
    // Writing a box runs its rules at once; writing the text it already holds runs nothing.
    virtual void setBoxText(int box, const QString& text) = 0;

    bool tributePercent() const { return tributePercent_; }
    // The "%" tick: nothing runs until the VAT box or the total changes next.
    void setTributePercent(bool on);

    // Leaving the price box: the price as an amount text ("1500" becomes "1,500.00").
    void validatePrice();
    // The quantity arrows; down never goes below 0 (0.5 goes to 0).
    void stepUp();
    void stepDown();

    // An opened document's plain total and stored VAT, written without the VAT step, so that a
    // save that changes no line keeps the stored VAT.
    void setStoredFigures(const QString& plainTotal, const QString& vat);

signals:
    void changed();

protected:
    // The boxes the shared steps use, by the form's own numbers.
    struct Boxes {
        int count;
        int quantity;
        int price;
        int plainTotal;
        int vat;
    };
    EntryFormTotals(Boxes boxes, QObject* parent);

    // Collects the changes of nested handlers into one `changed` at the end of the outermost one.
    class Batch {
    public:
        explicit Batch(EntryFormTotals& t) : t_(t) { ++t_.depth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        EntryFormTotals& t_;
    };

    // Keeps a box's text without running its rules; the next `changed` shows it.
    void keep(int box, const QString& text) {
        texts_[std::size_t(box)] = text;
        dirty_ = true;
    }

private:
    Boxes boxes_;
    std::vector<QString> texts_;
    bool tributePercent_ = false;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace tirvex

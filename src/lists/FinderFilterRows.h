#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace tirvex {

// The documents a finder looks for, and so its party, its grid and the form it loads into.
enum class FinderRole { Sales, Purchases, SalesReturns, PurchaseReturns };

// Where a finder puts what they all have, in twips from the right edge.
struct FinderLook {
    QString name;
    QString title;
    int width, height;
    bool navyCaptions;
    int option2Right, partyTop;
    const char* partyCaptionName;
    QString partyCaption;
    int partyCaptionRight, partyCaptionWidth;
    const char* partyBoxName;
    int partyBoxRight, partyBoxWidth;
    bool typedChoice;  // the party list takes typing; else a plain list showing 20 rows
    int periodTop;
    const char *fromName, *toName;
    int buttonsTop, searchRight, exitRight, buttonSize;
    int gridRight, gridTop, gridHeight;
    int exportRight, exportTop, frameRight, frameTop;
};

// The look of a role's finder; for a return role with `inquiry`, that of its inquiry window,
// which shows the same rows wider.
const FinderLook& FinderLookOf(FinderRole role, bool inquiry = false);

// The filter rows every finder and return list starts with: a number, or a period and a party.
struct FinderFilterRows {
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* InvNotxt = nullptr;
    QLabel* partyCaption = nullptr;
    QComboBox* partyBox = nullptr;
    QLabel *fromCaption = nullptr, *toCaption = nullptr;
    QDateEdit *DTFrom = nullptr, *DTTo = nullptr;

    // A caption of the window in the look's colour.
    static QLabel* finderCaption(QWidget* window, const FinderLook& look, const char* name, const QString& text,
                                 int right, int top, int width);
    void buildFilterRows(QWidget* window, const FinderLook& look);
    // A fresh opening: by period and party, today, every party, the parties given to choose from.
    void showDefaults(const std::vector<std::pair<qint64, QString>>& parties);
    // The party chosen from a plain list; none for all of them.
    std::optional<qint64> listedParty() const;
};

}  // namespace tirvex

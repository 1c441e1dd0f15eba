#pragma once

#include <QtGlobal>
#include <map>
#include <utility>

namespace tirvex {

class Database;

// The units in stock of each product at each place (Serial_Stock), kept beside the register so that a
// document weighs them against the stock without counting them. A place is counted the first time a
// save asks for it; a save's changes are summed and written once per product and place by flush(). A
// look from outside a save (a serial window's check) counts what it needs and writes nothing.
class UnitsInStock {
public:
    explicit UnitsInStock(Database& db) : db_(db) {}

    // The units of the product in stock at the place now, the changes not yet written included.
    int at(qint64 productId, qint64 place);
    // A unit leaves one state for another (status 0 in stock at a place, else gone).
    void move(qint64 productId, int statusFrom, qint64 placeFrom, int statusTo, qint64 placeTo);
    void change(qint64 productId, qint64 place, qint64 units);
    // Whether the place was looked up or counted since the last forget().
    bool known(qint64 productId, qint64 place) const;
    // The place's kept row, read by the caller with others at once, taken as at() would take it.
    void keep(qint64 productId, qint64 place, qint64 units);
    // Writes the summed changes inside the caller's transaction: one statement per product and place.
    void flush();
    // Drops what this object read or summed, unwritten: a save starts from what the database holds.
    void forget() { counts_.clear(); }

private:
    struct Count {
        bool read = false;  // looked up or counted by this save
        bool kept = false;  // a row stands for it
        qint64 units = 0;   // what the row or the count said
        qint64 change = 0;  // changes since
    };
    std::map<std::pair<qint64, qint64>, Count> counts_;
    Database& db_;
};

}  // namespace tirvex

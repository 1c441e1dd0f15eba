#pragma once

// The texts of a long list's rows held once for the whole list, so that a row is a few numbers:
// a year of a busy shop is tens of thousands of rows, of which a screen shows thirty. The lists read
// their rows from the engine as byte views and make a cell's text only when it is shown.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tirvex {

// Short texts (document numbers) one after the other in one buffer of UTF-8 bytes.
class ListedBytes {
public:
    // Where a text stands; size -1: there is none.
    struct Place {
        qsizetype at = 0;
        int size = -1;
    };

    // A missing text (a view without data) has no place; an empty one has its place.
    Place keep(QByteArrayView text) {
        if (!text.data()) return {};
        const Place place{bytes_.size(), int(text.size())};
        bytes_.append(text);
        return place;
    }
    std::optional<QString> text(Place place) const {
        if (place.size < 0) return std::nullopt;
        return QString::fromUtf8(bytes_.constData() + place.at, place.size);
    }
    // Empties the texts and keeps their room for the next list.
    void clear() { bytes_.resize(0); }

private:
    QByteArray bytes_;
};

// The days of a list that comes by day: a run of rows of one stored date shares one text.
class ListedDays {
public:
    // The place of the stored date's text, which `shown` makes from the stored text for a new day;
    // -1 for a missing date.
    template <class Shown>
    int keep(QByteArrayView stored, Shown&& shown) {
        if (!stored.data()) return -1;
        if (texts_.empty() || stored != last_) {
            last_ = stored.toByteArray();
            texts_.push_back(shown(QString::fromUtf8(last_)));
        }
        return int(texts_.size() - 1);
    }
    int keep(QByteArrayView stored) {
        return keep(stored, [](QString text) { return text; });
    }
    std::optional<QString> text(int place) const {
        if (place < 0) return std::nullopt;
        return texts_[size_t(place)];
    }
    void clear() { texts_.clear(); }

private:
    std::vector<QString> texts_;
    QByteArray last_;
};

// The names a list shows again and again (staff, customers), each once.
class ListedNames {
public:
    // The places of one kind of name by the id of its row: a name is made from its joined row the
    // first time its id comes.
    class ById {
    public:
        explicit ById(ListedNames& names) : names_(names) {}
        template <class Make>
        int of(qint64 id, Make&& make) {
            auto place = places_.constFind(id);
            if (place != places_.cend()) return *place;
            names_.names_.push_back(make());
            return *places_.insert(id, int(names_.names_.size() - 1));
        }

    private:
        ListedNames& names_;
        QHash<qint64, int> places_;
    };

    // -1: no name (the row is gone).
    std::optional<QString> name(int place) const {
        if (place < 0) return std::nullopt;
        return names_[size_t(place)];
    }
    void clear() { names_.clear(); }

private:
    std::vector<QString> names_;
};

}  // namespace tirvex

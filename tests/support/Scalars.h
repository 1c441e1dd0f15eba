#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::test {

// The first column of the first row a statement reads on the program's connection: as a whole
// number (a count, an id), a number or a text.
inline qint64 count(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}
inline double number(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toDouble();
}
inline QString textOf(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toString();
}

}  // namespace tirvex::test

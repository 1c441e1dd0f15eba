#pragma once
// What a bound value is to an engine: both engines bind a QVariant by this one reading of its type.
#include <QVariant>

namespace tirvex {

enum class BoundKind { Null, Integer, Real, Bytes, Text };

inline BoundKind boundKindOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return BoundKind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return BoundKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundKind::Real;
    case QMetaType::QByteArray:
        return BoundKind::Bytes;
    default:
        return BoundKind::Text;
    }
}

}  // namespace tirvex

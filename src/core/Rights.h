#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

namespace tirvex {

// Every right column of Staff_Permission: the 47 of the rights editor in its order, then Check25.
// SQL names a right only from this list, never from a caller's text.
inline constexpr std::array<std::string_view, 48> kRightColumns = {
    "Check11", "Check11_1", "Check11_2", "Check11_3", "Check10", "CheckMS", "CheckMS_1", "CheckMS_2",
    "CheckMS_3", "CheckQ", "CheckSoldCo", "CheckEhsa", "Check1", "Check1_1", "Check1_2", "Check1_3",
    "Check0", "CheckMP", "CheckMP_1", "CheckMP_2", "CheckMP_3", "CheckMove", "Check5", "Check5_1",
    "Check5_2", "Check5_3", "CheckExact", "CheckExpOl", "Check3", "Check3_1", "Check3_2", "Check3_3",
    "Check2", "Check7", "CheckRece", "CheckRece_1", "CheckRece_2", "CheckPay", "CheckPay_1", "CheckPay_2",
    "Check8", "Check6", "Check9", "CheckCust", "CheckBank", "CheckMas", "Check4", "Check25",
};

inline const QString kRefusedText = QStringLiteral("عفواً ليس لديك صلاحية");
// The settings window's save buttons and the scheduled alert's save.
inline const QString kRefusedSettingsText = QStringLiteral("عفواً ليس لك صلاحية للدخول");
// The staff window's rights button, which asks the administrator flag.
inline const QString kRefusedAdminText = QStringLiteral("عفواً ليس لديك صلاحية للدخول");
inline const QString kAltRightsTitle = QStringLiteral("Quellora - Dravik");

bool isRightColumn(const QString& column);

// The rule: granted only when the member's row exists and the column holds exactly 1.
// Throws std::invalid_argument for a name outside kRightColumns, before any SQL.
bool HasRight(qint64 staffId, const QString& column);

// Asks the right for CurrentStaffId; on refusal shows the refusal box and returns false.
bool CheckRight(const QString& column, const QString& title = QString(), const QString& text = QString());

// True only when the member's Admin holds exactly 1.
bool IsAdmin(qint64 staffId);

enum class DocAction { SaveNew, SaveChanges, Delete };
// The companion column a document form asks: "_1" new, "_2" changes, "_3" delete.
QString companionRight(const QString& area, DocAction action);

}  // namespace tirvex

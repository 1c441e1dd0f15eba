#pragma once

#include <QString>

namespace tirvex {

// Argon2id hash string of a password (libsodium's self-describing format).
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);
// Whether a user name or password holds a character no one types at the login (a NUL, a line break,
// a tab, ESC, DEL, the C1 controls): such a name or password would lock its user out.
bool holdsControlCharacter(const QString& text);
inline const QString kUserNameControlText =
    QStringLiteral("اسم المستخدم فيه رمز تحكم (مثل سطر جديد أو جدولة) لا يُكتب عند الدخول، اكتبه بلا رموز تحكم");
inline const QString kPasswordControlText =
    QStringLiteral("كلمة المرور فيها رمز تحكم (مثل سطر جديد أو جدولة) لا يُكتب عند الدخول، اكتبها بلا رموز تحكم");

// A random key for a new database, as lower-case hex.
QString randomKeyHex(int bytes = 32);

}  // namespace tirvex

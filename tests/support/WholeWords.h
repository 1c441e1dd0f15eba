#pragma once

// How a caption reads on screen, judged apart from the program's own rule: a shortcut mark ("&")
// between two Arabic letters, or on a first letter joined to the letter after it, draws that letter
// apart from its word.

#include <QString>
#include <QTest>

namespace tirvex::test {

inline bool isArabicLetter(QChar c) { return c.isLetter() && c.script() == QChar::Script_Arabic; }

inline bool markSplitsWord(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&') continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        const QChar marked = text.at(i + 1);
        if (!isArabicLetter(marked)) continue;
        if (i > 0 && isArabicLetter(text.at(i - 1))) return true;
        const bool joinsNext = marked.joiningType() == QChar::Joining_Dual || marked.joiningType() == QChar::Joining_Causing;
        if (joinsNext && i + 2 < text.size() && isArabicLetter(text.at(i + 2))) return true;
    }
    return false;
}

// The letters a caption shows: its marks go, "&&" shows one "&".
inline QString withoutMarks(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&') out += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == u'&') out += text.at(++i);
    }
    return out;
}

// Qt's key helpers take only Latin letters: an Arabic letter's key is sent as a keyboard sends it.
inline void pressLetter(QWidget* to, Qt::Key letter, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
    const QString typed = QString(QChar(char16_t(letter)));
    QTest::sendKeyEvent(QTest::Press, to, letter, typed, modifiers);
    QTest::sendKeyEvent(QTest::Release, to, letter, typed, modifiers);
}

}  // namespace tirvex::test

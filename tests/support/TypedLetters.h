#pragma once
// Typing the letters of any language, as its keyboard or input method sends
// them: a key beyond ASCII ("č", an emoji) comes as a key event carrying its
// text, which QTest's keyClicks cannot send.
#include <QString>
#include <QTest>
#include <QWidget>

namespace qv::test {

inline void typeLetters(QWidget* box, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            QTest::keyClick(box, char(c));
            continue;
        }
        const QString letter = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, letter, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, letter, Qt::NoModifier);
    }
}

} // namespace qv::test

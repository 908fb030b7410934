#pragma once
// Typing the letters of any language, as its keyboard or input method sends
// them: a key beyond ASCII ("č", an emoji) comes as a key event carrying its
// text, which QTest's keyClicks cannot send.
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QLineEdit>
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

// The brewer leaves the box he typed in as he would: Tab from a line box,
// else the focus moved on to the next widget of its window that takes it by
// Tab (a box of several lines takes Tab as a letter). The event is handled
// whole. False when nothing else in the window takes the focus.
inline bool leaveBox(QWidget* box)
{
    if (qobject_cast<QLineEdit*>(box)) {
        QTest::keyClick(box, Qt::Key_Tab);
    } else {
        QWidget* next = box->nextInFocusChain();
        while (next != box && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
                                next->window() == box->window()))
            next = next->nextInFocusChain();
        if (next == box) return false;
        next->setFocus(Qt::TabFocusReason);
    }
    QApplication::processEvents();
    return true;
}

// What the brewer was told once the events pending are handled; the prompt
// then starts afresh.
inline QStringList takeTold(ScriptedPrompt& prompt)
{
    QApplication::processEvents();
    QStringList texts = prompt.texts();
    prompt.shown.clear();
    return texts;
}

} // namespace qv::test

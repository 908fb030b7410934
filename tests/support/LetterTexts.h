#pragma once
// Texts with letters inside and outside Windows-1252 (and an emoji), and
// what a box whose text the data files keep holds of each: the text itself
// where the files hold it, else the nearest they hold, told.
#include "common/TextRules.h"

#include <QString>
#include <QStringList>

namespace qv::test {

struct LetterText {
    const char* typed;
    const char* kept;
    bool held() const { return QString::fromUtf8(typed) == QString::fromUtf8(kept); }
};

inline const LetterText kLetterTexts[] = {
    {"Grüße € Bräu", "Grüße € Bräu"},
    {"Œuvre ½ ° Žatec", "Œuvre ½ ° Žatec"},
    {"Pivo č", "Pivo c"},
    {"Żywiec ł", "Zywiec l"},
    {"Hőség ř", "Hoség r"},
    {"IPA 🍺", "IPA ?"},
};

// What the brewer is told of the text typed into such a box: nothing where
// the files hold it, else one message naming the letters that changed.
inline QStringList toldOf(const LetterText& c)
{
    if (c.held()) return {};
    QList<LetterChange> changes;
    cp1252Text(QString::fromUtf8(c.typed), &changes);
    return {lettersChangedMessage(changes)};
}

} // namespace qv::test

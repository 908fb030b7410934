#pragma once
// What a line's numbers went to. Each number a line gives is taken by one
// field of what the line gives (an amount, a hop's time or alpha, a malt's
// colour, a batch, a boil, an efficiency, a stage's length or temperature,
// the priming, a part of a name) or by a rule that says why it is no
// ingredient's (a target, a pot's size, a day, a step's number). The rules
// only record what they take; the engine that runs them tells a line with a
// number no one took, so a rule that reads a line in part cannot pass it on
// as read.
#include "library/ReaderTokens.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv::reader {

enum class Field : uint8_t {
    None, // not taken
    Amount,
    Time,
    Alpha,
    Colour,
    Attenuation,
    Batch,
    Boil,
    BoilTime,
    Efficiency,
    StageLength,
    StageTemp,
    Priming,
    Name,
    Reason, // a rule's: why the number is no ingredient's
};

struct LedgerEntry {
    QString text;          // as the line writes it
    double value = 0;      // what it reads as (a range's middle, a fraction's value)
    double first = 0;      // its first number ("3" of "3-4")
    qsizetype begin = -1;  // its place in the line read; -1: taken out of the line before
    bool namePart = false; // joined to letters: a product code ("US-05"), a part of a name ("2-row")
    Field field = Field::None;
    const char* by = nullptr; // the rule or reason that took it
};

class Ledger {
public:
    // The numbers of a lower-cased line (a lone point is none).
    void open(QStringView lower, const LineTokens& tokens);
    // A number taken out of the line before it was read ("@ 60 min", a
    // list's number): taken already, or left for a field (Field::None).
    void add(const QString& text, double value, Field field, const char* by);

    // The number that starts at this place of the line read; at -1, the
    // first number taken out before that is still left.
    bool takeAt(qsizetype begin, Field field, const char* by = nullptr);
    // The first number not yet taken that reads as the value.
    bool take(double value, Field field, const char* by = nullptr);
    // The first number not yet taken that is written so ("US-05" in a name).
    bool takeText(QStringView text, Field field, const char* by = nullptr);
    // Each number a piece of the line holds (cut out of a name), as it reads.
    void takeIn(QStringView piece, Field field, const char* by);
    // The numbers of a note on an ingredient that say when or how it goes
    // in: its time ("at 15 min", "24 hours"), a day ("day 4"), a temperature
    // ("pitched at 37 °C"). Minutes are given to `minutes` when there is
    // one that takes them (a whirlpool's time); other numbers are left.
    void takeNote(QStringView note, bool (*minutes)(double, void*) = nullptr, void* context = nullptr);
    // Every number joined to letters ("18B", "HBC-369") not yet taken, as
    // part of a name or a code.
    void takeNameParts(const char* by);
    // Every number not yet taken, by the rule that says why.
    void takeRest(const char* by);
    // Every number not yet taken at places from..to of the line read.
    void takeWithin(qsizetype from, qsizetype to, Field field, const char* by);
    // A number taken already, given to another field (a yeast's "1056" is
    // its product's, not its amount).
    void retake(Field from, Field to, const char* by);

    // The first number no field or rule took; null when every one was.
    const LedgerEntry* leftOver() const;
    bool taken(Field field) const;
    const std::vector<LedgerEntry>& entries() const { return entries_; }
    // What each number went to ("28: amount", "35: target").
    QList<std::pair<QString, QString>> trace() const;

private:
    std::vector<LedgerEntry> entries_;
};

// The name of a field as a trace shows it.
QString fieldName(Field field);

} // namespace qv::reader

#pragma once
// The names of the rows the reader makes: written with capitals as brewers
// see them, cleaned of what stands beside a name but is none of it (a share,
// an alpha, an amount or time in brackets, a note of when it goes in), and
// the stage an ingredient goes in at kept where the recipe has no field for it.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace qv::reader {

class Ledger;
struct Line;

// Whether a line under a yeast heading reads as the name of a yeast.
bool isYeastName(QStringView line);

// The time or the use a malt or an other ingredient goes in at, cut from
// the end of its name ("Honey At Flameout", "DME Last 10 Min", "Peach Puree -
// Day 4"): its row has no field for it, and an extract or a sugar added late
// still counts in the gravity. Its numbers are taken in the ledger.
void cutTimeOfUse(QString& name, Ledger& ledger);

// A row's name without what stands in it but is no part of it; a number
// cut out with what it says is taken in the ledger.
QString cleanName(const QString& name, int16_t kind, Ledger& ledger);

// Whether a row's name is only a name. The numbers a name may hold (a
// product code "US-05", "2-row", a yeast's product number, a type a grain of
// the tables is named with) are taken in the ledger as the name's; what no
// name holds (another number, a unit, a time, a hop's use, a target, a
// label, the words of a sentence) is given back.
// A word of sentences counts where the line writes it in small letters
// ("Saaz a 60 minuti"); a name's own word in capitals does not ("Malt A").
std::optional<QString> notOnlyAName(const QString& name, int16_t kind, Ledger& ledger, QStringView line);

// The stage a hop or an other ingredient goes in at, as its name keeps it.
QString stageNote(const Line& l);

} // namespace qv::reader

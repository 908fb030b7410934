#pragma once
// The names of the rows the reader makes: written with capitals as brewers
// see them, cleaned of what stands beside a name but is none of it (a share,
// an alpha, an amount or time in brackets, a note of when it goes in), and
// the stage an ingredient goes in at kept where the recipe has no field for it.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace qv::reader {

struct Line;

// Whether a line under a yeast heading reads as the name of a yeast.
bool isYeastName(QStringView line);

// A row's name without what stands in it but is no part of it.
QString cleanName(const QString& name, int16_t kind);

// The stage a hop or an other ingredient goes in at, as its name keeps it.
QString stageNote(const Line& l);

} // namespace qv::reader

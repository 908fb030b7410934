#pragma once
// The fixed vocabulary of units and kinds, stored everywhere as a 16-bit index
// into its list, and the two unit-conversion matrices.
#include "common/StateReset.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace qv {

inline QStringList measureSystems;     // 0-2
inline QStringList weightUnits;        // 0-3
inline QStringList volumeUnits;        // 0-7
inline QStringList otherUnits;         // 0-13
inline QStringList yeastUnits;         // 0-3
inline QStringList recipeTypes;        // 0-6
inline QStringList mashTypes;          // 0-5
inline QStringList fermentStages;      // 0-2
inline QStringList timeUnits;          // 0-2
inline QStringList fermenterMaterials; // 0-2
inline QStringList batchStates;        // 0-4

// M(from, to): the number of `to` units in one `from` unit.
inline double weightConversion[4][4];
inline double volumeConversion[8][8];

// Fills the lists and matrices. Called once at start-up before loadSettings.
void initMeasureTables();
inline const StateReset measureTablesReset{initMeasureTables};

// The index of `name` (blanks around it removed, letter case ignored) among
// entries 0..lastIndex of `units`; defaultIndex when none matches.
int16_t findUnitIndex(const QStringList& units, int lastIndex, const QString& name, int16_t defaultIndex);

// Index into a list read from a file or a setting, or the fallback when it is
// outside the list.
int16_t checkedIndex(const QStringList& list, int index, int16_t fallback);

} // namespace qv

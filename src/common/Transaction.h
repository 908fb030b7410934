#pragma once
// The changes of several files made as one, each kind in its own file with
// its journal, the places it keeps its files and what a start does with it
// written at its top:
//   SetChange.h      a set of files replaced whole (the restores, the style pair)
//   InPlaceChange.h  records written in place (the recipe store)
//   EarlierJournals.h  the journals of the versions before, and how each is read
//   KeptChange.h     what a start keeps under Backups of a change it could not
//                    simply finish, and what it tells
#include "common/InPlaceChange.h"
#include "common/KeptChange.h"
#include "common/SetChange.h"

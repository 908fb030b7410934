#pragma once
// The small recipes tests store, list and search: the fields a recipe list
// shows (slot, name, style, type, creation date, mash type) on a record that is
// otherwise blank, or written over one the store has just set up.
#include "common/RecipeRecords.h"
#include "common/TextRules.h"

#include <QString>

namespace qv::test {

struct SampleRecipe {
    int slot = 0;
    QString name;
    QString style{};
    int type = 0;
    QString date{}; // "mmm-dd-yyyy"
    int mash = 0;
};

// Writes the sample's fields into the record (texts padded to their widths);
// the other fields stay as they are.
inline void applySample(RecipeRecord& r, const SampleRecipe& s)
{
    r.recipeId = static_cast<int16_t>(s.slot);
    r.recipeName = fixedField(s.name, 60);
    r.styleName = fixedField(s.style, 60);
    r.recipeType = static_cast<int16_t>(s.type);
    r.dateCreated = fixedField(s.date, 11);
    r.mashType = static_cast<int16_t>(s.mash);
}

inline RecipeRecord sampleRecipe(const SampleRecipe& s)
{
    RecipeRecord r;
    applySample(r, s);
    return r;
}

} // namespace qv::test

#pragma once
// The recipe library's files as the Find window's "Titles && Recipes" searches
// them: the record, the ingredients and the comment of a stored recipe.
#include "services/FindOwner.h"

#include <memory>

namespace qv {

std::unique_ptr<StoredRecipeSearch> storedRecipeSearch();

} // namespace qv

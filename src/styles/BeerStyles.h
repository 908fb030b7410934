#pragma once

namespace qv::BeerStyles {

// Loads the category and style files and fills the beer-style window's list
// (which loads that window hidden). Reports its own failures.
void LoadBeerStyles();

} // namespace qv::BeerStyles

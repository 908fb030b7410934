#pragma once
// What the recipe side uses of the batch log: the number of batches brewed
// from a recipe and the key filter of date boxes.
#include <cstdint>

namespace qv {

// The number of batch logs stored for the recipe of that slot. The batch log
// is not built yet, so there are none.
int16_t BatchLogCount(int16_t recipeId);

// Key filter of date text boxes. Digits, "/", "-", a blank, the letters of the
// month names (in either case) and Backspace pass; any other key becomes 0 with
// a beep. Enter (13) also becomes 0 and the function returns true: the box
// then moves the focus on as Tab does.
bool dateKeyFilter(int& keyAscii);

} // namespace qv

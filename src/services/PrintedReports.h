#pragma once
// What a report's window does once its report went to the printer whole (the
// print dialog not cancelled, no printer error): the shopping list, which the
// program does not keep, counts as kept on paper. Ids outside 1 to 8 are
// ignored.
#include <functional>

namespace qv {

void registerReportPrinted(int reportId, std::function<void()> printed);
void reportPrinted(int reportId);

} // namespace qv

#pragma once
// Putting the "Smart Instructions" text into a recipe's comment.
#include <QString>

namespace qv {

// The question asked when the comment already holds text.
QString smartInstructionsQuestion();

// The comment after appending the instructions: the old text without blanks
// at either end, a line of 15 full stops, then the instructions.
QString appendSmartInstructions(const QString& comment, const QString& instructions, const QString& lineEnd);

} // namespace qv

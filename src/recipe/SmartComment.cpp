/*
 * Supplies the question asked before generated instructions go into a recipe's comment, and the
 * joining of both texts for the append answer.
 */
#include "recipe/SmartComment.h"
#include "common/TextRules.h"

namespace qv {

QString smartInstructionsQuestion()
{
    return QStringLiteral("Do you want to replace the existing Comment with a New Comment?\n\n"
                          "      Yes - Replace Comment\n"
                          "      No  - Append New Comment\n"
                          "      Cancel - Don't Do Anything");
}

QString appendSmartInstructions(const QString& comment, const QString& instructions, const QString& lineEnd)
{
    // An empty comment still gets the line end and the dotted line ahead of the instructions.
    return trimBlanks(comment) + lineEnd + QStringLiteral("...............") + lineEnd + instructions;
}

} // namespace qv

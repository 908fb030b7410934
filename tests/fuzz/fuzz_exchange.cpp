// The recipe exchange reader over any bytes; a recipe it reads whole is
// written out and read back, which must give the same exchange text.
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "library/RecipeExchange.h"
#include "library/RecipeStore.h"
#include "support/FuzzSupport.h"

#include <QBuffer>
#include <cstdio>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::setUp(), true);
    (void)ready;
    RecipeData recipe;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const exchange::ImportResult first = exchange::importRecipe(bytes, recipe);
        if (!first.recognized || first.error != 0) return 0;
        // A blank date is not written, and a file without one reads as made today.
        if (trimBlanks(recipe.recipe.dateCreated).isEmpty()) recipe.recipe.dateCreated = newRecipeRecord().dateCreated;
        // One trip through the writer first: reading rules that join values
        // (a hop's boil time raises the recipe's) settle in it. From then on
        // the text must stay the same.
        {
            QByteArray once;
            QBuffer b(&once);
            b.open(QIODevice::WriteOnly);
            QV_FUZZ_CHECK(exchange::exportRecipe(recipe, b) == 0);
            const exchange::ImportResult settled = exchange::importRecipe(once, recipe);
            QV_FUZZ_CHECK(settled.recognized && settled.error == 0);
        }
        const QString written = exchange::exchangeText(recipe);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QV_FUZZ_CHECK(exchange::exportRecipe(recipe, buffer) == 0);
        const exchange::ImportResult again = exchange::importRecipe(out, recipe);
        QV_FUZZ_CHECK(again.recognized && again.error == 0);
        const QString reread = exchange::exchangeText(recipe);
        if (reread != written && qEnvironmentVariableIsSet("QV_FUZZ_VERBOSE"))
            std::fprintf(stderr, "written:\n%s\nread back:\n%s\n", qPrintable(written), qPrintable(reread));
        QV_FUZZ_CHECK(reread == written);
    } catch (const fuzz::Terminated&) {
    }
    return 0;
}

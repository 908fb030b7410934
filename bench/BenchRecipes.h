#pragma once
// The ingredient and comment records of a generated recipe, as the benchmarks
// lay out their libraries: ingredient i of every recipe is the same kind and
// amount, comment chunk c is 120 letters of one kind.
#include "common/RecipeRecords.h"
#include "library/RecipeCodec.h"

#include <QByteArray>
#include <QLatin1Char>
#include <QString>

inline void appendRecipeRows(const qv::RecipeRecord& r, QByteArray& items, QByteArray& comments)
{
    for (int i = 0; i < r.itemCount; ++i) {
        qv::RecipeItemRecord it;
        it.recipeId = r.recipeId;
        it.itemType = static_cast<int16_t>(i % 4);
        it.itemName = QStringLiteral("Ingredient %1").arg(i + 1);
        it.quantity = 1.5 + i;
        items += qv::encodeRecipeItem(it);
    }
    for (int c = 0; c < r.commentChunks; ++c) {
        qv::CommentRecord cr;
        cr.recipeId = r.recipeId;
        cr.commentText = QString(120, QLatin1Char('a' + c));
        comments += qv::encodeCommentRecord(cr);
    }
}

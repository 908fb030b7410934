#pragma once
// A recipe current in memory, the batch-log file in the test's own program
// folder, and small helpers to type into the editor's boxes.
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogDocument.h"
#include "recipe/RecipeDocument.h"
#include "common/FileIO.h"
#include "preferences/Measures.h"
#include "support/QvTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qv::test {

class BatchLogTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        resetBatchLog();
        RecipeData stout;
        stout.recipe.recipeId = 4;
        stout.recipe.recipeName = QStringLiteral("Stout");
        stout.recipe.recipeVolumeUnits = 1;
        currentRecipe().populateRecipeForm(stout);
    }
    void TearDown() override
    {
        testing::failWritesAfter({}, 0);
        unloadAllWindows();
        resetBatchLog();
        QvTest::TearDown();
    }
    // The batch log is given the current recipe and lists its logs.
    static void listRecipeLogs() { batchLog().showRecipeLogs(currentRecipe(), QStringLiteral("Stout")); }
    QString logFile() const { return dataPath(QStringLiteral("QVBatchLog.dat")); }

    // Typing goes through the box's key filter, as a key press would.
    static void type(QWidget* w, const QString& text)
    {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            if (QApplication::sendEvent(w, &press)) continue;
        }
    }
    // Sets a box's text as typing it would leave it (the change rule runs).
    static void enter(QLineEdit* box, const QString& text) { box->setText(text); }
    static void leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
};

} // namespace qv::test

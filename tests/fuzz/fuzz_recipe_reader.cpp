// Free recipe text through the reader: every line parsed, nothing written
// anywhere. Checks that the text never crashes or hangs the reader, that a
// recipe never gets more rows than it can hold nor a number it cannot hold or
// a row without a name, and that the word helper keeps the length of its text.
#include "common/TextRules.h"
#include "library/RecipeReader.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "support/FuzzSupport.h"

#include <cstdint>

namespace {

using namespace qv::reader;

class CountingSink : public RecipeLineSink {
public:
    int rows = 0;
    double fermentVolume() const override { return 5; }
    double initialBoilVolume() const override { return 6; }
    double boilTimeShown() const override { return 60; }
    int ingredientCount() const override { return rows; }
    void setFermentVolume(double) override {}
    void setInitialBoilVolume(double) override {}
    void setVolumeUnits(int16_t i) override
    {
        QV_FUZZ_CHECK(i >= 0 && i <= 7);
    }
    int16_t volumeUnitsShown() const override { return 1; }
    void setMashEfficiency(double percent) override { QV_FUZZ_CHECK(percent > 0 && percent <= 100); }
    void setBoilTime(double) override {}
    int16_t mashType() const override { return 0; }
    void setMashType(int16_t t) override { QV_FUZZ_CHECK(t >= 0 && t <= 5); }
    void setStageDuration(int s, const QString&, int u) override
    {
        QV_FUZZ_CHECK(s >= 0 && s <= 2 && u >= 0 && u <= 2);
    }
    void setStageVessel(int s, int v) override
    {
        QV_FUZZ_CHECK(s >= 0 && s <= 2 && v >= 0 && v <= 2);
    }
    void setStageTemp(int, const QString&) override {}
    void setConditioning(const QString&) override {}
    void addIngredient(int16_t kind, const QString& name, double quantity, int16_t unit, double cost, double ch,
                       double colorOrBoil, int16_t) override
    {
        QV_FUZZ_CHECK(kind >= 0 && kind <= 3 && unit >= 0 && unit <= 13);
        // Every number is one a recipe holds, and every row has a name.
        QV_FUZZ_CHECK(holdsInRecipe(quantity) && holdsInRecipe(cost) && holdsInRecipe(ch) && holdsInRecipe(colorOrBoil));
        QV_FUZZ_CHECK(!name.trimmed().isEmpty());
        ++rows;
    }
    void recChanged() override {}
    void recompute() override {}
    void setTitle(const QString&) override {}
    void showMessage(const QString&, const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        qv::fuzz::setUp();
        qv::defaultSettings.InitialBoil = 6;
        return true;
    }();
    (void)ready;
    const QString text = qv::fromCp1252(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CountingSink sink;
    readRecipeText(text, sink);
    QV_FUZZ_CHECK(sink.rows <= kReaderMaxIngredients);
    QV_FUZZ_CHECK(titleCaps(text).size() == text.size());
    return 0;
}

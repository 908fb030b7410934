#pragma once
// The text boxes of the Properties dialog as data: which field each edits, how
// the field is shown when the dialog opens, how the box reformats its text when
// it loses the focus, which keys it takes, and how its text goes back into the
// field. The dialog gathers the texts; checking and storing happen here, so that
// Apply can check every box before it writes any field.
#include "preferences/Preferences.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace qv {

// The dialog's pages, in tab order.
enum PropertiesPage : int {
    pgUserDefaults = 0,
    pgUnitExportDefaults,
    pgRecipeDefaults,
    pgIngredientIncrements,
    pgWaterManagement,
    pgWaterTreatment,
    pgTessarolind,
    propertiesPageCount
};
// "User Defaults", "Unit/Export Defaults", ... "Tessarolind".
QString propertiesPageCaption(int page);

enum class BoxLoad {
    Trimmed,        // the field's text without blanks at either end
    Pattern,        // the value through loadPattern
    PatternPercent, // the value × 100 through loadPattern
    PlainNumber,    // the shortest text of the value ("0.5")
    PlainPercent,   // the value × 100 as its shortest text
    WholeNumber,    // the 16-bit value in decimal
};

enum class BoxStore {
    Text,          // left-aligned, blank-padded, cut at the field's width
    TrimmedText,   // the same after removing blanks at both ends
    Number,        // read as a box holds it (parseBoxNumber: "." or the regional sign, grouping, currency)
    NumberPercent, // the number read, ÷ 100
    WholeNumber,   // the number read, rounded half to even into 16 bits
};

struct PropertiesBox {
    const char* control;      // "txtMaltDef(1)": arrays carry their index
    const char* caption;      // how a message names the field
    int page;
    BoxLoad load;
    const char* loadPattern;  // for the pattern loads
    const char* leavePattern; // nullptr: the box is not reformatted
    bool filterKeys;          // digits, "." and Backspace only
    bool selectOnFocus;       // the whole text is selected on entering
    int maxLength;            // most characters the user can type
    BoxStore store;
    int width;                // of a text field
    QString Preferences::*text;
    int16_t Preferences::*whole;
    double Preferences::*real;
};

// Every text box, page by page in the order the user meets them.
const std::vector<PropertiesBox>& propertiesBoxes();
const PropertiesBox* findPropertiesBox(QStringView control);

// The box's text when the dialog opens.
QString boxLoadText(const PropertiesBox& box, const Preferences& prefs);
// The box's text after it lost the focus: a number is shown through the leave
// pattern; text that is not a number stays as typed.
QString boxLeaveText(const PropertiesBox& box, const QString& text);
// Why the text cannot go into the box's field (a message for the user), or an
// empty text when it can.
QString boxProblem(const PropertiesBox& box, const QString& text);
// Stores the text into the field; the text must have passed boxProblem.
void storeBox(const PropertiesBox& box, const QString& text, Preferences& prefs);

} // namespace qv

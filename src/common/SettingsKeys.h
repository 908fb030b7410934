#pragma once
// The settings sections and keys the windows read and write outside the
// preferences record ("Defaults", see preferences/Preferences.h), one group per
// window, so a stored name is written once and found with one search.
#include <QString>

namespace qv::settingsKeys {

// A window's placement, in the window's own section: left, top, width and
// height in twips; the state 0 normal, 1 minimized, 2 maximized.
namespace placement {
inline const QString windowState = QStringLiteral("WindowState");
inline const QString mainLeft = QStringLiteral("MainLeft");
inline const QString mainTop = QStringLiteral("MainTop");
inline const QString mainWidth = QStringLiteral("MainWidth");
inline const QString mainHeight = QStringLiteral("MainHeight");
} // namespace placement

namespace recipe {
inline const QString section = QStringLiteral("Recipe");
}

namespace recipeList {
inline const QString section = QStringLiteral("Recipe List");
inline const QString sortBy = QStringLiteral("Sort By");             // the sort mode, 0..4
inline const QString showLogCount = QStringLiteral("Show Log Count"); // "True" / "False"
inline const QString importPath = QStringLiteral("Import Path");      // last folder imported from
inline const QString exportPath = QStringLiteral("Export Path");      // last folder exported to
} // namespace recipeList

namespace fermentation {
inline const QString section = QStringLiteral("Fermentation");
}

namespace comments {
inline const QString section = QStringLiteral("Comments");
}

namespace preview {
inline const QString section = QStringLiteral("Preview");
}

// "Save to File" of the preview: the folder of the last report file.
namespace saveToFile {
inline const QString section = QStringLiteral("Save To File");
inline const QString filePath = QStringLiteral("File Path");
} // namespace saveToFile

// The last folder a window's import or export used, in the window's own section
// (inventory, shopping list, comments, beer styles).
namespace rememberedFolder {
inline const QString filePath = QStringLiteral("File Path");
}

// The hop utilization table of the calculators.
namespace hopsUtilization {
inline const QString section = QStringLiteral("Hops Utilization");
inline const QString title = QStringLiteral("Title");
inline const QString gravityAdjustment = QStringLiteral("Gravity Adjustment");
inline QString utilization(int row) { return QStringLiteral("Utilization %1").arg(row); } // rows 1..18
inline QString factor(int n) { return QStringLiteral("Factor %1").arg(n); }               // factors 1..3
} // namespace hopsUtilization

// The water treatment calculator: the chosen famous water and the user's water.
namespace waterTreatment {
inline const QString section = QStringLiteral("Water Treatment");
inline const QString famousWater = QStringLiteral("Famous Water");
inline QString userIon(const QString& ionName) { return QStringLiteral("User ") + ionName; }
} // namespace waterTreatment

// The page chosen in Page Setup, for every later print run and preview.
namespace pageSetup {
inline const QString section = QStringLiteral("Page Setup");
inline const QString paperSize = QStringLiteral("Paper Size");   // the paper's short name: "A4", "Letter", ...
inline const QString orientation = QStringLiteral("Orientation"); // "Portrait" or "Landscape"
inline const QString margins = QStringLiteral("Margins");         // left,top,right,bottom in millimetres
} // namespace pageSetup

// Program-wide settings outside the preferences record.
namespace program {
inline const QString section = QStringLiteral("Settings");
inline const QString supportEmail = QStringLiteral("Support Email");
inline const QString backupPath = QStringLiteral("Backup Path");   // the last backup folder
inline const QString checkUpdate = QStringLiteral("Check Update"); // the day the next update check is due
inline const QString updateSite = QStringLiteral("Update Site");   // the web folder of the version file
} // namespace program

} // namespace qv::settingsKeys

#pragma once
// What the tests must not take from the machine they run on, every test
// executable sets itself, before Qt reads the environment: a desktop scales
// its screens, picks a style, a theme and an input method, and has regional
// settings whose numbers, dates and paper differ. The window tests get the
// offscreen screen as it comes, in Fusion, with keys as typed and the C
// locale's regional settings, wherever they run; a test that wants other
// regional settings sets them (QvTest.h). Printers are not looked for: a
// test prints to a file it names, and the paper a default printer would give
// is not the tests' to take.
#include <QByteArray>
#include <QtGlobal>

namespace qv::test {

inline void setTestEnvironment()
{
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI",
                             "QT_USE_PHYSICAL_DPI", "QT_DEVICE_PIXEL_RATIO", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
                             "QT_IM_MODULE", "QT_IM_MODULES", "LANGUAGE"})
        qunsetenv(name);
    // There on every system, whatever locales are installed.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}

} // namespace qv::test

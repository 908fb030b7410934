#pragma once
// The texts the program shows about itself: on the splash, in the About box and
// in the footer of every encyclopedia page.
#include <QString>

namespace qv {

// The copyright notice of the program's version information.
inline QString copyrightNotice() { return QStringLiteral("Copyright \u00A9 2026 Quintavelo Software"); }
// The product's subtitle.
inline QString productSubtitle() { return QStringLiteral("The Home Brewer's Encyclopedia and Recipe Workshop"); }
// The maker's name.
inline QString companyName() { return QStringLiteral("Quintavelo Software"); }
// The comment text of the version information.
inline QString commentText()
{
    return QStringLiteral("Brewing information is given in good faith. Brew with care, keep everything clean, "
                          "and enjoy your beer responsibly.");
}

} // namespace qv

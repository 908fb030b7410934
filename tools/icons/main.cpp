// Draws the program's icon into an icon-theme folder:
//   qv_icons <folder>  ->  <folder>/<n>x<n>/apps/quintavelo2.png
#include "kit/UiArtwork.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

// Saves the product artwork as a PNG at six sizes, each in its own folder, which is made when
// needed. A wrong argument count returns 2; the first folder or picture that fails returns 1,
// leaving the sizes already saved.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_icons <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/quintavelo2.png");
        if (!QDir().mkpath(folder) || !qv::art::productArtwork(size).save(file, "PNG")) {
            std::fprintf(stderr, "qv_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

// Draws the program's icons (kit/UiArtwork, kit/UiKeptIcons.h) into PNG files
// and the resource list the program is built with. A maintainer runs it by
// hand after changing a drawing, and commits what it wrote; the build does not
// run it:
//   cmake --build <build> --target qv_artwork
//   QT_QPA_PLATFORM=offscreen <build>/tools/artwork/qv_artwork src/kit
// writes src/kit/artwork/<group>-<key>-<size>[-disabled].png,
// src/kit/artwork/splash-<picture>-<w>x<h>.png and src/kit/artwork.qrc.
#include "kit/UiArtwork.h"
#include "kit/UiKeptIcons.h"

#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_artwork <kit folder>\n");
        return 2;
    }
    const QString kit = QString::fromLocal8Bit(argv[1]);
    const QString folder = kit + QStringLiteral("/artwork");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "qv_artwork: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/\">\n";
    // One picture into its file, listed under the path the program asks for.
    auto write = [&](const QString& resourcePath, const QPixmap& drawn, QSize size) {
        const QString alias = resourcePath.mid(2); // without ":/"
        const QString file = QStringLiteral("artwork/") + alias.section(QLatin1Char('/'), -1);
        const QImage image = drawn.toImage();
        QSaveFile out(kit + QLatin1Char('/') + file);
        if (image.size() != size || !out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
            std::fprintf(stderr, "qv_artwork: cannot write %s\n", qPrintable(file));
            return false;
        }
        qrc += "    <file alias=\"" + alias.toUtf8() + "\">" + file.toUtf8() + "</file>\n";
        return true;
    };
    for (const qv::art::IconSet& set : qv::art::iconSets()) {
        const QString group = QLatin1String(set.group);
        for (const QString& key : set.keys)
            for (int size : set.sizes)
                if (!write(qv::art::iconResourcePath(group, key, size), qv::art::drawnIconPicture(group, key, size),
                           QSize(size, size)))
                    return 1;
    }
    for (const qv::KeptIconSet& set : qv::keptIconSets()) {
        const QString group = QLatin1String(set.group);
        for (const QString& key : set.keys)
            for (int size : qv::iconkit::iconSizes())
                for (bool disabled : {false, true})
                    if (!write(qv::art::keptIconResourcePath(group, key, size, disabled), set.drawn(key, size, disabled),
                               QSize(size, size)))
                        return 1;
    }
    for (const qv::art::SplashPictureSize& p : qv::art::builtSplashPictures())
        if (!write(qv::art::splashPictureResourcePath(p.picture, p.size), qv::art::drawnSplashPicture(p.picture, p.size),
                   p.size))
            return 1;
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile out(kit + QStringLiteral("/artwork.qrc"));
    if (!out.open(QIODevice::WriteOnly) || out.write(qrc) != qrc.size() || !out.commit()) {
        std::fprintf(stderr, "qv_artwork: cannot write artwork.qrc\n");
        return 1;
    }
    return 0;
}

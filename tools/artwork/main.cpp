// Draws the program's icons (kit/UiArtwork, kit/UiKeptIcons.h) once, at build time, into files
// of their pixels (32-bit premultiplied ARGB, row after row, as the program
// paints them, so a start neither draws nor decodes) and a resource list that
// the program compiles in:
//   qv_artwork <folder>  ->  <folder>/<group>-<key>-<size>[-disabled].argb, <folder>/splash-<picture>-<w>x<h>.argb,
//                            <folder>/artwork.qrc
#include "kit/UiArtwork.h"
#include "kit/UiKeptIcons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_artwork <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "qv_artwork: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/\">\n";
    // One picture's pixels into its file, listed under the path the program asks for.
    auto write = [&](const QString& resourcePath, const QPixmap& drawn, QSize size) {
        const QString alias = resourcePath.mid(2); // without ":/"
        const QString file = alias.section(QLatin1Char('/'), -1);
        const QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QFile pixels(folder + QLatin1Char('/') + file);
        const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
        if (image.size() != size || image.bytesPerLine() != size.width() * 4 ||
            !pixels.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            pixels.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes || !pixels.flush()) {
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
    QFile out(folder + QStringLiteral("/artwork.qrc"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc) != qrc.size() || !out.flush()) {
        std::fprintf(stderr, "qv_artwork: cannot write artwork.qrc\n");
        return 1;
    }
    return 0;
}

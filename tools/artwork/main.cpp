// Draws every picture of the program's catalogue (kit/UiArtwork.h) into its
// PNG file and writes the resource list the program is built with. A
// maintainer runs it by hand after changing a drawing or the catalogue, and
// commits what it wrote; the build does not run it:
//   cmake --build <build> --target qv_artwork
//   QT_QPA_PLATFORM=offscreen <build>/tools/artwork/qv_artwork src/kit
// writes src/kit/artwork/<set>-<key>-<size>[-disabled].png,
// src/kit/artwork/picture-<name>-<w>x<h>.png, src/kit/artwork.qrc and
// src/kit/artwork-letters.txt, the face of the font the letters were drawn in.
#include "Drawings.h"
#include "IconKit.h"

#include <QDir>
#include <QGuiApplication>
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
    // Letters in a font other than the named one would be written as if they were right.
    const QString face = qv::iconkit::letterFace();
    if (face.isEmpty()) {
        std::fprintf(stderr, "qv_artwork: the font %s is not installed (fonts-dejavu-core)\n",
                     qPrintable(qv::iconkit::letterFont(16).family()));
        return 1;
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
        if (drawn.size() != size) {
            std::fprintf(stderr, "qv_artwork: no drawing for %s\n", qPrintable(file));
            return false;
        }
        const QImage image = drawn.toImage();
        QSaveFile out(kit + QLatin1Char('/') + file);
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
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
                for (bool disabled : {false, true})
                    if ((!disabled || set.withDisabledLook) &&
                        !write(qv::art::iconResourcePath(group, key, size, disabled),
                               qv::artwork::drawnIcon(group, key, size, disabled), QSize(size, size)))
                        return 1;
    }
    for (const qv::art::PictureSize& p : qv::art::keptPictures())
        if (!write(qv::art::pictureResourcePath(p.picture, p.size), qv::artwork::drawnPicture(p.picture, p.size), p.size))
            return 1;
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile out(kit + QStringLiteral("/artwork.qrc"));
    if (!out.open(QIODevice::WriteOnly) || out.write(qrc) != qrc.size() || !out.commit()) {
        std::fprintf(stderr, "qv_artwork: cannot write artwork.qrc\n");
        return 1;
    }
    const QByteArray record = qv::iconkit::letterFaceRecord(face);
    QSaveFile letters(qv::iconkit::letterFaceRecordPath(kit));
    if (!letters.open(QIODevice::WriteOnly) || letters.write(record) != record.size() || !letters.commit()) {
        std::fprintf(stderr, "qv_artwork: cannot write %s\n", qPrintable(letters.fileName()));
        return 1;
    }
    return 0;
}

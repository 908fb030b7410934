#pragma once
// What every picture scenario of the screenshot tool shares: the folder the
// pictures go to and the saving of one window's picture.
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace qv::shots {

// The folder named by QV_SCREENSHOTS, made when missing; empty when unset.
inline QString shotFolder()
{
    const QString out = qEnvironmentVariable("QV_SCREENSHOTS");
    if (!out.isEmpty()) QDir().mkpath(out);
    return out;
}

// Shows the window, lets it lay out and paint, and saves its picture as
// `fileName` in the folder. True when the file was written.
inline bool saveShot(QWidget* w, const QString& folder, const QString& fileName)
{
    w->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return w->grab().save(QDir(folder).filePath(fileName));
}

} // namespace qv::shots

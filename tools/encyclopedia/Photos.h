#pragma once
#include <QImage>
#include <QString>

// Draws the encyclopedia photo of that file name; a null image when there is
// no drawing for it.
QImage drawPhoto(const QString& fileName);

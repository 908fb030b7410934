#pragma once
#include <QString>
#include <QStringList>

namespace qv {

// Starts other programs and opens documents and web pages. Programs get an
// argument list, never a shell command line.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    virtual bool openUrl(const QString& url) = 0;      // web page in the system browser
    virtual bool openDocument(const QString& path) = 0; // a local file with the desktop's viewer
};

} // namespace qv

#pragma once
#include <memory>

namespace qv {

class Http;

// Installs the Qt implementations of every seam (message boxes, file dialogs,
// QSettings for "Quintavelo 2", process start, HTTP, termination, events).
// The settings file can be redirected with QV_SETTINGS_FILE (an INI file).
void installQtPlatform();

// A fresh instance of the program's HTTP client (QNetworkAccessManager), for
// exercising it against a local server.
std::unique_ptr<Http> makeQtHttp();

} // namespace qv

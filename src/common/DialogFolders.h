#pragma once
// Which folder the file and folder dialogs start in. It depends on the
// program's folders and settings keys, so it lies above the seams it asks.
#include "platform/FileDialogs.h"

#include <QString>

namespace qv::platform {

// Where a file or folder dialog opens: the remembered folder while it exists
// (never the program folder, which is only read), else the fallback when it
// exists, else the user's documents folder, else the home folder.
QString dialogStartFolder(const QString& remembered, const QString& fallback = QString());

// The file dialogs of a window that remembers its last folder in its own
// settings section under "File Path": the dialog starts there, and the chosen
// file's folder is stored back. Empty after Cancel (nothing is stored then).
QString openFileInRememberedFolder(const QString& section, FileDialogRequest request);
QString saveFileInRememberedFolder(const QString& section, FileDialogRequest request);

} // namespace qv::platform

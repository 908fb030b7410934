#pragma once
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FileDialogs.h"
#include "platform/HelpViewer.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "platform/Terminator.h"

namespace qv::platform {

// The seams in use. main() installs the real ones, test fixtures scripted ones.
// Until something is installed, quiet stand-ins answer (OK / first button,
// in-memory settings, the real clock, nothing started, no network, no help shown).
Prompt& prompt();
FileDialogs& fileDialogs();
SettingsStore& settings();
Clock& clock();
Launcher& launcher();
Http& http();
Terminator& terminator();
EventPump& eventPump();
HelpViewer& helpViewer();

void setPrompt(Prompt* p);
void setFileDialogs(FileDialogs* d);
void setSettings(SettingsStore* s);
void setClock(Clock* c);
void setLauncher(Launcher* l);
void setHttp(Http* h);
void setTerminator(Terminator* t);
void setEventPump(EventPump* e);
void setHelpViewer(HelpViewer* h);

// Puts the quiet stand-ins back.
void resetAll();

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

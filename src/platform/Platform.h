#pragma once
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FileDialogs.h"
#include "platform/FileWrites.h"
#include "platform/HelpViewer.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "platform/Terminator.h"

namespace qv::platform {

// The seams in use. main() installs the real ones, test fixtures scripted ones.
// Until something is installed, quiet stand-ins answer (OK / first button,
// in-memory settings, the real clock, nothing started, no network, no help shown,
// file bytes written as they come).
Prompt& prompt();
FileDialogs& fileDialogs();
SettingsStore& settings();
Clock& clock();
Launcher& launcher();
Http& http();
Terminator& terminator();
EventPump& eventPump();
HelpViewer& helpViewer();
FileWrites& fileWrites();

void setPrompt(Prompt* p);
void setFileDialogs(FileDialogs* d);
void setSettings(SettingsStore* s);
void setClock(Clock* c);
void setLauncher(Launcher* l);
void setHttp(Http* h);
void setTerminator(Terminator* t);
void setEventPump(EventPump* e);
void setHelpViewer(HelpViewer* h);
void setFileWrites(FileWrites* w);

// Puts the quiet stand-ins back.
void resetAll();

} // namespace qv::platform

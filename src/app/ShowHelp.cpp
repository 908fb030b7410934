#include "app/ShowHelp.h"
#include "app/Global.h"
#include "platform/Platform.h"

namespace qv {

namespace {
// The viewer opens the file at its contents; the context id, search page and
// index page are the viewer's own business.
void openHelp(const QString& helpFile)
{
    if (fileExists(helpFile)) platform::launcher().openDocument(helpFile);
}
} // namespace

void showHelpContext(const QString& helpFile, int /*contextId*/) { openHelp(helpFile); }
void showHelpSearch(const QString& helpFile) { openHelp(helpFile); }
void showHelpIndex(const QString& helpFile) { openHelp(helpFile); }

} // namespace qv

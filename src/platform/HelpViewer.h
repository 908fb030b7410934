#pragma once
#include <QString>

namespace qv {

// Shows the program's help: one page of the help file, or its index or search.
// `page` is the page's file name inside the help file ("frmMain.html").
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showPage(const QString& helpFile, const QString& page) = 0;
    virtual void showIndex(const QString& helpFile) = 0;
    virtual void showSearch(const QString& helpFile) = 0;
};

} // namespace qv

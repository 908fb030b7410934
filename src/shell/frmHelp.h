#pragma once
// The program's help window: the help file's contents, index and full-text
// search beside the page being read. One instance; closing only hides it.
#include "kit/UiForm.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QSplitter;
class QTabWidget;

namespace qv {

class HelpPageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpPageBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}
    void setEngine(QHelpEngine* engine) { engine_ = engine; }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine* engine_ = nullptr;
};

class frmHelp : public QWidget {
    Q_OBJECT
public:
    frmHelp();
    ~frmHelp() override;

    // Where the help keeps its collection and search index (written at run
    // time, so not in the program folder). Tests point it elsewhere.
    static void setCollectionFolder(const QString& folder);
    static QString collectionFolder();

    // Opens the help file (if not open already) and shows a page, the index
    // or the search. Returns false when the help file cannot be read.
    bool showPage(const QString& helpFile, const QString& page);
    bool showIndex(const QString& helpFile);
    bool showSearch(const QString& helpFile);

    // The address of a page of the help file.
    static QUrl pageUrl(const QString& page);
    QHelpEngine* engine() const { return engine_; }
    QUrl currentPage() const;
    int currentTab() const;   // 0 contents, 1 index, 2 search

    // ---- controls ----
    QSplitter* splitter = nullptr;
    QTabWidget* tabNavigation = nullptr;
    HelpPageBrowser* txtPage = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool openHelpFile(const QString& helpFile);
    void openUrl(const QUrl& url);
    void selectInContents(const QUrl& url);
    void bringUp();
    void runSearch();

    FormLife life_;
    QHelpEngine* engine_ = nullptr;
    QString helpFile_;
    QWidget* contentsTab_ = nullptr;
    QWidget* indexTab_ = nullptr;
    QWidget* searchTab_ = nullptr;
    QLineEdit* txtIndexFilter_ = nullptr;
};

// Installs the help window as the program's help viewer.
void installHelpWindow();

} // namespace qv

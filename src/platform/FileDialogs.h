#pragma once
#include <QString>

namespace qv {

// What an open or save dialog is asked for. The filter is given as the program
// writes it: "Description|pattern|Description|pattern...".
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;          // 1-based
    QString defaultExt;           // without the dot
    QString startFolder;
    QString fileName;             // proposed name (may hold a folder)
    bool overwritePrompt = true;  // save dialogs only
    bool fileMustExist = true;    // open dialogs only
};

// Open, save and folder dialogs. An empty result means the dialog was cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFile(const FileDialogRequest& request) = 0;
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    virtual QString folder(const QString& title, const QString& startFolder) = 0;
};

// "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*" -> "CSV Files (*.csv);;All Files (*)"
QString qtFilterFromPipes(const QString& pipeFilter);

} // namespace qv

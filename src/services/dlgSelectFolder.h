#pragma once
// The program's folder chooser: a modal dialog over the file system, asked with
// a FolderRequest, answering the chosen folder.
#include "services/SelectFolder.h"
#include "kit/UiForm.h"

#include <QDialog>
#include <QMap>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class dlgSelectFolder : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectFolder(const qv::FolderRequest& request = {}, QWidget* owner = nullptr);
    ~dlgSelectFolder() override;

    // Shows a new chooser modally over owner; returns the chosen folder, "" when left without one.
    static QString showModal(QWidget* owner, const qv::FolderRequest& request);
    // The chosen folder; empty until Save was pressed, and after any other way out.
    QString selectedFolder() const { return selected_; }

    void Form_Load();
    void Drive1_Change();
    void tbMain_ButtonClick(const QString& key); // "Up1Level" or "MakeFolder"
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void Dir1_DblClick(QTreeWidgetItem* item);

    // The directory list's open folder, and opening another one (false when
    // it is not a folder that can be read; the list is then left as it was).
    QString openFolderPath() const { return openPath_; }
    bool openFolder(const QString& path);
    // Re-reads the open folder's subfolders.
    void refreshDir1();

    QLabel* lblTarget = nullptr;
    QComboBox* Drive1 = nullptr;
    QToolBar* tbMain = nullptr;
    QLabel* lblPath = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

public slots:
    void reject() override; // Escape and the close box leave without a folder

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMap<QString, QAction*> toolButtons_; // tbMain's, by key
    qint16 lastDriveIndex = 0;
    qv::FolderRequest request_;
    QString selected_;
    QString openPath_;
    qv::FormLife life_;
};

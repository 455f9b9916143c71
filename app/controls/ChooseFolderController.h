#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/controls/SourceItem.h"

namespace Quorvel::BrightmereApp::Controls {

// The auto-save folder row (ChooseFolderControl.qml shows it): pick another
// folder, or open the one set.
class ChooseFolderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Quorvel::BrightmereApp::Models::SourceItem* folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit ChooseFolderController(QObject* parent = nullptr) : QObject(parent) {}

    Models::SourceItem* folder() const { return folder_; }
    void setFolder(Models::SourceItem* folder);
    bool busy() const { return busy_; }

    // The picker; the new folder replaces the old one, whose token goes back.
    QCoro::Task<> ChooseDirectoryAsync();
    // "PicturesLibrary" when the folder is the Pictures folder, else "Custom";
    // a null text when that cannot be told.
    QString GetChooseFolderControlAction() const;

    Q_INVOKABLE void chooseDirectory();
    Q_INVOKABLE void openDirectory();

Q_SIGNALS:
    void folderChanged();
    void busyChanged();

private:
    QPointer<Models::SourceItem> folder_;
    bool busy_ = false;
};

} // namespace Quorvel::BrightmereApp::Controls

#pragma once
#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <utility>

#include "app/mvvm/BindableBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Models {

// One picture folder of an album, or a source's auto-save folder, as the
// window shows it. The key is a folder-access token or a "$v1-" key that
// carries a path (without one it stands for the Pictures folder).
class SourceItem : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view models.")
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString directoryToken READ directoryToken CONSTANT)
    // A path change is told through displayName only.
    Q_PROPERTY(QString directoryPath READ directoryPath NOTIFY displayNameChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isRemovable READ isRemovable NOTIFY isRemovableChanged)
    // False once a check found the folder out of reach (a disk not plugged
    // in): it stays in the album and is shown so.
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY isAvailableChanged)

public:
    using StorageFolderPtr = Platform::Storage::StorageFolderPtr;

    // From a stored key and path: the label is looked up afterwards.
    SourceItem(QString token, QString path, bool isEnabled, QObject* parent = nullptr);
    SourceItem(const std::pair<QString, QString>& entry, bool isEnabled, QObject* parent = nullptr)
        : SourceItem(entry.first, entry.second, isEnabled, parent) {}
    // From a folder at hand: fails with ArgumentNullException ("folder") for none.
    SourceItem(QString token, const StorageFolderPtr& folder, bool isEnabled, QObject* parent = nullptr);

    QString icon() const;
    QString directoryToken() const { return directoryToken_; }
    QString directoryPath() const { return directoryPath_; }
    QString label() const { return label_; }
    QString displayName() const { return displayName_; }
    bool isEnabled() const { return isEnabled_; }
    bool isRemovable() const { return isRemovable_; }
    bool isAvailable() const { return isAvailable_; }

    void SetDirectoryPath(const QString& path);
    void SetLabel(const QString& label);
    // A blank name is kept as a single space.
    void SetDisplayName(const QString& name);
    void setIsEnabled(bool value) { SetProperty(isEnabled_, value, "isEnabled"); }
    void SetIsRemovable(bool value) { SetProperty(isRemovable_, value, "isRemovable"); }
    void SetIsAvailable(bool value) { SetProperty(isAvailable_, value, "isAvailable"); }

    // Path and label of a folder: ("", "") for none.
    static std::pair<QString, QString> GetFolderInfo(const StorageFolderPtr& folder);
    static QString GetLibraryDisplayName(const StorageFolderPtr& folder);
    void Update(const StorageFolderPtr& folder);

    // The folder by its path, else the Pictures folder for a "$v1-" key, else
    // the folder held under the token; null when it cannot be had.
    QCoro::Task<StorageFolderPtr> GetStorageFolderAsync();
    QCoro::Task<bool> ValidateAsync();
    // Shows the folder in the file manager, or tells the user it is gone.
    QCoro::Task<> OpenFolderAsync();
    Q_INVOKABLE void openFolder();

    // The text shown when a folder cannot be opened: the path in its quotes,
    // or no quotes at all for an empty path.
    static QString UnavailableFolderMessage(const QString& path);

Q_SIGNALS:
    void labelChanged();
    void displayNameChanged();
    void isEnabledChanged();
    void isRemovableChanged();
    void isAvailableChanged();

private:
    QCoro::Task<> InitializeCurrentDirectoryNameAsync();
    void UpdateDisplayName();

    QString directoryToken_;
    QString directoryPath_;
    QString label_;
    QString displayName_ = QStringLiteral(" ");
    bool isEnabled_ = false;
    bool isRemovable_ = false;
    bool isAvailable_ = true;
};

} // namespace Quorvel::BrightmereApp::Models

#pragma once
#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "app/controls/SourceItem.h"
#include "core/Storage/FolderMap.h"

namespace Quorvel::BrightmereApp::Models {

// The folders of an album in their order, as a list model: the row's role
// "item" is the SourceItem. The list owns its items; CollectionChanged follows
// every insertion, removal and reset.
class SourceItemList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY collectionChanged)
public:
    enum Roles { ItemRole = Qt::UserRole + 1 };

    explicit SourceItemList(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(items_.size()); }
    Q_INVOKABLE Quorvel::BrightmereApp::Models::SourceItem* at(int index) const;
    Q_INVOKABLE int indexOf(const Quorvel::BrightmereApp::Models::SourceItem* item) const;
    const std::vector<SourceItem*>& Items() const { return items_; }

    // Takes the item over.
    void Append(SourceItem* item);
    // A new item from a stored key and path, appended (for QML scenes and
    // samples; the pages fill the list from their view models).
    Q_INVOKABLE Quorvel::BrightmereApp::Models::SourceItem* add(const QString& token, const QString& path,
                                                              bool isEnabled);

    // What a target's settings keep of the album, so that it reads back the
    // same: each folder's key with its path for a "$v1-" key (a token keeps
    // no path), and the identifiers of the folders switched off.
    Core::Storage::FolderMap ToFolderMap() const;
    QStringList DisabledFolders() const;
    // How the list of switched-off folders names a folder.
    static QString DisabledName(const SourceItem& item);
    // Removes and deletes the item (later); false when the list does not hold it.
    bool Remove(SourceItem* item);
    void Clear();

Q_SIGNALS:
    void collectionChanged();

private:
    std::vector<SourceItem*> items_;
};

} // namespace Quorvel::BrightmereApp::Models

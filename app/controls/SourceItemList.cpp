/*
 * Keeps the rows in a vector and tells views about changes through the model's begin and end
 * calls. Each change ends with collectionChanged, which also announces count, so the vector is up
 * to date when listeners read it.
 */
#include "app/controls/SourceItemList.h"

#include <algorithm>

#include "data/Settings/SettingsEncodings.h"

namespace Quorvel::BrightmereApp::Models {

// The list is flat: a valid parent is a row, and rows have no children.
int SourceItemList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant SourceItemList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count() || role != ItemRole) return {};
    return QVariant::fromValue(items_[static_cast<size_t>(index.row())]);
}

QHash<int, QByteArray> SourceItemList::roleNames() const { return {{ItemRole, "item"}}; }

SourceItem* SourceItemList::at(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

int SourceItemList::indexOf(const SourceItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void SourceItemList::Append(SourceItem* item) {
    if (!item) return;
    // With a parent set, the QML engine does not take over and collect the item that add() returns
    // to it.
    item->setParent(this);
    // The new row's number is the count before the insertion: with three items held, row 3 comes
    // in.
    beginInsertRows({}, count(), count());
    items_.push_back(item);
    endInsertRows();
    Q_EMIT collectionChanged();
}

SourceItem* SourceItemList::add(const QString& token, const QString& path, bool isEnabled) {
    auto* item = new SourceItem(token, path, isEnabled);
    Append(item);
    return item;
}

Core::Storage::FolderMap SourceItemList::ToFolderMap() const {
    Core::Storage::FolderMap map;
    for (const auto* item : items_) {
        const QString& key = item->directoryToken();
        // A "$v1-" key keeps its path even when that is blank, while a token gets nullopt, so the
        // two kinds stay apart.
        if (key.startsWith(Core::Storage::PathKeyPrefix))
            map.set(key, item->directoryPath());
        else
            map.set(key, std::nullopt);
    }
    return map;
}

QString SourceItemList::DisabledName(const SourceItem& item) {
    return Data::Containers::Encodings::FolderId(item.directoryToken(), item.directoryPath());
}

QStringList SourceItemList::DisabledFolders() const {
    QStringList disabled;
    for (const auto* item : items_)
        if (!item->isEnabled()) disabled << DisabledName(*item);
    return disabled;
}

bool SourceItemList::Remove(SourceItem* item) {
    const int index = indexOf(item);
    if (index < 0) return false;
    beginRemoveRows({}, index, index);
    items_.erase(items_.begin() + index);
    endRemoveRows();
    // Deleted later, since the call may come from one of the item's own handlers or while a
    // delegate still uses it.
    item->deleteLater();
    Q_EMIT collectionChanged();
    return true;
}

void SourceItemList::Clear() {
    beginResetModel();
    for (auto* item : items_) item->deleteLater();
    items_.clear();
    endResetModel();
    Q_EMIT collectionChanged();
}

} // namespace Quorvel::BrightmereApp::Models

// The slideshow's folders of a target page, kept in step with the target's
// stored folder map and its list of switched-off folders.
#include <QPointer>
#include <algorithm>

#include "app/pages/target/TargetViewModel.h"
#include "core/Storage/FolderMap.h"
#include "core/Storage/StorageHelper.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Storage::DefaultFolderKey;
using Models::SourceItem;

void TargetViewModel::FollowAlbumItem(SourceItem* item) {
    if (!item) return;
    albumKnown_.emplace_back(item);
    connect(item, &SourceItem::isEnabledChanged, this, [this] {
        if (!disposeBegun_) WriteDisabledList();
    });
}

QCoro::Task<> TargetViewModel::InitializeAlbumSources() {
    if (isSlideshowOptionSelected_ && !albumSources_ && !disposeBegun_) {
        albumSources_ = new Models::SourceItemList(this);
        Q_EMIT albumSourcesChanged();
        const auto map = container_->SlideshowDirectories();
        const auto active = container_->SlideshowActiveDirectories();
        for (const auto& [key, path] : map) {
            const auto found = active.find(key);
            const bool enabled = found != active.end() && found->second == path;
            auto* item = new SourceItem(key, path.value_or(QString()), enabled);
            albumSources_->Append(item);
            FollowAlbumItem(item);
        }
        connect(albumSources_, &Models::SourceItemList::collectionChanged, this,
                &TargetViewModel::AlbumSources_CollectionChanged);
    }
    co_await ValidateAlbum();
}

QCoro::Task<> TargetViewModel::ValidateAlbum() {
    if (!albumSources_) co_return;
    QPointer<TargetViewModel> self(this);
    // One validation at a time, and the user's edits meanwhile are kept: each
    // item is checked where it stands when its turn comes.
    auto lock = albumLock_;
    auto hold = co_await lock->LockAsync();
    if (!self || !albumSources_ || disposeBegun_) co_return;
    bool changed = false;
    std::vector<QPointer<SourceItem>> items;
    for (auto* item : albumSources_->Items()) items.emplace_back(item);
    for (const auto& item : items) {
        if (!item) continue;
        const bool reachable = co_await item->ValidateAsync();
        if (!self || !albumSources_) co_return;
        if (reachable || !item || albumSources_->indexOf(item) < 0) continue;
        const QString token = item->directoryToken();
        albumValidating_ = true;
        albumSources_->Remove(item);
        albumValidating_ = false;
        Core::Helpers::StorageHelper::RemoveFromFutureAccessList(token, 1);
        changed = true;
    }
    if (albumSources_->count() == 0) {
        albumValidating_ = true;
        auto* fallback = new SourceItem(DefaultFolderKey, QStringLiteral(" "), true);
        albumSources_->Append(fallback);
        albumValidating_ = false;
        // Followed like every other folder, so switching it off is stored too.
        FollowAlbumItem(fallback);
        changed = true;
    }
    if (!changed) co_return;
    WriteAlbumMap();
    // Keep only the switched-off entries that still name a folder of the album
    // (named as the disabled list names them).
    QStringList names;
    for (auto* item : albumSources_->Items()) names << Models::SourceItemList::DisabledName(*item);
    QStringList kept;
    for (const QString& disabled : container_->SlideshowDisabledDirectories())
        if (names.contains(disabled)) kept << disabled;
    container_->SetSlideshowDisabledDirectories(kept);
}

void TargetViewModel::AlbumSources_CollectionChanged() {
    if (!albumSources_ || albumValidating_ || disposeBegun_) return;
    // Follow the items the control added; the control itself gives back the
    // tokens of the folders it removed.
    const auto& items = albumSources_->Items();
    albumKnown_.erase(std::remove_if(albumKnown_.begin(), albumKnown_.end(),
                                     [&](const QPointer<SourceItem>& known) {
                                         return !known ||
                                                std::find(items.begin(), items.end(), known.data()) == items.end();
                                     }),
                      albumKnown_.end());
    for (auto* item : items) {
        const bool known = std::any_of(albumKnown_.begin(), albumKnown_.end(),
                                       [&](const QPointer<SourceItem>& k) { return k.data() == item; });
        if (!known) FollowAlbumItem(item);
    }
    WriteAlbumMap();
}

void TargetViewModel::WriteAlbumMap() { container_->SetSlideshowDirectories(albumSources_->ToFolderMap()); }

void TargetViewModel::WriteDisabledList() {
    if (albumSources_) container_->SetSlideshowDisabledDirectories(albumSources_->DisabledFolders());
}

} // namespace Quorvel::BrightmereApp::ViewModels

// The slideshow's folders of a target page, kept in step with the target's
// stored folder map and its list of switched-off folders.
#include <QPointer>
#include <QSet>
#include <algorithm>

#include "app/controls/AlbumController.h"
#include "app/pages/target/TargetViewModel.h"
#include "core/Storage/FolderMap.h"
#include "data/Settings/SettingsEncodings.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Storage::DefaultFolderKey;
namespace Encodings = Data::Containers::Encodings;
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
        const QStringList stored = container_->SlideshowDisabledDirectories();
        const QSet<QString> disabled(stored.begin(), stored.end());
        // The album shows no more folders than it takes; the rest of a longer
        // stored list stays stored as it is.
        int shown = 0;
        auto next = active.begin();
        for (const auto& [key, path] : map) {
            if (shown == Controls::AlbumController::MaximumFolders) {
                albumUnread_.append(key, path);
                for (const QString& id : Encodings::FolderIds(key, path))
                    if (disabled.contains(id)) albumUnreadDisabled_ << id;
                continue;
            }
            ++shown;
            // The active map keeps the map's order: one pass finds each entry.
            const bool enabled = next != active.end() && next->first == key && next->second == path;
            if (enabled) ++next;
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
    std::vector<QPointer<SourceItem>> items;
    for (auto* item : albumSources_->Items()) items.emplace_back(item);
    for (const auto& item : items) {
        if (!item) continue;
        const bool reachable = co_await item->ValidateAsync();
        if (!self || !albumSources_) co_return;
        // A folder out of reach (a disk not plugged in) is kept, stored and
        // shown as unavailable: it comes back when it can be reached again.
        if (item) item->SetIsAvailable(reachable);
    }
    if (albumSources_->count() > 0) co_return;
    albumValidating_ = true;
    auto* fallback = new SourceItem(DefaultFolderKey, QStringLiteral(" "), true);
    albumSources_->Append(fallback);
    albumValidating_ = false;
    // Followed like every other folder, so switching it off is stored too.
    FollowAlbumItem(fallback);
    WriteAlbumMap();
    // Keep only the switched-off entries that still name a folder of the album
    // (named as the disabled list names them).
    QStringList names = albumUnreadDisabled_;
    for (auto* item : albumSources_->Items())
        names << Encodings::FolderIds(item->directoryToken(), item->directoryPath());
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

void TargetViewModel::WriteAlbumMap() {
    Core::Storage::FolderMap map = albumSources_->ToFolderMap();
    for (const auto& [key, path] : albumUnread_)
        if (!map.contains(key)) map.append(key, path);
    container_->SetSlideshowDirectories(map);
}

void TargetViewModel::WriteDisabledList() {
    if (!albumSources_) return;
    QStringList disabled = albumSources_->DisabledFolders();
    for (const QString& id : albumUnreadDisabled_)
        if (!disabled.contains(id)) disabled << id;
    container_->SetSlideshowDisabledDirectories(disabled);
}

} // namespace Quorvel::BrightmereApp::ViewModels

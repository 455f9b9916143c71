/*
 * Keeps an album's folder list and its action rows in step. A change in the list runs
 * OnSourcesChanged, which sets the mode, and the mode decides the rows. Adding goes from
 * actionClicked through the folder picker to an append; removals go through Drop, which also
 * releases the folder's token. While the album is recursive, folders lying inside a newly added
 * one are dropped, and switching recursion on clears out those already nested.
 */
#include "app/controls/AlbumController.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "app/controls/FolderChoice.h"
#include "app/controls/FolderPaths.h"
#include "core/Enums/ExceptionCode.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp::Controls {

namespace {
using Enums::AlbumMode;
using Models::SourceItem;
const QString AddFolderKey = QStringLiteral("add-folder");
const QString AddCustomAlbumKey = QStringLiteral("add-custom-album");
const QString AddIcon = QStringLiteral("list-add-symbolic");
const QString Category = QStringLiteral("AlbumControl");
} // namespace

AlbumController::AlbumController(QObject* parent) : QObject(parent) {
    setSources(new Models::SourceItemList(this));
}

void AlbumController::setMode(AlbumMode mode) {
    const bool changed = mode_ != mode;
    mode_ = mode;
    // Runs even for an unchanged mode: the constructor's first pass may set the value mode_
    // already has, and the rows still have to be made.
    UpdateActionsList();
    if (changed) Q_EMIT modeChanged();
}

void AlbumController::setIsRecursive(bool value) {
    if (isRecursive_ == value) return;
    isRecursive_ = value;
    Q_EMIT isRecursiveChanged();
    // Switching recursion off does not bring back the folders dropped here.
    if (value) OptimizeSources();
}

void AlbumController::setSources(Models::SourceItemList* sources) {
    if (sources_ == sources) return;
    // Without this the former list would go on driving the mode. That list is only let go, not
    // deleted.
    QObject::disconnect(sourcesConnection_);
    sources_ = sources;
    if (sources_) {
        sourcesConnection_ = connect(sources_, &Models::SourceItemList::collectionChanged, this,
                                     &AlbumController::OnSourcesChanged);
        OnSourcesChanged();
    }
    Q_EMIT sourcesChanged();
}

// The rows stay owned by the controller, and the pointers are good only until UpdateActionsList
// replaces them.
QList<QObject*> AlbumController::actions() const {
    QList<QObject*> list;
    for (auto* a : actions_) list << a;
    return list;
}

void AlbumController::OnSourcesChanged() {
    const int n = sources_ ? sources_->count() : 0;
    // The last folder cannot be removed: with one item the flag is false, with two it is true for
    // both.
    if (sources_)
        for (auto* item : sources_->Items()) item->SetIsRemovable(n > 1);
    // Reaching MaximumFolders turns the album read-only, which leaves no rows; removing one folder
    // brings the add row back. A mode set from elsewhere lasts until the next change of the list.
    setMode(n < MaximumFolders ? AlbumMode::ExistingFolders : AlbumMode::ReadOnly);
}

void AlbumController::UpdateActionsList() {
    const auto label = [](const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); };
    QList<Models::ActionItem*> next;
    if (mode_ == AlbumMode::ExistingFolders || mode_ == AlbumMode::ExistingFoldersAndCustom)
        next << new Models::ActionItem(AddFolderKey, AddIcon, label("AlbumControl_Action_AddFolder"), this);
    if (mode_ == AlbumMode::Custom || mode_ == AlbumMode::ExistingFoldersAndCustom)
        next << new Models::ActionItem(AddCustomAlbumKey, AddIcon, label("AlbumControl_Action_AddCustomAlbum"), this);
    // The same keys again change nothing a view would see.
    QStringList before, after;
    for (auto* a : actions_) before << a->actionKey();
    for (auto* a : next) after << a->actionKey();
    if (before == after) {
        // With "add-folder" before and after, the new rows are thrown away and no signal is sent,
        // so views keep the objects they show.
        qDeleteAll(next);
        return;
    }
    qDeleteAll(actions_);
    actions_ = next;
    Q_EMIT actionsChanged();
}

void AlbumController::actionClicked(const QString& actionKey) {
    // busy_ keeps a second click from opening another picker while one is open.
    if (actionKey != AddFolderKey || busy_) return;
    busy_ = true;
    Q_EMIT busyChanged();
    // The picker can outlast the controller; the closing callback then finds a null pointer and
    // does nothing.
    QPointer<AlbumController> self(this);
    Core::Threading::FireAndForget(OpenAndChooseFolderAsync(), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("OpenAndChooseFolderAsync"), [self] {
                                       if (!self) return;
                                       self->busy_ = false;
                                       Q_EMIT self->busyChanged();
                                   });
}

void AlbumController::sourceClicked(SourceItem* item) {
    if (item) item->openFolder();
}

void AlbumController::removeSource(SourceItem* item) {
    if (!sources_ || !item || sources_->indexOf(item) < 0) return;
    Drop({item});
}

void AlbumController::Drop(const std::vector<SourceItem*>& items) {
    for (auto* item : items) {
        // Copied before Remove, after which the item may no longer be there to ask.
        const QString token = item->directoryToken();
        if (!sources_ || !sources_->Remove(item)) continue;
        // The folder's own entry in the settings may still name the token.
        FolderChoice::Release(token, 1);
    }
}

QCoro::Task<> AlbumController::OpenAndChooseFolderAsync() {
    QPointer<AlbumController> self(this);
    bool failed = false;
    try {
        auto picking = FolderChoice::PickAsync(
            this, {QStringLiteral("ChooseFolderCommitButtonText_Add"), true, Category});
        auto picked = co_await std::move(picking);
        // Ends here when the user cancelled or the controller went away during the wait; no member
        // may be touched before this check.
        if (!picked || !self) co_return;
        const QString path = picked->Folder->Path();
        const QString& token = picked->Token;
        // A folder counts as present by path or by token, and two entries with null paths count as
        // the same one.
        const bool present = sources_ && std::any_of(sources_->Items().begin(), sources_->Items().end(),
                                                     [&](SourceItem* s) {
                                                         return (s->directoryPath().isNull() && path.isNull()) ||
                                                                FolderPaths::AreSame(s->directoryPath(), path) ||
                                                                s->directoryToken() == token;
                                                     });
        if (present) {
            // Nobody will store this token: give it back at once.
            FolderChoice::Release(token, 0);
        } else if (sources_) {
            // Collected first and dropped after the append: removing inside the loop would change
            // the list being walked. With /a/b in a recursive album, adding /a gives two entries,
            // then one, so the list is never empty in between.
            std::vector<SourceItem*> inside;
            if (isRecursive_)
                for (auto* s : sources_->Items())
                    if (FolderPaths::IsSameOrInside(s->directoryPath(), path)) inside.push_back(s);
            sources_->Append(new SourceItem(token, picked->Folder, true));
            Drop(inside);
        }
        // Tracked also when the folder was already in the album.
        Core::Telemetry::TrackAction(Category, picked->Folder->DisplayName().isEmpty() ? QStringLiteral("PicturesLibrary")
                                                                                      : QStringLiteral("Custom"));
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the flag carries the failure out to
        // the report below.
        failed = true;
    }
    if (failed) {
        auto reporting = FolderChoice::ReportUnexpectedAsync(Category);
        co_await std::move(reporting);
    }
}

// Take /p, /p/q/r and /p again, each with its own token. The first stays; the second misses at
// /p/q and hits at /p; the third finds the first under its own path. The last two are dropped.
void AlbumController::OptimizeSources() {
    if (!isRecursive_ || !sources_ || sources_->count() == 0) return;
    const auto& items = sources_->Items();
    // Each item by its cleaned path, in album order: an item is looked up
    // under its own path and each folder above it, never against every other.
    QHash<QString, std::vector<size_t>> byPath;
    // Runs parallel to items. An item without a path keeps an empty entry, so it is neither
    // dropped nor a reason to drop another.
    std::vector<QString> paths(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->directoryPath().isEmpty()) continue;
        paths[i] = FolderPaths::Cleaned(items[i]->directoryPath());
        byPath[paths[i]].push_back(i);
    }
    std::vector<SourceItem*> nested;
    for (size_t i = 0; i < items.size(); ++i) {
        if (paths[i].isEmpty()) continue;
        const QString& token = items[i]->directoryToken();
        // Entries sharing a token do not count against each other: dropping one releases the token
        // that the other still names.
        const auto other = [&](size_t j) { return j != i && items[j]->directoryToken() != token; };
        // Of two entries for one folder the first stays.
        bool inside = false;
        for (size_t j : byPath.value(paths[i])) {
            // Indexes were pushed in ascending order, so from here on there are only the item
            // itself and later ones.
            if (j >= i) break;
            if (other(j)) inside = true;
        }
        // Climbs one folder at a time until Parent returns an empty string. Album order does not
        // matter here: a containing folder counts even if it was added later.
        for (QString folder = FolderPaths::Parent(paths[i]); !inside && !folder.isEmpty();
             folder = FolderPaths::Parent(folder)) {
            const auto found = byPath.constFind(folder);
            if (found != byPath.cend()) inside = std::any_of(found->begin(), found->end(), other);
        }
        if (inside) nested.push_back(items[i]);
    }
    // Left to the end because items refers to the live list and byPath holds positions in it; a
    // removal during the loop would shift both.
    Drop(nested);
}

} // namespace Quorvel::BrightmereApp::Controls

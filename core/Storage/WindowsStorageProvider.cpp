/*
 * Picks the next picture file from a map of folders, at random or in name order. Both ways resolve
 * a map entry to a folder and list its files through GetFilesAsync. The random way keeps the
 * folder being walked in rootFolder_ and its query in rootQuery_, so that the count and the
 * indexed lookups share one query; a random call therefore needs the provider to itself until it
 * completes. It also removes fruitless entries from the caller's map. The ordered way leaves the
 * map alone: it joins the folders of all entries and walks them as a ring from the folder shown
 * last.
 */
#include "core/Storage/WindowsStorageProvider.h"

#include <QSet>
#include <algorithm>
#include <numeric>

#include "core/Storage/NaturalStringComparer.h"
#include "core/Storage/StorageHelper.h"
#include "core/Storage/WindowsFile.h"
#include "platform/Storage/Collation.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Storage/SecureRandom.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Core::Storage {

namespace S = Platform::Storage;
using Helpers::StorageHelper;

namespace {

[[noreturn]] void ThrowNoFolder() {
    throw Platform::InvalidOperationException(
        QStringLiteral("You need to use WindowsStorageProvider(folder) constructor to use this API!"));
}

// The part of an id after its last "\" (the whole text when it has none).
QString NamePart(const QString& id) { return id.mid(id.lastIndexOf(QLatin1Char('\\')) + 1); }

// Drops later occurrences of a folder already listed.
std::vector<S::StorageFolderPtr> WithoutRepeats(std::vector<S::StorageFolderPtr> folders) {
    // Folders are the same when their FolderRelativeId is; the first occurrence keeps its place,
    // and null entries are dropped as well.
    QSet<QString> seen;
    std::vector<S::StorageFolderPtr> out;
    for (auto& f : folders)
        if (f && !seen.contains(f->FolderRelativeId())) {
            // The id has to be read before the move below empties f.
            seen.insert(f->FolderRelativeId());
            out.push_back(std::move(f));
        }
    return out;
}

} // namespace

WindowsStorageProvider::WindowsStorageProvider(bool isRecursive) : isRecursive_(isRecursive) {}

bool WindowsStorageProvider::IsNeedToTrackException(const Platform::Exception* exception) {
    // A null exception gives false too, so false means there is nothing to track, not that the
    // disk is full.
    return exception && exception->HResult() != S::HResults::DiskFull;
}

bool WindowsStorageProvider::IsNeedToTrackException(std::exception_ptr exception) {
    if (!exception) return false;
    const auto e = Platform::ToException(exception);
    return IsNeedToTrackException(e.get());
}

std::uint32_t WindowsStorageProvider::GetRandomIndex(std::uint32_t from, std::uint32_t to) {
    if (from >= to)
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("from"),
            QStringLiteral("Invalid random range! (from inclusive: %1, to exclusive: %2)").arg(from).arg(to));
    // The largest offset from `from`, not the number of values: 0 to 6 gives 5.
    const std::uint32_t range = to - from - 1;
    if (range == 0) return from;
    std::uint32_t mask = range;
    // Copies the highest set bit into each lower position, which gives the smallest all-ones mask
    // that covers range: 5 (binary 101) becomes 7 (111).
    for (int shift = 1; shift < 32; shift <<= 1) mask |= mask >> shift;
    for (;;) {
        const std::uint32_t r = S::SecureRandomUInt32() & mask;
        // Draws above range are thrown away, because folding them back with a modulo would favour
        // the low values. With range 5 and mask 7, a 6 or 7 is drawn again. More than half of the
        // masked values always fit, so the loop needs fewer than two draws on average.
        if (r <= range) return from + r;
    }
}

bool WindowsStorageProvider::PassesCloudFilter(const S::StorageFile& file) const {
    return !cloudFileProviderDisabled_ || (file.Attributes() & S::FileAttributes::LocallyIncomplete) == 0;
}

// ---- resolving a map entry

QCoro::Task<S::StorageFolderPtr> WindowsStorageProvider::ResolveAsync(QString key, std::optional<QString> value) {
    // The value decides before the key does. No value and a key without the prefix means a token;
    // a value that is not blank is opened as a path, whatever the key; the rest, a prefixed key
    // without a value or a blank value, means the Pictures folder.
    if (!value && !key.startsWith(PathKeyPrefix)) {
        auto item = co_await StorageHelper::GetItemFromFutureAccessListAsync(key);
        // A token may stand for a file; the cast then gives null, just as for a token that no
        // longer resolves.
        co_return std::dynamic_pointer_cast<S::StorageFolder>(item);
    }
    if (value && !value->trimmed().isEmpty()) co_return co_await StorageHelper::TryGetFolderFromPathAsync(*value);
    co_return S::KnownFolders::PicturesLibrary(); // its failure is the caller's
}

// ---- queries

std::shared_ptr<S::FolderQuery> WindowsStorageProvider::QueryFor(const FolderPtr& folder) {
    // Compares pointers, not ids: another object for the same folder gets a fresh query. The
    // root's query is created on first use and kept until GetNextRandomFileAsync resets it.
    if (rootFolder_ && folder == rootFolder_) {
        if (!rootQuery_) rootQuery_ = folder->CreateDeepFolderQuery();
        return rootQuery_;
    }
    return folder->CreateDeepFolderQuery();
}

QCoro::Task<std::uint32_t> WindowsStorageProvider::GetFoldersCountAsync(FolderPtr folder, bool recursive) {
    if (!folder) ThrowNoFolder();
    // Zero subfolders leaves WalkRootAsync with the root folder alone, which is what a search
    // without recursion means. A failed count below has the same effect.
    if (!recursive) co_return 0u;
    auto query = QueryFor(folder);
    try {
        co_return co_await query->GetItemCountAsync();
    } catch (...) {}
    co_return 0u;
}

QCoro::Task<S::StorageFolderPtr> WindowsStorageProvider::GetRecursiveFolderAsync(FolderPtr folder,
                                                                                 std::uint32_t index) {
    if (!folder) ThrowNoFolder();
    auto query = QueryFor(folder);
    try {
        // Fetches a single folder at that position, so a random walk need not load the whole list.
        // An index past the end gives an empty list and so null.
        auto folders = co_await query->GetFoldersAsync(index, 1);
        if (!folders.empty()) co_return folders.front();
    } catch (...) {}
    co_return {};
}

QCoro::Task<std::vector<S::StorageFolderPtr>> WindowsStorageProvider::GetRecursiveFoldersAsync(FolderPtr folder) {
    if (!folder) ThrowNoFolder();
    auto query = QueryFor(folder);
    try {
        co_return co_await query->GetFoldersAsync();
    } catch (...) {}
    co_return std::vector<S::StorageFolderPtr>{};
}

QCoro::Task<std::vector<S::StorageFilePtr>> WindowsStorageProvider::GetFilesAsync(FolderPtr folder,
                                                                                  QStringList fileTypes) {
    try {
        // A null folder and a failed query both give an empty list, so the choosing code simply
        // moves on to the next folder.
        if (folder) co_return co_await folder->QueryFilesAsync(fileTypes);
    } catch (...) {}
    co_return std::vector<S::StorageFilePtr>{};
}

QCoro::Task<S::StorageFilePtr> WindowsStorageProvider::TryGetRandomFileAsync(FolderPtr folder, QStringList fileTypes,
                                                                             QString excludedId) {
    try {
        auto files = co_await GetFilesAsync(folder, fileTypes);
        std::vector<S::StorageFilePtr> candidates;
        // An empty excludedId rules nothing out. The comparison is case-sensitive, unlike the
        // search for the current file in ChooseInFolderListAsync.
        for (auto& f : files)
            if (PassesCloudFilter(*f) && (excludedId.isEmpty() || f->FolderRelativeId() != excludedId))
                candidates.push_back(std::move(f));
        // GetRandomIndex throws for an empty range, so no candidates has to be settled first.
        if (candidates.empty()) co_return {};
        co_return candidates[GetRandomIndex(0, static_cast<std::uint32_t>(candidates.size()))];
    } catch (...) {}
    co_return {};
}

QCoro::Task<std::vector<S::StorageFolderPtr>>
WindowsStorageProvider::GetOrderedFolderAndSubFoldersAsync(FolderPtr folder) {
    if (!folder) co_return std::vector<S::StorageFolderPtr>{};
    auto subfolders = co_await GetRecursiveFoldersAsync(folder);
    // The folder itself comes first and takes no part in the sorting below.
    std::vector<S::StorageFolderPtr> out{folder};
    if (subfolders.empty()) co_return out;
    // Sorts by bare name, so depth does not matter: with subfolders "b" and "b/a" the order is the
    // folder, "a", "b". The stable sort keeps folders of equal name in the order the query gave.
    std::stable_sort(subfolders.begin(), subfolders.end(),
                     [](const S::StorageFolderPtr& a, const S::StorageFolderPtr& b) {
                         return S::Compare(a->Name(), b->Name()) < 0;
                     });
    out.insert(out.end(), subfolders.begin(), subfolders.end());
    co_return WithoutRepeats(std::move(out));
}

QCoro::Task<std::vector<S::StorageFolderPtr>>
WindowsStorageProvider::GetOrderedFolderAndSubFoldersAsync(QString key, std::optional<QString> value, bool recursive) {
    auto folder = co_await ResolveAsync(key, value);
    if (!folder) co_return std::vector<S::StorageFolderPtr>{};
    if (!recursive) co_return std::vector<S::StorageFolderPtr>{folder};
    co_return co_await GetOrderedFolderAndSubFoldersAsync(folder);
}

// ---- random choice

QCoro::Task<IFilePtr> WindowsStorageProvider::GetNextRandomFileAsync(FolderMap* folders, QString currentFileName,
                                                                     QStringList fileTypeFilter) {
    FolderMap empty;
    FolderMap& map = folders ? *folders : empty;
    // Goes into the caller's map when one was given, and stays there if it yields a file.
    if (map.empty()) map.insert(DefaultFolderKey, std::nullopt);
    while (!map.empty()) {
        const auto keys = map.keys();
        // Each entry has the same chance, however many files it holds.
        const QString key = keys[GetRandomIndex(0, static_cast<std::uint32_t>(keys.size()))];
        // A failure to get the Pictures folder leaves through here, with the entry still in the
        // map.
        auto folder = co_await ResolveAsync(key, map.at(key));
        if (folder) {
            rootFolder_ = folder;
            // A query kept from another root would count and index the wrong folders.
            rootQuery_.reset();
            IFilePtr file;
            std::exception_ptr failure;
            try {
                file = co_await WalkRootAsync(currentFileName, fileTypeFilter);
            } catch (...) {
                // Held back so that both members are cleared on the way out of a failed walk too;
                // the error is rethrown right after.
                failure = std::current_exception();
            }
            rootFolder_.reset();
            rootQuery_.reset();
            if (failure) std::rethrow_exception(failure);
            if (file) co_return file;
        }
        // Reached when the entry gave no folder or no other file, which includes a folder whose
        // only match is the file shown last. Each round thus shrinks the map, so the loop ends,
        // and a null answer means the map is now empty.
        map.remove(key);
    }
    co_return {};
}

// Draws the root folder and its subfolders in random order, each at most once,
// until one holds a file that is not the one shown last.
QCoro::Task<IFilePtr> WindowsStorageProvider::WalkRootAsync(QString currentFileName, QStringList fileTypes) {
    if (!rootFolder_) ThrowNoFolder();
    // The same pointer as rootFolder_, which is what makes QueryFor answer with the cached query.
    const FolderPtr root = rootFolder_;
    // Slot 0 is the root and slot k the subfolder at index k - 1: three subfolders give slots 0 to
    // 3.
    const std::uint32_t slots = co_await GetFoldersCountAsync(root, isRecursive_) + 1;
    std::vector<std::uint32_t> untried(slots);
    std::iota(untried.begin(), untried.end(), 0u);
    while (!untried.empty()) {
        const std::uint32_t pick = GetRandomIndex(0, static_cast<std::uint32_t>(untried.size()));
        const std::uint32_t slot = untried[pick];
        // Fills the gap with the last slot instead of shifting the rest: taking position 1 from 0,
        // 1, 2, 3 leaves 0, 3, 2. The order is free to change because each pick is random.
        untried[pick] = untried.back();
        untried.pop_back();
        // (No co_await inside ?: — GCC 12 mishandles the copies there.)
        FolderPtr folder = root;
        if (slot > 0) folder = co_await GetRecursiveFolderAsync(root, slot - 1);
        // The folder may have gone since the count. Its slot is already removed, so skipping it
        // cannot loop forever.
        if (!folder) continue;
        auto file = co_await TryGetRandomFileAsync(folder, fileTypes, currentFileName);
        // Made without a folder, so ParentFolder() of a randomly chosen file is null.
        if (file) co_return std::make_shared<WindowsFile>(file);
    }
    co_return {};
}

// ---- ordered choice

QCoro::Task<IFilePtr> WindowsStorageProvider::GetNextFileByOrderAsync(const FolderMap* folders,
                                                                      QString currentFolderName,
                                                                      QString currentFileName,
                                                                      QStringList fileTypeFilter) {
    if (!folders) throw Platform::ArgumentNullException(QStringLiteral("folders"));
    // Every entry is resolved at once; the lists are joined in map order.
    std::vector<QCoro::Task<std::vector<FolderPtr>>> pending;
    for (const auto& [key, value] : *folders)
        pending.push_back(GetOrderedFolderAndSubFoldersAsync(key, value, isRecursive_));
    std::vector<FolderPtr> joined;
    std::exception_ptr failure;
    // Each task is awaited even after one has failed, so none is left unfinished. The first
    // failure in map order is kept and outweighs the lists that did arrive.
    for (auto& task : pending) {
        try {
            auto list = co_await std::move(task);
            joined.insert(joined.end(), list.begin(), list.end());
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    // An entry that is also a subfolder of an earlier entry is visited once, at the earlier place.
    std::vector<FolderPtr> distinct = WithoutRepeats(std::move(joined));
    co_return co_await ChooseInFolderListAsync(std::move(distinct), currentFolderName, currentFileName, fileTypeFilter);
}

QCoro::Task<IFilePtr> WindowsStorageProvider::ChooseInFolderListAsync(std::vector<FolderPtr> folders,
                                                                      QString currentFolderName,
                                                                      QString currentFileName, QStringList fileTypes) {
    // Also reached when entries exist but none of them resolved, so the choice then falls back to
    // the default folder.
    if (folders.empty())
        folders = co_await GetOrderedFolderAndSubFoldersAsync(DefaultFolderKey, std::nullopt, isRecursive_);
    if (folders.empty()) co_return {};
    const std::size_t count = folders.size();

    // Stays 0 when no folder was shown last or when it cannot be identified.
    std::size_t start = 0;
    if (!currentFolderName.trimmed().isEmpty()) {
        auto byId = std::find_if(folders.begin(), folders.end(),
                                 [&](const FolderPtr& f) { return f->FolderRelativeId() == currentFolderName; });
        if (byId != folders.end()) {
            start = static_cast<std::size_t>(byId - folders.begin());
        } else {
            // The id may no longer match, so the last part is tried as a name: "x\Trips" finds a
            // folder called "Trips". With two of that name the match is ambiguous, and the walk
            // starts at the first folder instead.
            const QString name = NamePart(currentFolderName);
            std::vector<std::size_t> byName;
            for (std::size_t i = 0; i < count; ++i)
                if (folders[i]->Name().compare(name, Qt::CaseInsensitive) == 0) byName.push_back(i);
            if (byName.size() == 1) start = byName.front();
        }
    }

    // from may equal the number of files; the loop then does not run and the null sends the walk
    // to the next folder.
    auto firstPassing = [this](const std::vector<S::StorageFilePtr>& files, std::size_t from) -> S::StorageFilePtr {
        for (std::size_t i = from; i < files.size(); ++i)
            if (PassesCloudFilter(*files[i])) return files[i];
        return nullptr;
    };

    // The starting folder is visited twice at most: the choice ends.
    for (std::size_t visit = 0; visit <= count; ++visit) {
        // Wraps around: with three folders and start 2 the visits go 2, 0, 1, 2. The last visit
        // ignores the current file, so the files before it get their turn, and finally the file
        // itself if there is no other.
        const FolderPtr& folder = folders[(start + visit) % count];
        const auto files = co_await GetFilesAsync(folder, fileTypes);
        S::StorageFilePtr chosen;
        if (visit == 0 && !currentFileName.isEmpty()) {
            const QString name = NamePart(currentFileName);
            std::optional<std::size_t> current;
            // The full id is tried on all files before the bare name. Both scans run from the end,
            // so of several matches the last one counts and the walk moves past the others.
            for (std::size_t i = files.size(); i-- > 0 && !current;)
                if (files[i]->FolderRelativeId().compare(currentFileName, Qt::CaseInsensitive) == 0) current = i;
            for (std::size_t i = files.size(); i-- > 0 && !current;)
                if (files[i]->Name().compare(name, Qt::CaseInsensitive) == 0) current = i;
            if (current) {
                // When the current file is the last one this gives null, and the next folder
                // follows.
                chosen = firstPassing(files, *current + 1);
            } else if (!files.empty() &&
                       S::Compare(name, files.back()->Name(), {.digitsAsNumbers = false, .ignoreCase = true}) < 0) {
                // Here the current file is no longer in the folder, but its name sorts before the
                // last one, so the walk resumes where it would have stood: with "a", "c", "e" and
                // "b" gone, "c" is next. A name that sorts after "e" leaves chosen null, and the
                // next folder follows.
                if (files.size() == 1) {
                    chosen = firstPassing(files, 0);
                } else {
                    auto greater = std::find_if(files.begin(), files.end(), [&](const S::StorageFilePtr& f) {
                        return NaturalStringComparer::Compare(f->Name(), name) > 0;
                    });
                    // The test above compares digits as plain characters, the search as numbers,
                    // so the search can come up empty. With "img1" and "img9" and "img10" gone,
                    // "img10" passes as smaller than "img9", yet neither is greater by number; the
                    // choice then starts at the first file.
                    chosen = firstPassing(files, greater == files.end() ? 0 : std::size_t(greater - files.begin()));
                }
            }
        } else {
            chosen = firstPassing(files, 0);
        }
        // The folder goes along, so ParentFolder() can tell where the ordered walk stands.
        if (chosen) co_return std::make_shared<WindowsFile>(chosen, folder);
    }
    co_return {};
}

} // namespace Quorvel::BrightmereApp::Core::Storage

#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Platform {
class Exception;
}

namespace Quorvel::BrightmereApp::Platform::Sqlite {
class Database;
class SqliteException;
} // namespace Quorvel::BrightmereApp::Platform::Sqlite

namespace Quorvel::BrightmereApp::Platform::AppData {

class SettingsStore;

// The writes of one transaction of a store; see SettingsStore::Transact.
class SettingsBatch {
public:
    std::optional<SettingsValue> Lookup(const QString& container, const QString& key);
    void Set(const QString& container, const QString& key, const SettingsValue& value);
    bool Remove(const QString& container, const QString& key);

private:
    friend class SettingsStore;
    explicit SettingsBatch(SettingsStore& store) : store_(store) {}
    SettingsStore& store_;
};

// One settings database: named containers of typed values, kept in SQLite
// (WAL, busy time-out) so that every process of the program shares them.
// Every call goes to the database; each write is one transaction. Safe from
// any thread.
class SettingsStore {
public:
    // Opens (or creates) the database at `path`. A file that is damaged or is
    // no settings database (another program's) is moved aside under a new
    // name, reported through `report`, and a fresh database takes its place.
    // In a folder that cannot be written, or from a file that can only be
    // read (its mode, an immutable mark), the store is read as it stands and
    // every write fails with an IOException. With `standIn`, so does a store
    // that cannot be opened for any other reason (a folder in its place, a
    // lock held by another program, a full disk, a damaged file that cannot
    // be moved aside): read as it stands where it can be read, as empty
    // otherwise; nothing of it is changed.
    SettingsStore(QString path,
                  std::function<void(const QString& path, const QString& movedTo, const QString& why)> report,
                  bool standIn = false);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const QString& Path() const { return path_; }
    // True when the store's folder or file cannot be written and every write fails.
    bool IsReadOnly();
    // Why every write fails, in words ("its folder is read-only"); none
    // while the store can be written.
    std::optional<QString> WhyReadOnly();
    // Why a write failed with `e`, in the same words ("the disk is full").
    QString WhyNotWritten(const Exception& e);

    // None when the key is missing; a present value may itself be none.
    std::optional<SettingsValue> Lookup(const QString& container, const QString& key);
    bool ContainsKey(const QString& container, const QString& key);
    // Stores the value (a none value is stored as none; Remove deletes).
    void Set(const QString& container, const QString& key, const SettingsValue& value);
    bool Remove(const QString& container, const QString& key);
    // The values of a container in the order their keys were added.
    CompositeValue Values(const QString& container);

    // Creates the container when it is missing; a read-only store is left
    // as it is.
    void CreateContainer(const QString& container);
    bool HasContainer(const QString& container);
    QStringList ContainerNames();
    // Removes the container with all its values.
    void DeleteContainer(const QString& container);
    // Removes every container and value.
    void Clear();

    // Runs `work` in one write transaction: its writes commit together, or
    // none of them when it throws (the failure then reaches the caller).
    void Transact(const std::function<void(SettingsBatch&)>& work);

    // Values of the store itself (the data version lives here), apart from
    // the containers.
    std::optional<SettingsValue> Meta(const QString& key);
    void SetMeta(const QString& key, const SettingsValue& value);

    // True when the database was changed since the last call by something
    // else than this program: the file was replaced (it is then opened anew)
    // or another writer committed without going through a SettingsStore.
    bool PollOutsideChange();

private:
    friend class SettingsBatch;
    struct Connection;

    void Open();
    void OpenFresh();
    void OpenUnwritable(const QString& reason, bool readFile);
    QString WhyNotOpened(const Sqlite::SqliteException& e) const;
    void Adopt(std::unique_ptr<Connection> c, bool readOnly);
    void CheckContainer(const QString& container) const;
    void CheckName(const QString& container, const QString& key) const;
    std::optional<SettingsValue> LookupLocked(const QString& container, const QString& key);
    void SetLocked(const QString& container, const QString& key, const SettingsValue& value);
    bool RemoveLocked(const QString& container, const QString& key);
    void Write(const std::function<void()>& work);

    QString path_;
    std::function<void(const QString&, const QString&, const QString&)> report_;
    std::recursive_mutex mutex_;
    std::unique_ptr<Connection> c_;
    std::set<QString> known_;
    bool inTransaction_ = false;
    bool readOnly_ = false;
    bool standIn_ = false;
    QString unwritable_; // why, while readOnly_
    // File identity and change counters seen by the last poll.
    std::uint64_t device_ = 0, inode_ = 0;
    std::int64_t dataVersion_ = 0, writeSeq_ = 0;
};

} // namespace Quorvel::BrightmereApp::Platform::AppData

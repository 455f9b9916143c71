#pragma once
#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/AppData/SettingsStore.h"
#include "platform/Event.h"
#include "platform/Exception.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

class DataChangedRelay;

// The versions a SetVersionAsync handler converts between.
struct SetVersionRequest {
    std::uint32_t CurrentVersion = 0;
    std::uint32_t DesiredVersion = 0;
};
using SetVersionHandler = std::function<QCoro::Task<>(const SetVersionRequest&)>;

// One named container of a store. A light handle: every call goes to the
// database, so every process sees the others' writes.
class SettingsContainer {
public:
    SettingsContainer(SettingsStore& store, QString name) : store_(&store), name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    SettingsStore& Store() const { return *store_; }

    std::optional<SettingsValue> Lookup(const QString& key) const { return store_->Lookup(name_, key); }
    bool ContainsKey(const QString& key) const { return store_->ContainsKey(name_, key); }
    void Set(const QString& key, const SettingsValue& value) const { store_->Set(name_, key, value); }
    bool Remove(const QString& key) const { return store_->Remove(name_, key); }
    CompositeValue Values() const { return store_->Values(name_); }

private:
    SettingsStore* store_;
    QString name_;
};

// The program's application data: a local and a roaming settings store under
// Paths::ConfigDir(), the data version, and the data-changed notification,
// which reaches every running process of the program over the session bus.
class ApplicationData {
public:
    static ApplicationData& Current();
    // Closes the stores; the next Current() opens them again under the
    // folders of that moment. Call it on the main thread, with no other
    // thread using the stores.
    static void CloseCurrent();
    // Receives what the stores report (a damaged database set aside) and the
    // failures of DataChanged handlers. Reports made before a handler is set
    // are kept and handed to it when it is set.
    static void SetReportHandler(std::function<void(const Exception&)> handler);
    // For the window, before the stores are first opened: a store that cannot
    // be opened or written is read as it stands (or as empty) and refuses
    // every write, and this is reported, instead of failing every use.
    // Background processes keep failing: a run on defaults would undo the
    // user's choices.
    static void SetGoOnWithoutWritableStores(bool value);
    // In such a process, a write that `store` refused is reported (once per
    // store) and true returned: the caller goes on as if written, and the
    // value stays as it was. Elsewhere false: the failure is the caller's.
    bool TakeRefusedWrite(SettingsStore& store, const Exception& why);

    ~ApplicationData();
    ApplicationData(const ApplicationData&) = delete;
    ApplicationData& operator=(const ApplicationData&) = delete;

    SettingsStore& LocalSettings() { return *local_; }
    SettingsStore& RoamingSettings() { return *roaming_; }
    // The named container, created when missing.
    SettingsContainer LocalContainer(const QString& name);
    SettingsContainer RoamingContainer(const QString& name);

    // The stored data version; 0 when none was set.
    std::uint32_t Version();
    // Runs `handler` with the stored and the desired version and writes the
    // desired version once the handler has completed. A failing handler
    // leaves the version as it was and its failure reaches the caller. One
    // process at a time runs a handler; the others wait for it.
    QCoro::Task<> SetVersionAsync(std::uint32_t desiredVersion, SetVersionHandler handler);
    // Removes all settings of both stores (the version becomes 0) and every
    // file of the local and of the temporary folder.
    QCoro::Task<> ClearAsync();

    // Raises DataChanged in every running process of the program, this one
    // included (later, on the main thread).
    void SignalDataChanged();
    // Raised on the main thread after SignalDataChanged in any process of the
    // program, and when the roaming store was changed from outside the program.
    Event<>& DataChanged();

private:
    friend class DataChangedRelay;
    ApplicationData();
    void EnsureRelay();
    void RaiseDataChanged();
    static void Report(const Exception& incident);
    void ReportUnwritable(SettingsStore& store, const QString& why);

    std::unique_ptr<SettingsStore> local_;
    std::unique_ptr<SettingsStore> roaming_;
    Event<> dataChanged_;
    DataChangedRelay* relay_ = nullptr;
    std::mutex relayMutex_;
    std::mutex refusedMutex_;
    std::set<QString> refusedStores_; // paths whose refusal was reported
};

} // namespace Quorvel::BrightmereApp::Platform::AppData

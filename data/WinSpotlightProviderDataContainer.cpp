#include "data/WinSpotlightProviderDataContainer.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "core/Threading/SafeSemaphore.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Data::DataContainers {

using Core::Telemetry;
using Core::Enums::ExceptionCode;

namespace {
constexpr int LockTimeoutMs = 20000;
const QString LockName = QStringLiteral("winspotlight-settings");
const QString FileName = QStringLiteral("Settings.dat");

using Platform::Storage::DirectoryNotFoundException;

// Which code a failure of the load (or of the reset) is reported with.
ExceptionCode FailureCode(std::exception_ptr error, bool load) {
    try {
        std::rethrow_exception(error);
    } catch (const DirectoryNotFoundException&) {
        return ExceptionCode::WSDC001;
    } catch (const Platform::FileNotFoundException&) {
        return ExceptionCode::WSDC002;
    } catch (const Platform::ArgumentOutOfRangeException&) {
        return load ? ExceptionCode::WSDC006 : ExceptionCode::WSDC003;
    } catch (...) {
        return ExceptionCode::WSDC003;
    }
}

// The file's entries: one leading and one trailing ";" are ignored, empty
// entries between two separators are kept.
QStringList ParseEntries(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    QString body = text;
    if (body.startsWith(QLatin1Char(';'))) body.remove(0, 1);
    if (body.endsWith(QLatin1Char(';'))) body.chop(1);
    return body.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}
} // namespace

WinSpotlightProviderDataContainer::WinSpotlightProviderDataContainer()
    : semaphore_(std::make_unique<Core::Threading::SafeSemaphore>(1, 1, LockName)) {
    loaded_.start();
    loadedFuture_ = loaded_.future();
}

WinSpotlightProviderDataContainer::~WinSpotlightProviderDataContainer() { Dispose(); }

std::shared_ptr<WinSpotlightProviderDataContainer> WinSpotlightProviderDataContainer::Create() {
    std::shared_ptr<WinSpotlightProviderDataContainer> store(new WinSpotlightProviderDataContainer());
    // The load keeps the store alive until it has ended.
    Core::Threading::FireAndForget(store->LoadDataContainerAsync(), ExceptionCode::WSDC003, {}, {}, store);
    return store;
}

QString WinSpotlightProviderDataContainer::GetDataContainer(bool replace) {
    const QString local = Platform::Paths::LocalFolder();
    if (local.isEmpty() || !QFileInfo(local).isDir())
        throw DirectoryNotFoundException(QStringLiteral("Local folder is not found."));
    // The folder that also keeps the Windows Spotlight picture cache.
    const QString folder =
        QDir(local).filePath(Settings::GeneralSettingsContainer()->WinSpotlightPicturesRootDirectoryPath());
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw DirectoryNotFoundException(QStringLiteral("Windows Spotlight storage folder is not found."));
    const QString path = QDir(folder).filePath(FileName);
    if (replace) {
        // An empty file takes the old one's place by a rename.
        try {
            Platform::Storage::WriteFileAtomically(path, QByteArray());
        } catch (const Platform::Exception&) {
            throw Platform::FileNotFoundException(QStringLiteral("Local file container is not found."));
        }
    } else if (!QFileInfo(path).isFile()) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::Append))
            throw Platform::FileNotFoundException(QStringLiteral("Local file container is not found."));
    }
    return path;
}

QCoro::Task<> WinSpotlightProviderDataContainer::LoadDataContainerAsync() {
    bool held = false;
    try {
        // After a time-out the file is read anyway.
        held = co_await semaphore_->WaitOneAsync(LockTimeoutMs);
        const QString path = GetDataContainer(false);
        {
            std::lock_guard lock(mutex_);
            dataFile_ = path;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Platform::IOException(QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString()));
        const QStringList entries = ParseEntries(QString::fromUtf8(file.readAll()));
        std::lock_guard lock(mutex_);
        identifiers_.append(entries);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), FailureCode(std::current_exception(), true));
    }
    initialized_ = true;
    loaded_.finish();
    // A caller that timed out goes on without the lock and gives nothing back.
    if (held) semaphore_->Release();
}

QCoro::Task<> WinSpotlightProviderDataContainer::WaitInitializationAsync() {
    if (initialized_) co_return;
    QFuture<void> loaded = loadedFuture_;
    co_await loaded;
}

QCoro::Task<qint64> WinSpotlightProviderDataContainer::CountAsync() {
    co_await WaitInitializationAsync();
    std::lock_guard lock(mutex_);
    co_return static_cast<qint64>(identifiers_.size());
}

QCoro::Task<bool> WinSpotlightProviderDataContainer::IsPictureAlreadyUsedAsync(const QString& id) {
    const QString identifier = id;
    co_await WaitInitializationAsync();
    std::lock_guard lock(mutex_);
    co_return identifiers_.contains(identifier);
}

QCoro::Task<bool> WinSpotlightProviderDataContainer::IsPicturesAlreadyUsedAsync(const QStringList& ids) {
    const QStringList identifiers = ids;
    if (identifiers.isEmpty()) co_return false;
    co_await WaitInitializationAsync();
    std::lock_guard lock(mutex_);
    for (const QString& id : identifiers)
        if (identifiers_.contains(id)) co_return true;
    co_return false;
}

void WinSpotlightProviderDataContainer::AddUsedPicturesInFile(const QString& identifier) {
    QString path;
    {
        std::lock_guard lock(mutex_);
        if (!dataFile_) return;
        path = *dataFile_;
    }
    // Always after a separator: other instances may have written since this
    // one loaded, and a leading ";" is ignored when the file is read.
    const QByteArray bytes = (QLatin1Char(';') + identifier).toUtf8();
    // One append per identifier (O_APPEND): even a writer that went on after
    // a lock time-out cannot tear or overwrite it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush())
        throw Platform::IOException(QStringLiteral("\"%1\" cannot be appended to: %2").arg(path, file.errorString()));
}

QCoro::Task<> WinSpotlightProviderDataContainer::AddUsedPictureAsync(const QString& id) {
    const QString identifier = id;
    if (identifier.isEmpty()) co_return;
    co_await WaitInitializationAsync();
    {
        std::lock_guard lock(mutex_);
        if (!dataFile_ || identifiers_.contains(identifier)) co_return;
        identifiers_.append(identifier);
    }
    bool held = false;
    try {
        held = co_await semaphore_->WaitOneAsync(LockTimeoutMs);
        AddUsedPicturesInFile(identifier);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::WSDC004);
    }
    // A caller that timed out goes on without the lock and gives nothing back.
    if (held) semaphore_->Release();
}

QCoro::Task<> WinSpotlightProviderDataContainer::AddUsedPicturesAsync(const QStringList& ids) {
    const QStringList identifiers = ids;
    if (identifiers.isEmpty()) co_return;
    co_await WaitInitializationAsync();
    {
        std::lock_guard lock(mutex_);
        if (!dataFile_) co_return;
    }
    bool held = false;
    try {
        held = co_await semaphore_->WaitOneAsync(LockTimeoutMs);
        for (const QString& id : identifiers) {
            {
                std::lock_guard lock(mutex_);
                if (identifiers_.contains(id)) continue;
                identifiers_.append(id);
            }
            AddUsedPicturesInFile(id);
        }
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::WSDC004);
    }
    // A caller that timed out goes on without the lock and gives nothing back.
    if (held) semaphore_->Release();
}

QCoro::Task<> WinSpotlightProviderDataContainer::ResetAlreadyUsedPicturesAsync() {
    // A load still under way would otherwise bring the old entries back.
    co_await WaitInitializationAsync();
    bool held = false;
    try {
        held = co_await semaphore_->WaitOneAsync(LockTimeoutMs);
        {
            std::lock_guard lock(mutex_);
            identifiers_.clear();
        }
        const QString path = GetDataContainer(true);
        std::lock_guard lock(mutex_);
        dataFile_ = path;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), FailureCode(std::current_exception(), false));
    }
    // A caller that timed out goes on without the lock and gives nothing back.
    if (held) semaphore_->Release();
}

void WinSpotlightProviderDataContainer::Dispose() {
    if (disposed_.exchange(true)) return;
    semaphore_->Dispose();
    std::lock_guard lock(mutex_);
    identifiers_.clear();
    dataFile_.reset();
}

} // namespace Quorvel::BrightmereApp::Data::DataContainers

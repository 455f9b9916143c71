#pragma once
#include <QCoroTask>
#include <QString>

#include "core/Threading/SafeSemaphore.h"
#include "data/Pictures/PictureEnums.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The named lock of one source's provider, taken by the work that rewrites
// that source's files outside its request road, so that the two never run at
// once, in this process or another. The lock is not re-entrant: while it is
// held, nothing on the same road may call that source's request road, which
// takes it too. Where the refresh-wide lock is taken as well, it comes first.
class ProviderLock {
public:
    explicit ProviderLock(Data::Pictures::PictureType type);
    ProviderLock(const ProviderLock&) = delete;
    ProviderLock& operator=(const ProviderLock&) = delete;

    // Takes the lock unless it is held already, waiting as long as the
    // provider's road would. Fails with TimeoutException naming the lock when
    // it is not had by then: nothing has been touched.
    QCoro::Task<> TakeAsync();
    // Gives it back; nothing when it is not held.
    void Release();
    Data::Pictures::PictureType Type() const { return type_; }
    const QString& Name() const { return name_; }

private:
    Data::Pictures::PictureType type_;
    QString name_;
    int timeoutMs_;
    Core::Threading::SafeSemaphore semaphore_;
    Core::Threading::SafeSemaphore::Hold hold_; // given back before the semaphore closes
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers

/*
 * Tracks one task run inside its own process. Each deferral holds a share of the instance and
 * counts as open until completed, and Completed is raised when the count returns to zero.
 * Cancellation lines arrive through a socket notifier, so they need a running event loop.
 */
#include "platform/Tasks/BackgroundTaskInstance.h"

#include <QSocketNotifier>
#include <unistd.h>

namespace Quorvel::BrightmereApp::Platform::Tasks {

void BackgroundTaskDeferral::Complete() {
    // Copies of a deferral share done_, so completing two copies lowers the count once.
    if (!owner_ || *done_) return;
    *done_ = true;
    owner_->DeferralCompleted();
}

std::shared_ptr<BackgroundTaskInstance> BackgroundTaskInstance::FromArguments(const QStringList& arguments) {
    return std::make_shared<BackgroundTaskInstance>(TaskRunArguments::FromArguments(arguments));
}

BackgroundTaskInstance::BackgroundTaskInstance(TaskRunArguments run) : run_(std::move(run)) {}

BackgroundTaskInstance::~BackgroundTaskInstance() { delete notifier_; }

BackgroundTaskDeferral BackgroundTaskInstance::GetDeferral() {
    ++openDeferrals_;
    // Works only on an instance owned by a shared_ptr, as FromArguments makes it; otherwise
    // shared_from_this throws.
    return BackgroundTaskDeferral(shared_from_this());
}

void BackgroundTaskInstance::DeferralCompleted() {
    if (--openDeferrals_ == 0) completed_.Raise();
}

void BackgroundTaskInstance::ListenForCancellation(int fd) {
    delete notifier_;
    fd_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { ReadInput(); });
}

void BackgroundTaskInstance::ReadInput() {
    char buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
        // At the end of input the descriptor stays readable, so an enabled notifier would fire
        // without pause.
        notifier_->setEnabled(false); // the host closed its end
        return;
    }
    pending_.append(buffer, n);
    qsizetype newline;
    // A read may end inside a line: "Cancel Ab", then "ort\nCancel T" raises Abort and keeps
    // "Cancel T" for the next read.
    while ((newline = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(newline);
        pending_.remove(0, newline + 1);
        if (const auto reason = CancellationLine::Decode(line)) canceled_.Raise(*reason);
    }
}

} // namespace Quorvel::BrightmereApp::Platform::Tasks

#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/Event.h"
#include "platform/Tasks/BackgroundTypes.h"
#include "platform/Tasks/TaskHostProtocol.h"

class QSocketNotifier;

namespace Quorvel::BrightmereApp::Platform::Tasks {

class BackgroundTaskInstance;

// Keeps the run alive until completed. Completing twice counts once.
class BackgroundTaskDeferral {
public:
    void Complete();

private:
    friend class BackgroundTaskInstance;
    explicit BackgroundTaskDeferral(std::shared_ptr<BackgroundTaskInstance> owner) : owner_(std::move(owner)) {}
    std::shared_ptr<BackgroundTaskInstance> owner_;
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

// One run of a task in the process the task host started for it: which
// registration started it, with which details, and its cancellation, which
// arrives as a line on standard input. The run lasts while a deferral is
// open; once every deferral is completed, Completed is raised and the
// process should end (its exit status is the run's outcome for the host).
class BackgroundTaskInstance : public std::enable_shared_from_this<BackgroundTaskInstance> {
public:
    // From the command line after the program name; throws ArgumentException.
    static std::shared_ptr<BackgroundTaskInstance> FromArguments(const QStringList& arguments);
    explicit BackgroundTaskInstance(TaskRunArguments run);
    ~BackgroundTaskInstance();

    const TaskRunArguments& Run() const { return run_; }
    const QString& TaskEntryPoint() const { return run_.EntryPoint; }
    const QString& RegistrationName() const { return run_.RegistrationName; }
    const TriggerDetails& Details() const { return run_.Details; }

    BackgroundTaskDeferral GetDeferral();
    Event<BackgroundTaskCancellationReason>& Canceled() { return canceled_; }
    Event<>& Completed() { return completed_; }

    // Reads cancellation lines from `fd` (standard input by default) on the
    // calling thread's event loop; the end of the input changes nothing.
    void ListenForCancellation(int fd = 0);
    // Raises Canceled as a line from the host would.
    void Cancel(BackgroundTaskCancellationReason reason) { canceled_.Raise(reason); }

private:
    friend class BackgroundTaskDeferral;
    void DeferralCompleted();
    void ReadInput();

    TaskRunArguments run_;
    Event<BackgroundTaskCancellationReason> canceled_;
    Event<> completed_;
    int openDeferrals_ = 0;
    int fd_ = -1;
    QByteArray pending_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace Quorvel::BrightmereApp::Platform::Tasks

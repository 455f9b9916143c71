/*
 * Runs the health checks and mirrors their results into rows for QML. RunTroubleshooting sets the
 * rows to Pending and starts the engine; results do not come back from that call but as
 * announcements, which PostToGuiThread brings to the GUI thread and Apply writes into the matching
 * row. A counter of open runs drives the progress flag. Dispose ends the subscription and makes
 * Apply ignore what still arrives.
 */
#include "app/dialogs/TroubleshootingDialogModel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <algorithm>

#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp::ViewModels {

namespace {
using Core::Health::HealthRule;
using Core::Health::HealthState;
} // namespace

TroubleshootingDialogModel::TroubleshootingDialogModel(QObject* parent) : BindableBase(parent) {
    // The handler may run on a worker thread while the model goes away: it
    // only holds a guarded pointer, read on the GUI thread.
    QPointer<TroubleshootingDialogModel> self(this);
    // Subscribed before the first run starts below, so that none of its announcements is missed.
    subscription_ = Core::Health::HealthEngine::RuleHealthStateChange().Subscribe(
        [self](const Core::Health::RuleHealthStateChangeEventArgs& args) { PostToGuiThread(self, args); });
    for (HealthRule rule : {HealthRule::NetworkConnection, HealthRule::BackgroundTasks, HealthRule::BatterySaver,
                            HealthRule::FileSystemAccess})
        rules_.append(new Models::HealthRuleItem(rule, this));
    // Comes after the rows are made, because a run begins by resetting them.
    RunTroubleshooting(false);
}

TroubleshootingDialogModel::~TroubleshootingDialogModel() { Dispose(); }

// Gives QML a view straight onto rules_, with a count and an access function but none to append or
// clear, so QML cannot change the list.
QQmlListProperty<Models::HealthRuleItem> TroubleshootingDialogModel::rules() {
    return QQmlListProperty<Models::HealthRuleItem>(
        this, &rules_,
        [](QQmlListProperty<Models::HealthRuleItem>* p) {
            return static_cast<QList<Models::HealthRuleItem*>*>(p->data)->size();
        },
        [](QQmlListProperty<Models::HealthRuleItem>* p, qsizetype i) {
            return static_cast<QList<Models::HealthRuleItem*>*>(p->data)->at(i);
        });
}

// Announces the flag only when it flips: going from 0 to 1 run signals, from 1 to 2 does not, and
// from 2 to 1 does not either.
void TroubleshootingDialogModel::SetRuns(int runs) {
    const bool was = TroubleshootIsInProgress();
    runs_ = runs;
    if (was != TroubleshootIsInProgress()) OnPropertyChanged("troubleshootIsInProgress");
}

bool TroubleshootingDialogModel::ForceNetworkAvailability = false;

void TroubleshootingDialogModel::RunTroubleshooting(bool force) {
    SetRuns(runs_ + 1);
    for (auto* rule : rules_) {
        // Reset before the checks start, so that a result of this run cannot be overwritten by
        // Pending.
        rule->SetState(HealthState::Pending);
        for (auto* sub : rule->SubStates()) sub->SetState(HealthState::Pending);
    }
    // The checks may outlast the model, so their end handler tests a guarded pointer before it
    // counts the run down.
    QPointer<TroubleshootingDialogModel> self(this);
    // Two runs may overlap (the first one and a press of Check): the flag
    // stays up until the last of them ends.
    Core::Threading::FireAndForget(
        [](bool f, bool network) -> QCoro::Task<> {
            // Both values were passed in when the run began, so a later change of
            // ForceNetworkAvailability does not affect a run under way.
            co_await Core::Health::HealthEngine::CheckIssuesAsync(f, network);
        }(force, ForceNetworkAvailability),
        Core::Enums::ExceptionCode::HEG001, QStringLiteral("Troubleshooting"), [self] {
            if (self) self->SetRuns(std::max(0, self->runs_ - 1));
        });
}

void TroubleshootingDialogModel::HealthEngine_RuleHealthStateChanged(
    const Core::Health::RuleHealthStateChangeEventArgs& args) {
    PostToGuiThread(QPointer<TroubleshootingDialogModel>(this), args);
}

void TroubleshootingDialogModel::PostToGuiThread(QPointer<TroubleshootingDialogModel> self,
                                                 const Core::Health::RuleHealthStateChangeEventArgs& args) {
    auto* app = QCoreApplication::instance();
    // On the GUI thread, or with no application object to post to, the announcement is applied at
    // once.
    if (!app || QThread::currentThread() == app->thread()) {
        if (self) self->Apply(args);
        return;
    }
    // The application is the receiver, not the model, which may be deleted meanwhile and must not
    // be touched from this thread. The lambda holds its own copy of the arguments, as the caller's
    // reference may be gone when it runs, and tests the pointer again there.
    QMetaObject::invokeMethod(
        app,
        [self, args] {
            if (self) self->Apply(args);
        },
        Qt::QueuedConnection);
}

void TroubleshootingDialogModel::Apply(const Core::Health::RuleHealthStateChangeEventArgs& args) {
    // An announcement queued before Dispose can still arrive after it.
    if (disposed_) return;
    Models::HealthRuleItem* item = nullptr;
    for (auto* rule : rules_)
        if (rule->Rule() == args.Rule()) item = rule;
    if (!item) return;
    // Sub-states are matched by key. A known one is updated in place, a new one is added with its
    // state already set, and those the announcement does not name keep their state.
    for (const auto& [key, state] : args.SubStates()) {
        Models::HealthRuleSubItem* found = nullptr;
        for (auto* sub : item->SubStates())
            if (sub->Key() == key) found = sub;
        if (found) {
            found->SetState(state);
        } else {
            auto* sub = new Models::HealthRuleSubItem(key, item);
            sub->SetState(state);
            item->AppendSubState(sub);
        }
    }
    // Set last, so that the sub-states are up to date when the row's own state changes.
    item->SetState(args.State());
}

void TroubleshootingDialogModel::Dispose() {
    // May be called twice, as the dialog's closing and the destructor both do.
    if (disposed_) return;
    subscription_.Reset();
    disposed_ = true;
}

} // namespace Quorvel::BrightmereApp::ViewModels

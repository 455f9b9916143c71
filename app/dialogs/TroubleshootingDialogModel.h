#pragma once
#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

#include "app/dialogs/TroubleshootingItems.h"
#include "app/mvvm/BindableBase.h"
#include "core/Health/HealthEngine.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The troubleshooting dialog's rows: the four health rules in a fixed order,
// each following the engine's announcements. A run starts at construction.
class TroubleshootingDialogModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the troubleshooting dialog.")
    Q_PROPERTY(bool troubleshootIsInProgress READ TroubleshootIsInProgress NOTIFY troubleshootIsInProgressChanged)
    Q_PROPERTY(QQmlListProperty<Quorvel::BrightmereApp::Models::HealthRuleItem> rules READ rules CONSTANT)
public:
    explicit TroubleshootingDialogModel(QObject* parent = nullptr);
    ~TroubleshootingDialogModel() override;

    bool TroubleshootIsInProgress() const { return runs_ > 0; }
    const QList<Models::HealthRuleItem*>& Rules() const { return rules_; }
    QQmlListProperty<Models::HealthRuleItem> rules();

    // Not awaited: every row back to Pending, then the engine's checks,
    // the network counted as required while ForceNetworkAvailability is set.
    void RunTroubleshooting(bool force);

    // Set by the picture viewer, whose pictures need the network, while it
    // asks for the checks; cleared when it closes.
    static bool ForceNetworkAvailability;
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // The announcement's handler; on any thread, applied on the GUI thread.
    void HealthEngine_RuleHealthStateChanged(const Core::Health::RuleHealthStateChangeEventArgs& args);

Q_SIGNALS:
    void troubleshootIsInProgressChanged();

private:
    static void PostToGuiThread(QPointer<TroubleshootingDialogModel> self,
                                const Core::Health::RuleHealthStateChangeEventArgs& args);
    void Apply(const Core::Health::RuleHealthStateChangeEventArgs& args);
    void SetRuns(int runs);

    QList<Models::HealthRuleItem*> rules_;
    int runs_ = 0;
    bool disposed_ = false;
    Platform::Event<const Core::Health::RuleHealthStateChangeEventArgs&>::Subscription subscription_;
};

} // namespace Quorvel::BrightmereApp::ViewModels

#pragma once
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"
#include "app/mvvm/RelayCommand.h"
#include "app/pages/update/AppUpdateRoad.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The update wizard's model: the installation's progress and state text,
// retry after a failure, and leaving the wizard.
class AppUpdateViewModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ Status NOTIFY statusChanged)
    Q_PROPERTY(double totalDownloadProgress READ TotalDownloadProgress NOTIFY totalDownloadProgressChanged)
    Q_PROPERTY(bool isAborted READ IsAborted NOTIFY isAbortedChanged)
    Q_PROPERTY(bool hasMandatoryUpdates READ HasMandatoryUpdates NOTIFY hasMandatoryUpdatesChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* retryCommand READ RetryCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* cancelCommand READ CancelCommand CONSTANT)
public:
    explicit AppUpdateViewModel(QObject* parent = nullptr);
    ~AppUpdateViewModel() override;

    QString Status() const { return status_; }
    double TotalDownloadProgress() const { return totalDownloadProgress_; }
    bool IsAborted() const { return isAborted_; }
    bool HasMandatoryUpdates() const { return hasMandatoryUpdates_; }
    Infrastructure::RelayCommand* RetryCommand();
    Infrastructure::RelayCommand* CancelCommand();

    Q_INVOKABLE void Dispose();
    // The wizard's picture in the variant of the contrast in force.
    Q_INVOKABLE QUrl AssetSource(const QString& resourcePath) const;
    // The change log's address; empty in a build that names none (no link then).
    Q_INVOKABLE QUrl ChangelogAddress() const;
    // Opens the change log, counted as the wizard's link.
    Q_INVOKABLE void OpenChangelog() const;
    void CancelAction();
    void RetryAction();

    // The driver's announcements; each goes on on the GUI thread.
    void AppUpdateManagement_Progress(const Services::PackageUpdateProgress& progress);
    void AppUpdateManagement_Abort(bool mandatory);
    void AppUpdateManagement_StateChange(Services::AppUpdateState state);

    // The state text of a progress report.
    static QString StatusText(const Services::PackageUpdateStatus& status, bool mandatory);

Q_SIGNALS:
    void statusChanged();
    void totalDownloadProgressChanged();
    void isAbortedChanged();
    void hasMandatoryUpdatesChanged();

private:
    void ApplyProgress(const Services::PackageUpdateProgress& progress);
    void Leave(const QString& action);

    QString status_;
    double totalDownloadProgress_ = 0;
    bool isAborted_ = false;
    bool hasMandatoryUpdates_ = false;
    bool disposed_ = false;
    Infrastructure::RelayCommand* retryCommand_ = nullptr;
    Infrastructure::RelayCommand* cancelCommand_ = nullptr;
    Platform::Event<const Services::PackageUpdateProgress&>::Subscription progress_;
    Platform::Event<bool>::Subscription abort_;
    Platform::Event<Services::AppUpdateState>::Subscription stateChange_;
};

} // namespace Quorvel::BrightmereApp::ViewModels

#pragma once
#include <functional>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <memory>

#include "app/helpers/AsyncLock.h"
#include "app/mvvm/AsyncRelayCommand.h"
#include "app/mvvm/BindableBase.h"
#include "app/mvvm/RelayCommand.h"
#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Pictures/PictureEnums.h"

namespace Quorvel::BrightmereApp::PictureViewer {
Q_NAMESPACE
QML_NAMED_ELEMENT(PictureViewEnums)

// How the viewer is opened: the picture only, with previous and next, or with
// previous, next, choose and cancel.
enum class PicturePreviewViewType : std::int32_t { Preview = 0, Browsable = 1, BrowsableAndChoose = 2 };
Q_ENUM_NS(PicturePreviewViewType)
} // namespace Quorvel::BrightmereApp::PictureViewer

namespace Quorvel::BrightmereApp::ViewModels {

using PictureViewer::PicturePreviewViewType;

// The model of the full-window picture viewer: one picture of an online
// source, stepping to older and newer ones, and the actions on the shown one.
class PictureViewModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PictureViewModel::CreatePictureViewModelAsync.")
    Q_PROPERTY(QString description READ Description NOTIFY descriptionChanged)
    Q_PROPERTY(QUrl descriptionLink READ DescriptionLink NOTIFY descriptionLinkChanged)
    Q_PROPERTY(bool hasDescriptionLink READ HasDescriptionLink NOTIFY descriptionLinkChanged)
    Q_PROPERTY(QString resolution READ Resolution NOTIFY resolutionChanged)
    Q_PROPERTY(QString formattedResolution READ FormattedResolution NOTIFY formattedResolutionChanged)
    Q_PROPERTY(QUrl localFilePath READ LocalFilePath NOTIFY localFilePathChanged)
    Q_PROPERTY(QString localFileLabel READ LocalFileLabel NOTIFY localFilePathChanged)
    // The shown bitmap as an image address the page's Image can load.
    Q_PROPERTY(QUrl image READ ImageSource NOTIFY imageChanged)
    Q_PROPERTY(int imageWidth READ ImageWidth NOTIFY imageChanged)
    Q_PROPERTY(int imageHeight READ ImageHeight NOTIFY imageChanged)
    Q_PROPERTY(bool hasPicture READ HasPicture NOTIFY hasPictureChanged)
    Q_PROPERTY(bool isFullscreenOn READ IsFullscreenOn WRITE SetIsFullscreenOn NOTIFY isFullscreenOnChanged)
    Q_PROPERTY(bool isChooseModeEnabled READ IsChooseModeEnabled NOTIFY isChooseModeEnabledChanged)
    Q_PROPERTY(bool isNavigateModeEnabled READ IsNavigateModeEnabled NOTIFY isNavigateModeEnabledChanged)
    Q_PROPERTY(bool isNextPictureButtonEnabled READ IsNextPictureButtonEnabled NOTIFY isNextPictureButtonEnabledChanged)
    Q_PROPERTY(bool isPreviousPictureButtonEnabled READ IsPreviousPictureButtonEnabled NOTIFY
                   isPreviousPictureButtonEnabledChanged)
    Q_PROPERTY(bool isLoading READ IsLoading WRITE SetIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isFrozen MEMBER IsFrozen)
    Q_PROPERTY(bool isDisposed READ IsDisposed NOTIFY isDisposedChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* openFileInExplorerCommand READ OpenFileInExplorerCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* troubleshootingCommand READ TroubleshootingCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* useAsBackgroundCommand READ UseAsBackgroundCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* useAsLockscreenCommand READ UseAsLockscreenCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* saveCommand READ SaveCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* saveLocalCommand READ SaveLocalCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* shareCommand READ ShareCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* chooseCommand READ ChooseCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* cancelCommand READ CancelCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* previousPictureCommand READ PreviousPictureCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* nextPictureCommand READ NextPictureCommand CONSTANT)

public:
    using IPicture = Data::Pictures::IPicture;
    using IPictureProvider = Data::Pictures::IPictureProvider;
    using PictureType = Data::Pictures::PictureType;
    using PersonalizationTarget = Data::Enums::PersonalizationTarget;
    using Direction = Data::Pictures::PictureProviderDirection;

    // The longest hold of picture changes while the page animates, and its step.
    static constexpr int FreezeLimitMs = 120000;
    static constexpr int FreezeStepMs = 150;

    // The viewer's model for the source's pictures, opened on `picture` when
    // it is of that source (else on the provider's current picture). The
    // object has no parent; whoever disposes it lets it go (DisposeAndRelease).
    static QCoro::Task<PictureViewModel*> CreatePictureViewModelAsync(PictureType pictureType,
                                                                      std::shared_ptr<IPicture> picture,
                                                                      PicturePreviewViewType viewType,
                                                                      PersonalizationTarget target);

    PictureViewModel(std::shared_ptr<IPictureProvider> provider, std::shared_ptr<IPicture> picture,
                     PicturePreviewViewType viewType, PersonalizationTarget target, QObject* parent = nullptr);
    ~PictureViewModel() override;

    QString Description() const { return description_; }
    QUrl DescriptionLink() const { return descriptionLink_; }
    bool HasDescriptionLink() const { return !descriptionLink_.isEmpty(); }
    QString Resolution() const { return resolution_; }
    QString FormattedResolution() const { return formattedResolution_; }
    QUrl LocalFilePath() const { return localFilePath_; }
    // The saved copy's path as a person reads it; empty without one.
    QString LocalFileLabel() const;
    void SetLocalFilePath(const QUrl& value);
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& value);
    QUrl ImageSource() const;
    int ImageWidth() const { return image_.width(); }
    int ImageHeight() const { return image_.height(); }
    bool HasPicture() const { return hasPicture_; }
    bool IsFullscreenOn() const { return isFullscreenOn_; }
    void SetIsFullscreenOn(bool value) { SetProperty(isFullscreenOn_, value, "isFullscreenOn"); }
    bool IsChooseModeEnabled() const { return isChooseModeEnabled_; }
    bool IsNavigateModeEnabled() const { return isNavigateModeEnabled_; }
    bool IsNextPictureButtonEnabled() const { return isNextPictureButtonEnabled_; }
    bool IsPreviousPictureButtonEnabled() const { return isPreviousPictureButtonEnabled_; }
    bool IsLoading() const { return isLoading_; }
    void SetIsLoading(bool value) { SetProperty(isLoading_, value, "isLoading"); }
    bool IsDisposed() const { return disposed_; }
    PersonalizationTarget Target() const { return target_; }
    std::shared_ptr<IPicture> ShownPicture() const { return picture_; }
    std::shared_ptr<IPicture> OpeningPicture() const { return openingPicture_; }
    std::shared_ptr<IPictureProvider> Provider() const { return provider_; }

    // Set by the page while a connected animation runs on the picture.
    bool IsFrozen = false;

    // Takes over another viewer model's state and provider; false, and
    // nothing changed, for anything else.
    Q_INVOKABLE bool UpdateViewModel(QObject* other);
    // Lets go of the bitmap and the provider after a running step ended.
    QCoro::Task<> Dispose();
    // Disposes, then deletes the object; the page calls it when it closes.
    Q_INVOKABLE void DisposeAndRelease();

    Q_INVOKABLE void findLocalFileCopy();
    QCoro::Task<> FindLocalFileCopyAsync();
    QCoro::Task<> EnsureNotFrozenAsync();
    QCoro::Task<> SafePictureUpdate(QImage image);
    QCoro::Task<> NextPictureActionAsync();
    QCoro::Task<> PreviousPictureActionAsync();
    QCoro::Task<> UseAsBackgroundActionAsync();
    QCoro::Task<> UseAsLockscreenActionAsync();
    QCoro::Task<> ChooseActionAsync();
    void CancelAction();
    QCoro::Task<> SaveActionAsync();
    QCoro::Task<> SaveLocalActionAsync();
    // "mail" opens a mail with the picture's link; anything else copies the
    // picture and its link to the clipboard.
    QCoro::Task<> ShareActionAsync(QVariant parameter);
    QCoro::Task<> OpenFileInExplorerAsync();
    void TroubleshootingAction();

    static Data::Pictures::PictureSourceOption GetPictureSourceFromType(PictureType type);

    Infrastructure::RelayCommand* OpenFileInExplorerCommand();
    Infrastructure::RelayCommand* TroubleshootingCommand();
    Infrastructure::RelayCommand* UseAsBackgroundCommand();
    Infrastructure::RelayCommand* UseAsLockscreenCommand();
    Infrastructure::RelayCommand* SaveCommand();
    Infrastructure::RelayCommand* SaveLocalCommand();
    Infrastructure::RelayCommand* ShareCommand();
    Infrastructure::RelayCommand* ChooseCommand();
    Infrastructure::RelayCommand* CancelCommand();
    Infrastructure::RelayCommand* PreviousPictureCommand();
    Infrastructure::RelayCommand* NextPictureCommand();

    // The viewer models alive now (the image provider finds bitmaps by id).
    static QImage ImageOf(quint64 id);

Q_SIGNALS:
    void descriptionChanged();
    void descriptionLinkChanged();
    void resolutionChanged();
    void formattedResolutionChanged();
    void localFilePathChanged();
    void imageChanged();
    void hasPictureChanged();
    void isFullscreenOnChanged();
    void isChooseModeEnabledChanged();
    void isNavigateModeEnabledChanged();
    void isNextPictureButtonEnabledChanged();
    void isPreviousPictureButtonEnabledChanged();
    void isLoadingChanged();
    void isDisposedChanged();
    // A short message of an action's outcome.
    void actionDone(const QString& message);
    // A new bitmap is shown.
    void pictureUpdated();
    // After every write of localFilePath and at the end of a takeover.
    void pictureLocalFilePathChanged();

protected:
    // Registers the daily-picture sync task again; taken while the viewer is
    // there and run also when it went meanwhile. Tests record it.
    virtual std::function<void()> SyncRegistration() const;

private:
    QCoro::Task<> UpdateViewModelAsync(Direction direction);
    QCoro::Task<> UseAsAsync(PersonalizationTarget target);
    QCoro::Task<> SaveAsync(bool local);
    bool IsToOpeningAvailable() const;
    void ShowPictureTexts(const std::shared_ptr<IPicture>& picture);
    void ShowLoadingTexts();
    void SetNavigation(bool next, bool previous);
    // A message box that nobody waits for.
    static void ShowMessage(const QString& title, const QString& message);

    std::shared_ptr<IPictureProvider> provider_;
    std::shared_ptr<IPicture> picture_;
    std::shared_ptr<IPicture> openingPicture_;
    PersonalizationTarget target_;
    quint64 id_;
    quint64 generation_ = 0;
    quint64 takeovers_ = 0;

    QString description_;
    QUrl descriptionLink_;
    QString resolution_;
    QString formattedResolution_;
    QUrl localFilePath_;
    QImage image_;
    bool hasPicture_ = false;
    bool isFullscreenOn_ = false;
    bool isChooseModeEnabled_ = false;
    bool isNavigateModeEnabled_ = false;
    bool isNextPictureButtonEnabled_ = false;
    bool isPreviousPictureButtonEnabled_ = false;
    bool isLoading_ = false;
    bool disposing_ = false;
    bool disposed_ = false;

    // Held by a step and by the disposal, so the provider never goes mid-step.
    std::shared_ptr<Helpers::AsyncLock> stepLock_;

    Infrastructure::RelayCommand* openFileInExplorerCommand_ = nullptr;
    Infrastructure::RelayCommand* troubleshootingCommand_ = nullptr;
    Infrastructure::RelayCommand* useAsBackgroundCommand_ = nullptr;
    Infrastructure::RelayCommand* useAsLockscreenCommand_ = nullptr;
    Infrastructure::RelayCommand* saveCommand_ = nullptr;
    Infrastructure::RelayCommand* saveLocalCommand_ = nullptr;
    Infrastructure::RelayCommand* shareCommand_ = nullptr;
    Infrastructure::RelayCommand* chooseCommand_ = nullptr;
    Infrastructure::RelayCommand* cancelCommand_ = nullptr;
    Infrastructure::RelayCommand* previousPictureCommand_ = nullptr;
    Infrastructure::RelayCommand* nextPictureCommand_ = nullptr;
};

} // namespace Quorvel::BrightmereApp::ViewModels

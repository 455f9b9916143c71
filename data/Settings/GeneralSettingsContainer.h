#pragma once
#include "data/Settings/IGeneralSettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// "GeneralSettings": theme, privacy mode, audience, display size, update-check
// dismissal, donation menu and the note a background task leaves the window.
class GeneralSettingsContainer : public SettingsContainerBase, public IGeneralSettingsContainer {
public:
    explicit GeneralSettingsContainer(QString containerName = QStringLiteral("GeneralSettings"))
        : SettingsContainerBase(std::move(containerName)) {}

    float PreviewPercent() const override { return 0.277f; }
    Enums::ApplicationTheme ApplicationTheme() override;
    void SetApplicationTheme(Enums::ApplicationTheme value) override;
    Core::Enums::PrivacyMode PrivacyMode() override;
    void SetPrivacyMode(Core::Enums::PrivacyMode value) override;
    QSizeF DisplaySize() override;
    void SetDisplaySize(const QSizeF& value) override;
    QSizeF DisplayPreviewSize() override;
    bool HasDynamicDisplayManagement() override;
    void SetHasDynamicDisplayManagement(bool value) override;
    QString LocalPicturesRootDirectoryPath() const override { return QStringLiteral("LocalPic"); }
    QString BingPicturesRootDirectoryPath() const override { return QStringLiteral("Bing"); }
    QString WinSpotlightPicturesRootDirectoryPath() const override { return QStringLiteral("WinSpotlight"); }
    std::optional<QString> DataFromBackground() override;
    // Writes only a changed value; a text that is not blank also signals the
    // data change to every running process of the program.
    void SetDataFromBackground(const std::optional<QString>& value) override;
    bool IsDonationMenuActivated() override;
    void SetIsDonationMenuActivated(bool value) override;
    QDateTime DismissUpdateCheckTo() override;
    void SetDismissUpdateCheckTo(const QDateTime& value) override;
    QString Audience() override;
    void SetAudience(const QString& value) override;
    // A preview (not stable) audience always reports at the Full level.
    void InitializePrivacy() override;
    void SendTelemetryData() override;
};

} // namespace Quorvel::BrightmereApp::Data::Containers

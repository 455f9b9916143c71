/*
 * Lets other code use the program-wide settings without knowing how they are stored. The getters
 * for stored settings are not const, because reading one may also store its default; the const
 * ones return fixed values.
 */
#pragma once
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <optional>

#include "core/Enums/TelemetryEnums.h"
#include "data/Enums/DataEnums.h"

namespace Quorvel::BrightmereApp::Data::Containers {

class IGeneralSettingsContainer {
public:
    virtual ~IGeneralSettingsContainer() = default;

    // What a background run leaves in DataFromBackground when the window
    // should refresh its preview.
    static inline const QString RefreshPreview = QStringLiteral("RefreshPreview");

    // A fraction of the display size, not a number out of 100; GeneralSettingsContainer returns
    // 0.277.
    virtual float PreviewPercent() const = 0;
    virtual Enums::ApplicationTheme ApplicationTheme() = 0;
    virtual void SetApplicationTheme(Enums::ApplicationTheme value) = 0;
    virtual Core::Enums::PrivacyMode PrivacyMode() = 0;
    virtual void SetPrivacyMode(Core::Enums::PrivacyMode value) = 0;
    virtual QSizeF DisplaySize() = 0;
    virtual void SetDisplaySize(const QSizeF& value) = 0;
    virtual QSizeF DisplayPreviewSize() = 0;
    virtual bool HasDynamicDisplayManagement() = 0;
    virtual void SetHasDynamicDisplayManagement(bool value) = 0;
    virtual QString LocalPicturesRootDirectoryPath() const = 0;
    virtual QString BingPicturesRootDirectoryPath() const = 0;
    virtual QString WinSpotlightPicturesRootDirectoryPath() const = 0;
    // An empty optional means that there is no note, so test for it before using the text.
    virtual std::optional<QString> DataFromBackground() = 0;
    virtual void SetDataFromBackground(const std::optional<QString>& value) = 0;
    virtual bool IsDonationMenuActivated() = 0;
    virtual void SetIsDonationMenuActivated(bool value) = 0;
    virtual QDateTime DismissUpdateCheckTo() = 0;
    virtual void SetDismissUpdateCheckTo(const QDateTime& value) = 0;
    virtual QString Audience() = 0;
    virtual void SetAudience(const QString& value) = 0;
    // May raise the stored privacy mode, so a PrivacyMode() value read earlier can be out of date
    // afterwards.
    virtual void InitializePrivacy() = 0;
    virtual void SendTelemetryData() = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Containers

#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QMetaObject>

#include "app/base/ElementTheme.h"
#include "data/Enums/DataEnums.h"

namespace Quorvel::BrightmereApp {
class IRootFrame;
}

namespace Quorvel::BrightmereApp::Infrastructure {

// Applies the theme the user chose (light, dark or the desktop's) to the root
// frame and the window's colours, and keeps up with the desktop's high
// contrast. App makes one with the root frame when the window first opens.
class ThemeService : public QObject {
    Q_OBJECT
public:
    // Applies the stored theme at once (a value outside the known ones counts
    // as Default). The root frame may be null (the window's colours still follow).
    explicit ThemeService(IRootFrame* rootFrame, QObject* parent = nullptr);
    ~ThemeService() override;
    // The one the window made last (pages reach it here); null before and after.
    static ThemeService* Current();

    bool IsHighContrast() const { return isHighContrast_; }
    const QString& HighContrastScheme() const { return highContrastScheme_; }
    bool IsWatchingForThemeChanging() const { return watching_; }

    // Fails with NotSupportedException (message: the value) for a theme
    // outside Light, Dark and Default. Without force nothing happens when
    // the frame already asks for that theme.
    void UpdateAppTheme(Data::Enums::ApplicationTheme theme, bool force);
    void UpdateAppTheme(Themes::ElementTheme theme);
    void RefreshThemeStyle();

    // The address of an asset ("Files/Assets/Square44x44Logo.png") in the
    // variant of the contrast in force: "name.contrast-white.svg" for a white
    // high-contrast scheme, "name.contrast-high.svg" for another one, the
    // plain file otherwise or where no variant exists. Any of .png and .svg
    // is taken. Fails with FileNotFoundException for an asset that is not there.
    QCoro::Task<QUrl> GetBitmapImageAsync(QString resourcePath);
    // The same at once, for a binding that cannot wait.
    QUrl AssetAddress(const QString& resourcePath) const;
    // "standard", "high" or "white".
    static QString ContrastQualifier(bool highContrast, const QString& scheme);
    static QUrl ResolveAsset(const QString& resourcePath, const QString& qualifier);

    void EnableWatchingForThemeChanging();
    void DisableWatchingForThemeChanging();
    void Dispose();

    // The desktop's high contrast changed (state or scheme).
    void Accessible_HighContrastChanged();
    // The desktop's colours changed.
    void UiSettings_ColorValuesChanged();

private:
    Themes::ElementTheme CurrentRequestedTheme() const;

    IRootFrame* rootFrame_;
    bool isHighContrast_ = false;
    QString highContrastScheme_;
    bool watching_ = false;
    QMetaObject::Connection colorValues_;
    QMetaObject::Connection highContrast_;
};

} // namespace Quorvel::BrightmereApp::Infrastructure

/*
 * Stands in for the shell's frame in theme tests: it stores the last theme and background it was
 * given, appends each theme and high contrast request to a list, and lets the other requests pass
 * with a fixed answer or no effect. The lists only grow, in call order, so a test clears them
 * before the step it wants to look at.
 */
#pragma once
#include <QList>
#include <QPair>

#include "app/base/IRootFrame.h"

namespace Brightmere::Test {

// A root frame that keeps what the theme service asks of it.
class RecordingFrame : public Quorvel::BrightmereApp::IRootFrame {
public:
    using ElementTheme = Quorvel::BrightmereApp::Themes::ElementTheme;

    bool IsInitialized() const override { return true; }
    QString AppBadge() const override { return {}; }
    void DismissSplashScreen() override {}
    void TrySelectPage(const QString&) override {}
    void GoBack() override {}
    bool CanGoBack() const override { return false; }
    QColor Background() const override { return background; }
    void SetBackground(const QColor& color) override { background = color; }
    ElementTheme RequestedTheme() const override { return requested; }
    // A repeat of the current theme is listed too, so themesSet shows calls and not changes: asked
    // for Default twice, it holds two entries.
    void SetRequestedTheme(ElementTheme theme) override {
        requested = theme;
        themesSet << theme;
    }
    void RefreshHighContrastTheme(bool highContrast, const QString& scheme) override {
        highContrastRefreshes << qMakePair(highContrast, scheme);
    }
    void RefreshAppBadge() override {}
    void RefreshMenu() override {}
    void RefreshCurrentView() override {}
    bool Reload(const Quorvel::BrightmereApp::PageType&) override { return true; }
    bool Navigate(const Quorvel::BrightmereApp::PageType&, const QVariant&,
                  Quorvel::BrightmereApp::Services::NavigationLevel) override {
        return true;
    }
    void SendTelemetryDataOfCurrentView() override {}

    ElementTheme requested = ElementTheme::Default;
    QColor background;
    QList<ElementTheme> themesSet;
    QList<QPair<bool, QString>> highContrastRefreshes;
};

} // namespace Brightmere::Test

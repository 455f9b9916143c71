#pragma once
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "app/shell/IPage.h"

namespace Quorvel::BrightmereApp {

// The root item of every page. The shell calls the IPage operations; the
// page's QML reacts to the signals (and a page with C++ of its own may
// derive from this class instead).
class PageBase : public QQuickItem, public IPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pageType READ pageType WRITE setPageType NOTIFY pageTypeChanged)
    Q_PROPERTY(QVariant parameter READ parameter NOTIFY parameterChanged)
    Q_PROPERTY(bool isClosing READ isClosing NOTIFY isClosingChanged)
public:
    explicit PageBase(QQuickItem* parent = nullptr);

    QString pageType() const { return pageType_; }
    void setPageType(const QString& type);
    QVariant parameter() const { return parameter_; }
    bool isClosing() const { return closing_; }
    // The parameter the page was opened with.
    void SetNavigationParameter(const QVariant& parameter);

    void StartBackAnimation() override;
    void RefreshHighContrastTheme() override;
    void RefreshData() override;
    void SendTelemetryData() override;
    bool UpdateView(const QVariant& parameter) override;
    void Closing() override;

Q_SIGNALS:
    void pageTypeChanged();
    void parameterChanged();
    void isClosingChanged();
    void backAnimationRequested();
    void highContrastThemeRefreshRequested();
    void refreshDataRequested();
    void telemetryDataRequested();
    // A new parameter for the page already shown (parameter holds it).
    void viewUpdateRequested();
    // The page is being left; after it nothing flows between page and view model.
    void closingStarted();

private:
    QString pageType_;
    QVariant parameter_;
    bool closing_ = false;
};

} // namespace Quorvel::BrightmereApp

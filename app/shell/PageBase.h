#pragma once
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <utility>

#include "app/shell/IPage.h"

namespace Quorvel::BrightmereApp {

// A new navigation parameter for the page already shown. A page with handling
// of its own says whether it took it (not taken: the shell opens the page
// anew); without an answer of its own the page has taken it.
class ViewUpdate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell for each new parameter of a shown page.")
    Q_PROPERTY(QVariant parameter READ parameter CONSTANT)
    Q_PROPERTY(bool accepted READ accepted WRITE setAccepted NOTIFY acceptedChanged)
public:
    explicit ViewUpdate(QVariant parameter, QObject* parent = nullptr)
        : QObject(parent), parameter_(std::move(parameter)) {}
    QVariant parameter() const { return parameter_; }
    bool accepted() const { return accepted_; }
    void setAccepted(bool accepted) {
        if (accepted == accepted_) return;
        accepted_ = accepted;
        Q_EMIT acceptedChanged();
    }

Q_SIGNALS:
    void acceptedChanged();

private:
    QVariant parameter_;
    bool accepted_ = true;
};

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

    Q_INVOKABLE void StartBackAnimation() override;
    Q_INVOKABLE void RefreshHighContrastTheme() override;
    Q_INVOKABLE void RefreshData() override;
    Q_INVOKABLE void SendTelemetryData() override;
    Q_INVOKABLE bool UpdateView(const QVariant& parameter) override;
    Q_INVOKABLE void Closing() override;

Q_SIGNALS:
    void pageTypeChanged();
    void parameterChanged();
    void isClosingChanged();
    void backAnimationRequested();
    void highContrastThemeRefreshRequested();
    void refreshDataRequested();
    void telemetryDataRequested();
    // A new parameter for the page already shown (parameter holds it too);
    // the page's answer goes into update.accepted.
    void viewUpdateRequested(Quorvel::BrightmereApp::ViewUpdate* update);
    // The page is being left; after it nothing flows between page and view model.
    void closingStarted();

private:
    QString pageType_;
    QVariant parameter_;
    bool closing_ = false;
};

} // namespace Quorvel::BrightmereApp

#pragma once
#include <QCoroTask>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/base/ContentDialogTypes.h"
#include "app/mvvm/BindableBase.h"
#include "app/base/ElementTheme.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Dialogs {

// A press of the primary or secondary button, or a closing: a handler that
// sets Cancel keeps the dialog open.
struct ContentDialogButtonClickEventArgs {
    bool Cancel = false;
};
struct ContentDialogClosingEventArgs {
    ContentDialogResult Result = ContentDialogResult::None;
    bool Cancel = false;
};

// A modal dialog of the window: up to three buttons (primary, secondary,
// close; an empty text hides a button), the button Enter presses, the theme
// it asks for and the QML component that draws its body (`source`, given the
// dialog as its required property `dialog`). The window's dialog host shows
// it; the program shows dialogs only through ContentDialogEx, one at a time.
class ContentDialog : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dialogs are made in C++ and shown through the dialog queue.")
    Q_PROPERTY(QString primaryButtonText READ primaryButtonText NOTIFY primaryButtonTextChanged)
    Q_PROPERTY(QString secondaryButtonText READ secondaryButtonText NOTIFY secondaryButtonTextChanged)
    Q_PROPERTY(QString closeButtonText READ closeButtonText NOTIFY closeButtonTextChanged)
    Q_PROPERTY(int defaultButton READ defaultButtonValue NOTIFY defaultButtonChanged)
    Q_PROPERTY(int requestedTheme READ requestedThemeValue NOTIFY requestedThemeChanged)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY accessibleNameChanged)
    Q_PROPERTY(bool isPrimaryButtonEnabled READ IsPrimaryButtonEnabled NOTIFY isPrimaryButtonEnabledChanged)
    Q_PROPERTY(bool isSecondaryButtonEnabled READ IsSecondaryButtonEnabled NOTIFY isSecondaryButtonEnabledChanged)
public:
    explicit ContentDialog(QUrl source, QObject* parent = nullptr);

    QString primaryButtonText() const { return primaryButtonText_; }
    QString secondaryButtonText() const { return secondaryButtonText_; }
    QString closeButtonText() const { return closeButtonText_; }
    ContentDialogButton DefaultButton() const { return defaultButton_; }
    int defaultButtonValue() const { return static_cast<int>(defaultButton_); }
    Themes::ElementTheme RequestedTheme() const { return requestedTheme_; }
    int requestedThemeValue() const { return static_cast<int>(requestedTheme_); }
    QUrl source() const { return source_; }
    QString accessibleName() const { return accessibleName_; }

    void SetPrimaryButtonText(const QString& text) { SetProperty(primaryButtonText_, text, "primaryButtonText"); }
    void SetSecondaryButtonText(const QString& text) { SetProperty(secondaryButtonText_, text, "secondaryButtonText"); }
    void SetCloseButtonText(const QString& text) { SetProperty(closeButtonText_, text, "closeButtonText"); }
    void SetDefaultButton(ContentDialogButton button) { SetProperty(defaultButton_, button, "defaultButton"); }
    void SetRequestedTheme(Themes::ElementTheme theme) { SetProperty(requestedTheme_, theme, "requestedTheme"); }
    void SetAccessibleName(const QString& name) { SetProperty(accessibleName_, name, "accessibleName"); }
    // A disabled button is shown greyed and its press does nothing.
    bool IsPrimaryButtonEnabled() const { return primaryEnabled_; }
    bool IsSecondaryButtonEnabled() const { return secondaryEnabled_; }
    void SetIsPrimaryButtonEnabled(bool enabled) { SetProperty(primaryEnabled_, enabled, "isPrimaryButtonEnabled"); }
    void SetIsSecondaryButtonEnabled(bool enabled) {
        SetProperty(secondaryEnabled_, enabled, "isSecondaryButtonEnabled");
    }

    // Shown in the window's dialog host until a button or a closing ends it.
    // Fails when no window hosts dialogs or another dialog is open.
    QCoro::Task<ContentDialogResult> ShowAsync();
    bool IsOpen() const { return open_; }

    // From QML: a button was pressed (ContentDialogButton), Enter presses
    // the default button, Esc the close button.
    Q_INVOKABLE void press(int button);
    // From the program: closes with None (a handler may refuse it).
    Q_INVOKABLE void hide();

    Platform::Event<ContentDialogButtonClickEventArgs&> PrimaryButtonClick;
    Platform::Event<ContentDialogButtonClickEventArgs&> SecondaryButtonClick;
    Platform::Event<ContentDialogClosingEventArgs&> Closing;

Q_SIGNALS:
    void primaryButtonTextChanged();
    void secondaryButtonTextChanged();
    void closeButtonTextChanged();
    void defaultButtonChanged();
    void requestedThemeChanged();
    void accessibleNameChanged();
    void isPrimaryButtonEnabledChanged();
    void isSecondaryButtonEnabledChanged();
    void closed(int result);

private:
    void TryClose(ContentDialogResult result);

    QString primaryButtonText_;
    QString secondaryButtonText_;
    QString closeButtonText_;
    ContentDialogButton defaultButton_ = ContentDialogButton::None;
    Themes::ElementTheme requestedTheme_ = Themes::ElementTheme::Default;
    QString accessibleName_;
    QUrl source_;
    bool open_ = false;
    bool primaryEnabled_ = true;
    bool secondaryEnabled_ = true;
};

} // namespace Quorvel::BrightmereApp::Dialogs

/*
 * Builds a message box from plain texts and optional extra content. The constructor hands title
 * and message to a model for the QML content, sets the buttons on the base dialog and keeps the
 * extra content twice, as a struct for C++ and as a map for QML. ContentWidthFor gives the QML the
 * width to lay the content out in.
 */
#include "app/dialogs/MessageDialog.h"

#include "app/theme/AppTheme.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Dialogs {

namespace {
bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }
} // namespace

QVariantMap MessageExtraContent::ToVariant() const {
    return {{QStringLiteral("kind"), ContentKind == Kind::Hyperlink ? QStringLiteral("hyperlink") : QStringLiteral("text")},
            {QStringLiteral("text"), Text},
            {QStringLiteral("link"), Link},
            {QStringLiteral("tag"), Tag}};
}

MessageDialog::MessageDialog(const QString& title, const QString& message, const QString& primaryButtonText,
                             const QString& secondaryButtonText, const QString& closeButtonText,
                             std::optional<ContentDialogButton> defaultButton,
                             std::optional<MessageExtraContent> extraContent, QObject* parent)
    : ContentDialog(QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/dialogs/MessageDialogContent.qml")), parent),
      viewModel_(new MessageDialogModel(title, message, this)) {
    SetRequestedTheme(Themes::ToElementTheme(Themes::StoredApplicationTheme()));
    Core::Telemetry::TrackPageView(QStringLiteral("MessageDialog"));
    if (!IsBlank(primaryButtonText)) SetPrimaryButtonText(primaryButtonText);
    SetSecondaryButtonText(IsBlank(secondaryButtonText)
                               ? Core::Resources::LocalizedStrings::Get(QStringLiteral("DialogCloseButtonLabel"))
                               : secondaryButtonText);
    if (!IsBlank(closeButtonText)) SetCloseButtonText(closeButtonText);
    // Reads the primary text back from the base class, so this has to follow SetPrimaryButtonText
    // above.
    SetDefaultButton(defaultButton ? *defaultButton
                                   : (this->primaryButtonText().isEmpty() ? ContentDialogButton::Secondary
                                                                          : ContentDialogButton::Primary));
    extra_ = std::move(extraContent);
    // Converted from the member, since the parameter has just been moved from. QML reads the map
    // as a constant property, so it has to be filled during construction.
    if (extra_) extraContent_ = extra_->ToVariant();
    // A dialog without a title is announced by its message instead.
    SetAccessibleName(IsBlank(title) ? message : title);
}

// 532 is 480 + 52, so the width has no jump at the limit: 532 gives 480 by either branch, and 400
// gives 348.
double MessageDialog::ContentWidthFor(double windowWidth) { return windowWidth > 532 ? 480 : windowWidth - 52; }

} // namespace Quorvel::BrightmereApp::Dialogs

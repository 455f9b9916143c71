#pragma once
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "app/dialogs/ContentDialog.h"
#include "app/dialogs/MessageDialogModel.h"

namespace Quorvel::BrightmereApp::Dialogs {

// What a message shows below its text, drawn by the dialog's QML: a
// hyperlink (text, address, tag) or a further paragraph (text).
struct MessageExtraContent {
    enum class Kind { Hyperlink, Text };
    Kind ContentKind = Kind::Text;
    QString Text;
    QUrl Link;
    QString Tag;

    static MessageExtraContent Hyperlink(QString text, QUrl link, QString tag = {}) {
        return {Kind::Hyperlink, std::move(text), std::move(link), std::move(tag)};
    }
    static MessageExtraContent Paragraph(QString text) { return {Kind::Text, std::move(text), {}, {}}; }
    // {"kind": "hyperlink" | "text", "text", "link", "tag"}
    QVariantMap ToVariant() const;
};

// A message box: title, message, up to three buttons and optional extra content.
// In QML it is MessageBoxDialog (QtQuick.Dialogs has a MessageDialog of its own).
class MessageDialog : public ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(MessageBoxDialog)
    QML_UNCREATABLE("Shown through UIHelper::ShowMessageAsync.")
    Q_PROPERTY(Quorvel::BrightmereApp::Dialogs::MessageDialogModel* viewModel READ viewModel CONSTANT)
    Q_PROPERTY(QVariantMap extraContent READ extraContent CONSTANT)
public:
    // Blank button texts leave the button out, but the secondary button,
    // which falls back to "Close". Without a default button Enter presses the
    // secondary one when there is no primary, else the primary.
    // Fails with NotSupportedException when the stored theme cannot be shown.
    MessageDialog(const QString& title, const QString& message, const QString& primaryButtonText,
                  const QString& secondaryButtonText, const QString& closeButtonText,
                  std::optional<ContentDialogButton> defaultButton,
                  std::optional<MessageExtraContent> extraContent = std::nullopt, QObject* parent = nullptr);

    MessageDialogModel* viewModel() const { return viewModel_; }
    MessageDialogModel* ViewModel() const { return viewModel_; }
    QVariantMap extraContent() const { return extraContent_; }
    const std::optional<MessageExtraContent>& ExtraContent() const { return extra_; }

    // The width of the message box in a window this wide.
    static double ContentWidthFor(double windowWidth);
    Q_INVOKABLE double contentWidthFor(double windowWidth) const { return ContentWidthFor(windowWidth); }

private:
    MessageDialogModel* viewModel_;
    std::optional<MessageExtraContent> extra_;
    QVariantMap extraContent_;
};

} // namespace Quorvel::BrightmereApp::Dialogs

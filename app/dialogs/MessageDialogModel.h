#pragma once
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"

namespace Quorvel::BrightmereApp::Dialogs {

// The title and the message of a message dialog.
class MessageDialogModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its dialog.")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY hasTitleChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    MessageDialogModel(const QString& title, const QString& message, QObject* parent = nullptr);

    QString title() const { return title_; }
    bool hasTitle() const { return hasTitle_; }
    QString message() const { return message_; }

    // A blank title (empty or only white space) hides the title row.
    void SetTitle(const QString& title);
    void SetMessage(const QString& message) { SetProperty(message_, message, "message"); }

    void Dispose() { disposed_ = true; }
    bool IsDisposed() const { return disposed_; }

Q_SIGNALS:
    void titleChanged();
    void hasTitleChanged();
    void messageChanged();

private:
    QString title_;
    bool hasTitle_ = false;
    QString message_;
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::Dialogs

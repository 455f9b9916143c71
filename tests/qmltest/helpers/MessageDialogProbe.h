#pragma once
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/dialogs/ContentDialog.h"
#include "platform/Event.h"

// Shows a real message dialog through UIHelper::ShowMessageAsync and keeps
// what it ended with; `refuseClosing` makes the shown dialog refuse to close.
class MessageDialogProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    Q_PROPERTY(int result READ result NOTIFY finishedChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY finishedChanged)
    Q_PROPERTY(bool refuseClosing MEMBER refuseClosing_)
    Q_PROPERTY(int closingsRefused READ closingsRefused NOTIFY closingsRefusedChanged)
public:
    using QObject::QObject;

    // Three buttons; defaultButton -1 leaves the default to the dialog.
    Q_INVOKABLE void show(const QString& title, const QString& message, const QString& primary,
                          const QString& secondary, const QString& close, int defaultButton);
    // Message only, one "Close" button.
    Q_INVOKABLE void showMessage(const QString& title, const QString& message);
    // One "Close" button and a hyperlink below the message.
    Q_INVOKABLE void showWithHyperlink(const QString& title, const QString& message, const QString& linkText,
                                       const QUrl& link);

    void Finish(int result, QString failure);

    bool finished() const { return finished_; }
    int result() const { return result_; }
    QString failure() const { return failure_; }
    int closingsRefused() const { return closingsRefused_; }

Q_SIGNALS:
    void finishedChanged();
    void closingsRefusedChanged();

private:
    void WatchCurrentDialog();

    bool finished_ = false;
    int result_ = -1;
    QString failure_;
    bool refuseClosing_ = false;
    int closingsRefused_ = 0;
    Quorvel::BrightmereApp::Platform::Event<Quorvel::BrightmereApp::Dialogs::ContentDialogClosingEventArgs&>::Subscription
        closing_;
};

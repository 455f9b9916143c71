#pragma once
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/helpers/ProcessSingleton.h"

#include "app/dialogs/ContentDialog.h"

class QQmlEngine;
class QJSEngine;

namespace Quorvel::BrightmereApp::Dialogs {

// Where an open dialog meets the window: the window's DialogHost attaches
// itself, draws `current` while it is set and forwards the presses to it.
class DialogPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Quorvel::BrightmereApp::Dialogs::ContentDialog* current READ current NOTIFY currentChanged)
public:
    static DialogPresenter* Instance();
    static DialogPresenter* create(QQmlEngine*, QJSEngine*) { return Helpers::ForQml(Instance()); }

    ContentDialog* current() const { return current_; }
    bool HasHost() const { return hosts_ > 0; }

    Q_INVOKABLE void attachHost() { ++hosts_; }
    Q_INVOKABLE void detachHost() {
        if (hosts_ > 0) --hosts_;
    }

    void Show(ContentDialog* dialog);
    void Clear(ContentDialog* dialog);

Q_SIGNALS:
    void currentChanged();

private:
    DialogPresenter() = default;
    QPointer<ContentDialog> current_;
    int hosts_ = 0;
};

} // namespace Quorvel::BrightmereApp::Dialogs

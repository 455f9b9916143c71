#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "app/base/ContentDialogTypes.h"
#include "app/dialogs/MessageDialog.h"
#include "app/base/ElementTheme.h"

#include <QQuickItem>

namespace Quorvel::BrightmereApp::Helpers {

// The window's static helpers: message boxes through the dialog queue, the
// display size and an element's context menu. QML reaches the last two as
// the singleton UIHelper.
class UIHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using ExtraContent = std::optional<Dialogs::MessageExtraContent>;
    using Result = Dialogs::ContentDialogResult;

    // Every overload fails (through its task) with ArgumentNullException
    // naming the first required argument that is blank, before any dialog is
    // made, and turns
    // each written-out "\r\n" of the message into a line break.
    // Message only: no title.
    static QCoro::Task<Result> ShowMessageAsync(QString message, ExtraContent extraContent);
    // One "Close" button.
    static QCoro::Task<Result> ShowMessageAsync(QString title, QString message,
                                                ExtraContent extraContent = std::nullopt);
    // One button of the given text.
    static QCoro::Task<Result> ShowMessageAsync(QString title, QString message, QString secondaryButtonText,
                                                ExtraContent extraContent);
    // Three buttons.
    static QCoro::Task<Result> ShowMessageAsync(QString title, QString message, QString primaryButtonText,
                                                QString secondaryButtonText, QString closeButtonText,
                                                std::optional<Dialogs::ContentDialogButton> defaultButton,
                                                ExtraContent extraContent);

    // Lets the lower layers' messages (Core::Helpers::UIHelper) show as
    // message dialogs of this window: title, message, one "Close" button.
    static void InstallCoreMessageAction();

    // The size of the window's screen in physical pixels (0 x 0 without one).
    static QSizeF GetDisplaySize();
    // Opens the element's context menu (its property "contextMenu", a Menu)
    // at the position inside it; negative coordinates count as 0.
    Q_INVOKABLE static void OpenFlayoutMenu(QQuickItem* element, QPointF position);

    // The system draws the title bar in its own colours: nothing to do.
    static void UpdateTitleBarColor(Themes::ElementTheme) {}
};

} // namespace Quorvel::BrightmereApp::Helpers

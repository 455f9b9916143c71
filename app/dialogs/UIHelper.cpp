/*
 * Builds message dialogs and passes them to the dialog queue, and also measures the display and
 * opens context menus. The ShowMessageAsync overloads check their texts, convert line breaks, fill
 * the button slots of a MessageDialog and await its result through Show. The core layer reaches
 * the same path through the function that InstallCoreMessageAction registers.
 */
#include "app/dialogs/UIHelper.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include "app/dialogs/ContentDialogEx.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Helpers {

using Dialogs::ContentDialogButton;
using Dialogs::ContentDialogEx;
using Dialogs::MessageDialog;

namespace {
// Text made only of white space counts as missing too. The name ends up in the exception, so it
// should match the parameter.
void Require(const QString& value, const char* name) {
    if (value.trimmed().isEmpty()) throw Platform::ArgumentNullException(QString::fromLatin1(name));
}

// Replaces the four typed characters backslash, r, backslash, n with a real CR LF pair. A typed
// backslash and n alone stays as it is.
QString WithLineBreaks(QString message) { return message.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")); }

QCoro::Task<UIHelper::Result> Show(std::shared_ptr<MessageDialog> dialog) {
    auto shown = ContentDialogEx::EnqueueAndShowIfAsync(std::move(dialog));
    co_return co_await shown;
}
} // namespace

// The empty title selects the overload with title and message, which does the checking.
QCoro::Task<UIHelper::Result> UIHelper::ShowMessageAsync(QString message, ExtraContent extraContent) {
    auto shown = ShowMessageAsync(QString(), std::move(message), std::move(extraContent));
    co_return co_await shown;
}

QCoro::Task<UIHelper::Result> UIHelper::ShowMessageAsync(QString title, QString message, ExtraContent extraContent) {
    Require(message, "message");
    // The only button sits in the secondary slot, with the primary and close texts empty, which is
    // why the default button is Secondary.
    auto shown = Show(std::make_shared<MessageDialog>(
        title, WithLineBreaks(message), QString(),
        Core::Resources::LocalizedStrings::Get(QStringLiteral("DialogCloseButtonLabel")), QString(),
        ContentDialogButton::Secondary, std::move(extraContent)));
    co_return co_await shown;
}

QCoro::Task<UIHelper::Result> UIHelper::ShowMessageAsync(QString title, QString message, QString secondaryButtonText,
                                                         ExtraContent extraContent) {
    Require(message, "message");
    Require(secondaryButtonText, "secondaryButtonText");
    auto shown = Show(std::make_shared<MessageDialog>(title, WithLineBreaks(message), QString(), secondaryButtonText,
                                                      QString(), ContentDialogButton::Secondary,
                                                      std::move(extraContent)));
    co_return co_await shown;
}

QCoro::Task<UIHelper::Result> UIHelper::ShowMessageAsync(QString title, QString message, QString primaryButtonText,
                                                         QString secondaryButtonText, QString closeButtonText,
                                                         std::optional<ContentDialogButton> defaultButton,
                                                         ExtraContent extraContent) {
    // The checks run in parameter order: with both message and closeButtonText blank, the
    // exception names message. The title and the default button are passed on unchecked.
    Require(message, "message");
    Require(primaryButtonText, "primaryButtonText");
    Require(secondaryButtonText, "secondaryButtonText");
    Require(closeButtonText, "closeButtonText");
    auto shown = Show(std::make_shared<MessageDialog>(title, WithLineBreaks(message), primaryButtonText,
                                                      secondaryButtonText, closeButtonText, defaultButton,
                                                      std::move(extraContent)));
    co_return co_await shown;
}

namespace {
// Adapts ShowMessageAsync to the core's action: two texts go in, and the dialog's result is
// dropped.
QCoro::Task<> ShowCoreMessage(QString title, QString message) {
    auto shown = UIHelper::ShowMessageAsync(std::move(title), std::move(message));
    co_await shown;
}
} // namespace

void UIHelper::InstallCoreMessageAction() {
    Core::Helpers::UIHelper::SetShowMessageAction(&ShowCoreMessage);
}

QSizeF UIHelper::GetDisplaySize() {
    QScreen* screen = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The first visible window decides, so with windows on several screens the result depends
        // on their order in the list.
        if (window->isVisible() && window->screen()) {
            screen = window->screen();
            break;
        }
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    // Qt reports the size in device-independent pixels: 1280 x 720 at a ratio of 1.5 becomes 1920
    // x 1080.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    return {static_cast<double>(pixels.width()), static_cast<double>(pixels.height())};
}

void UIHelper::OpenFlayoutMenu(QQuickItem* element, QPointF position) {
    if (!element) return;
    auto* menu = element->property("contextMenu").value<QObject*>();
    // A missing property gives a null pointer and ends here too. The type is checked by class name
    // because the menu is handled purely through its properties and methods.
    if (!menu || !menu->inherits("QQuickMenu")) return;
    position.setX(std::max(0.0, position.x()));
    position.setY(std::max(0.0, position.y()));
    // Not yet in a window: not loaded, nothing to show.
    if (!element->window()) return;
    // The menu's x and y are relative to its parent, so the parent is set along with them before
    // opening. A position of (-5, 12) arrives here as (0, 12).
    menu->setProperty("parent", QVariant::fromValue(element));
    menu->setProperty("x", position.x());
    menu->setProperty("y", position.y());
    QMetaObject::invokeMethod(menu, "open");
}

} // namespace Quorvel::BrightmereApp::Helpers

#include "app/controls/FolderPicker.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaType>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqml.h>
#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "app/theme/WindowTheme.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Storage/PortalFileChooser.h"

namespace Quorvel::BrightmereApp::Controls {

namespace {
std::mutex mutex;
std::shared_ptr<IFolderPicker> current;

// Every object under `root`, as a child or a child item.
void Walk(QObject* root, const std::function<void(QObject*)>& visit) {
    visit(root);
    for (QObject* child : root->children()) Walk(child, visit);
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != root) Walk(child, visit);
}

// Through the item's Accessible attached object, made when it is missing.
void SetAccessibleName(QObject* item, const QString& name) {
    const QMetaObject* type = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    if (!item || !type) return;
    QObject* attached = qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, type));
    if (attached && attached->property("name").toString().isEmpty()) attached->setProperty("name", name);
}

// Qt's own dialogs shown in the window: popups in its overlay, reached
// from the window only (the QtQuick.Dialogs object does not hold them).
std::vector<QObject*> ShownQtDialogs(QQuickWindow* window) {
    std::vector<QObject*> shown;
    if (!window) return shown;
    Walk(window, [&](QObject* o) {
        if ((o->inherits("QQuickFileDialogImpl") || o->inherits("QQuickFolderDialogImpl")) &&
            o->property("visible").toBool() && std::find(shown.begin(), shown.end(), o) == shown.end())
            shown.push_back(o);
    });
    return shown;
}

// They leave controls nameless to a screen reader: the name field (its
// label stands beside it, unlinked) and the folder bar's up button.
void NameUnnamedControls(QObject* dialog) {
    using Core::Resources::LocalizedStrings;
    Walk(dialog, [](QObject* o) {
        if (o->objectName() == QLatin1String("fileNameTextField"))
            SetAccessibleName(o, LocalizedStrings::Get(QStringLiteral("FileDialog_FileName")));
        else if (o->inherits("QQuickFolderBreadcrumbBar"))
            SetAccessibleName(o->property("upButton").value<QObject*>(),
                              LocalizedStrings::Get(QStringLiteral("FileDialog_Up")));
    });
}

// Qt's own dialogs fill a narrow window to its edges and draw their surface
// in the window's own colour, so on a dark window one does not stand apart
// from the page: they keep clear of the edges, with the surface, rim and veil
// of the window's own dialogs. Called once the dialog is modal (its veil is
// made then).
void SetApart(QObject* dialog) {
    dialog->setProperty("margins", 12);
    const auto* theme = Themes::WindowTheme::Instance();
    auto* surface = dialog->property("background").value<QQuickItem*>();
    if (!surface) return;
    surface->setProperty("color", theme->dialogBackground());
    if (auto* rim = surface->property("border").value<QObject*>()) rim->setProperty("color", theme->controlBorder());
    // The veil, made as it turned modal, is the overlay's item just below the dialog's own.
    QQuickItem* shown = surface->parentItem();
    QQuickItem* overlay = shown ? shown->parentItem() : nullptr;
    if (!overlay) return;
    const QList<QQuickItem*> layers = overlay->childItems();
    const qsizetype at = layers.indexOf(shown);
    if (at > 0 && layers[at - 1]->metaObject()->indexOfProperty("color") >= 0)
        layers[at - 1]->setProperty("color", theme->scrim());
}

// Qt's own folder dialog clears its choice when one goes into a folder,
// which greys out its button just where the user stands in the folder
// wanted: the folder shown counts as chosen until another is picked.
class ShownFolderKeeper : public QObject {
    Q_OBJECT
public:
    explicit ShownFolderKeeper(QObject* dialog) : QObject(dialog), dialog_(dialog) {
        const QMetaObject* type = dialog->metaObject();
        const QMetaMethod keep = metaObject()->method(metaObject()->indexOfSlot("Keep()"));
        for (const char* name : {"currentFolder", "selectedFolder"}) {
            const QMetaProperty property = type->property(type->indexOfProperty(name));
            if (property.hasNotifySignal()) connect(dialog, property.notifySignal(), this, keep);
        }
        Keep();
    }

public Q_SLOTS:
    void Keep() {
        const QUrl shown = dialog_->property("currentFolder").toUrl();
        if (dialog_->property("selectedFolder").toUrl().isEmpty() && shown.isValid())
            dialog_->setProperty("selectedFolder", shown);
    }

private:
    QObject* dialog_;
};

} // namespace

QString PortalParentOf(QQuickWindow* window) {
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
}

std::shared_ptr<IFolderPicker> FolderPicker::For(QObject* context) {
    {
        std::lock_guard lock(mutex);
        if (current) return current;
    }
    return std::make_shared<FolderDialogPicker>(context);
}

void FolderPicker::Set(std::shared_ptr<IFolderPicker> picker) {
    std::lock_guard lock(mutex);
    current = std::move(picker);
}

QCoro::Task<std::shared_ptr<QObject>> OpenQuickDialogAsync(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                           QByteArray type, QVariantMap properties) {
    if (!engine) co_return {};
    QQmlComponent component(engine);
    component.setData("import QtQuick.Dialogs\n" + type + '\n', QUrl());
    properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window.data()));
    std::shared_ptr<QObject> dialog(component.createWithInitialProperties(properties),
                                    [](QObject* made) {
                                        if (made) made->deleteLater();
                                    });
    if (!dialog) co_return {};
    Detail::DialogOutcome outcome;
    QObject::connect(dialog.get(), SIGNAL(accepted()), &outcome, SLOT(onAccepted()));
    QObject::connect(dialog.get(), SIGNAL(rejected()), &outcome, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog.get(), "open");
    // Qt's own dialog closed without an answer still ends the wait (the
    // QtQuick.Dialogs object does not hold it, so it is found in the window).
    for (QObject* shown : ShownQtDialogs(window)) {
        // Qt shows its own dialog modeless, so the page behind would still take
        // clicks; it holds the window as the desktop's chooser would.
        shown->setProperty("modal", true);
        QObject::connect(shown, SIGNAL(closed()), &outcome, SLOT(onClosed()));
        NameUnnamedControls(shown);
        SetApart(shown);
        if (shown->inherits("QQuickFolderDialogImpl") && !shown->findChild<ShownFolderKeeper*>())
            new ShownFolderKeeper(shown);
    }
    co_await qCoro(&outcome, &Detail::DialogOutcome::finished);
    if (!outcome.accepted) co_return {};
    co_return dialog;
}

FolderDialogPicker::FolderDialogPicker(QObject* context) : engine_(context ? qmlEngine(context) : nullptr) {
    for (QObject* o = context; o && !window_; o = o->parent())
        if (auto* item = qobject_cast<QQuickItem*>(o)) window_ = item->window();
}

FolderDialogPicker::FolderDialogPicker(QQmlEngine* engine, QQuickWindow* window) : engine_(engine), window_(window) {}

QCoro::Task<Platform::Storage::StorageFolderPtr> FolderDialogPicker::PickSingleFolderAsync(QString startFolder,
                                                                                           QString commitButtonText) {
    using Platform::Storage::PortalFileChooser;
    const QString title = Core::Resources::LocalizedStrings::Get(QStringLiteral("FileDialog_FolderTitle"));
    PortalFileChooser::Request request;
    request.parentWindow = PortalParentOf(window_);
    request.title = title;
    request.acceptLabel = commitButtonText;
    request.currentFolder = startFolder;
    request.directory = true;
    auto asking = PortalFileChooser::OpenFileAsync(request);
    std::optional<QStringList> chosen = co_await std::move(asking);
    if (!chosen) {
        QVariantMap properties{{QStringLiteral("currentFolder"), QUrl::fromLocalFile(startFolder)},
                               {QStringLiteral("title"), title}};
        if (!commitButtonText.isEmpty()) properties.insert(QStringLiteral("acceptLabel"), commitButtonText);
        auto open = OpenQuickDialogAsync(engine_, window_, QByteArrayLiteral("FolderDialog {}"), properties);
        const std::shared_ptr<QObject> dialog = co_await std::move(open);
        if (!dialog) co_return {};
        const QUrl folder = dialog->property("selectedFolder").toUrl();
        chosen = folder.isLocalFile() ? QStringList{folder.toLocalFile()} : QStringList{};
    }
    if (chosen->isEmpty()) co_return {};
    auto opening = Platform::Storage::StorageFolder::GetFolderFromPathAsync(chosen->first());
    co_return co_await std::move(opening);
}

} // namespace Quorvel::BrightmereApp::Controls

#include "FolderPicker.moc"

#include "app/controls/FolderPicker.h"

#include <QCoroSignal>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <mutex>

namespace Quorvel::BrightmereApp::Controls {

namespace {
std::mutex mutex;
std::shared_ptr<IFolderPicker> current;

} // namespace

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
    // Qt's own dialog (no desktop's) is a popup of the dialog's.
    for (QObject* popup : dialog->findChildren<QObject*>())
        if (popup->inherits("QQuickPopup")) QObject::connect(popup, SIGNAL(closed()), &outcome, SLOT(onClosed()));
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
    QVariantMap properties{{QStringLiteral("currentFolder"), QUrl::fromLocalFile(startFolder)}};
    if (!commitButtonText.isEmpty()) properties.insert(QStringLiteral("acceptLabel"), commitButtonText);
    auto open = OpenQuickDialogAsync(engine_, window_, QByteArrayLiteral("FolderDialog {}"), properties);
    const std::shared_ptr<QObject> dialog = co_await std::move(open);
    if (!dialog) co_return {};
    const QUrl chosen = dialog->property("selectedFolder").toUrl();
    if (!chosen.isLocalFile()) co_return {};
    auto opening = Platform::Storage::StorageFolder::GetFolderFromPathAsync(chosen.toLocalFile());
    co_return co_await std::move(opening);
}

} // namespace Quorvel::BrightmereApp::Controls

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

QCoro::Task<Platform::Storage::StorageFolderPtr> FolderDialogPicker::PickSingleFolderAsync(QString startFolder,
                                                                                           QString commitButtonText) {
    QQmlEngine* engine = context_ ? qmlEngine(context_) : nullptr;
    QQuickWindow* window = nullptr;
    for (QObject* o = context_; o && !window; o = o->parent())
        if (auto* item = qobject_cast<QQuickItem*>(o)) window = item->window();
    if (!engine) co_return {};
    QQmlComponent component(engine);
    component.setData(QByteArrayLiteral("import QtQuick.Dialogs\nFolderDialog {}\n"), QUrl());
    std::unique_ptr<QObject> dialog(component.createWithInitialProperties(
        {{QStringLiteral("currentFolder"), QUrl::fromLocalFile(startFolder)},
         {QStringLiteral("acceptLabel"), commitButtonText},
         {QStringLiteral("parentWindow"), QVariant::fromValue(window)}}));
    if (!dialog) co_return {};
    Detail::DialogOutcome outcome;
    QObject::connect(dialog.get(), SIGNAL(accepted()), &outcome, SLOT(onAccepted()));
    QObject::connect(dialog.get(), SIGNAL(rejected()), &outcome, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog.get(), "open");
    co_await qCoro(&outcome, &Detail::DialogOutcome::finished);
    if (!outcome.accepted) co_return {};
    const QUrl chosen = dialog->property("selectedFolder").toUrl();
    if (!chosen.isLocalFile()) co_return {};
    const QString path = chosen.toLocalFile();
    auto opening = Platform::Storage::StorageFolder::GetFolderFromPathAsync(path);
    co_return co_await std::move(opening);
}

} // namespace Quorvel::BrightmereApp::Controls

/*
 * Checks what a picture page was opened with and ties the viewer's model to the running animation.
 * Both parameter checks that report end in the same refusal: the error goes to telemetry and a
 * step back is queued, while the page gets a null or -1 it can handle. The hold works only through
 * the model's IsFrozen flag, which the model polls before it changes its picture.
 */
#include "app/pages/picture/PicturePageSupport.h"

#include <QTimer>

#include "app/App.h"
#include "app/controls/ConnectedAnimationService.h"
#include "app/pages/picture/PictureViewModel.h"
#include "app/services/NavigationService.h"
#include "core/Telemetry.h"
#include "data/Enums/DataEnums.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Pages {

// The exception is built only to be reported and is never thrown. The navigation service is looked
// up inside the timer callback, so a service gone by then just skips the step back.
void PicturePageSupport::RefuseParameter(const char* page) {
    const Platform::ArgumentException failure(QStringLiteral("Incorrect parameter type!"), QStringLiteral("e"));
    Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::PVM001, QString::fromLatin1(page));
    // Not inside the navigation that is showing the page.
    QTimer::singleShot(0, [] {
        if (auto* navigation = App::NavigationService()) navigation->GoBack();
    });
}

// Converting a variant that holds no QObject gives null, and qobject_cast passes null on, so a
// foreign type needs no test of its own. A disposed model counts as none.
ViewModels::PictureViewModel* PicturePageSupport::viewModelIn(const QVariant& parameter) const {
    if (!parameter.isValid() || parameter.isNull()) return nullptr;
    auto* vm = qobject_cast<ViewModels::PictureViewModel*>(parameter.value<QObject*>());
    return vm && !vm->IsDisposed() ? vm : nullptr;
}

ViewModels::PictureViewModel* PicturePageSupport::viewModelOf(const QVariant& parameter) const {
    if (!parameter.isValid() || parameter.isNull()) return nullptr;
    // An empty parameter has already left with a silent null. Here null means a value that holds
    // no live model, and only that is refused.
    auto* vm = viewModelIn(parameter);
    if (!vm) RefuseParameter("PicturePage");
    return vm;
}

int PicturePageSupport::overlayTargetOf(const QVariant& parameter) const {
    using Data::Enums::PersonalizationTarget;
    bool ok = false;
    // A string is turned away before toInt, which would read the text "2" as 2; ok then stays
    // false. With 0 and 2 as the targets, the number 2 is returned, while 1 is refused and gives
    // -1.
    const int value = parameter.metaType().id() == QMetaType::QString ? -1 : parameter.toInt(&ok);
    if (ok && (value == int(PersonalizationTarget::Background) || value == int(PersonalizationTarget::Lockscreen)))
        return value;
    RefuseParameter("PictureOverlayPage");
    return -1;
}

void PicturePageSupport::holdUntilCompleted(QObject* viewModel, QObject* animation) const {
    auto* vm = qobject_cast<ViewModels::PictureViewModel*>(viewModel);
    auto* flight = qobject_cast<Controls::ConnectedAnimation*>(animation);
    if (!vm) return;
    // A missing animation also lifts a hold set by an earlier call, so the model can't stay frozen
    // for a flight that will not report back.
    if (!flight || flight->isCompleted()) {
        vm->IsFrozen = false;
        return;
    }
    vm->IsFrozen = true;
    // The model is the connection's context object: Qt drops the connection when the model is
    // destroyed, so the lambda can't write to a dead one.
    QObject::connect(flight, &Controls::ConnectedAnimation::completed, vm, [vm] { vm->IsFrozen = false; });
}

void PicturePageSupport::trackGesture(const QString& name) const {
    Core::StringProperties properties;
    properties[QStringLiteral("Name")] = name;
    Core::Telemetry::TrackEvent(QStringLiteral("PictureTouchGesture"), &properties);
}

} // namespace Quorvel::BrightmereApp::Pages

/*
 * Passes picture requests on to process-wide std::function slots, so this layer needs no link to
 * the code that makes pictures. The slots start empty and must be filled before the first request.
 * No lock guards them, so the assignments must be finished before other threads call in.
 */
#include "data/Pictures/PictureLoader.h"

namespace Quorvel::BrightmereApp::Data::Pictures {

LoadPictureDelegate PictureLoader::LoadPictureAction;
LoadTypedPictureDelegate PictureLoader::LoadTypedPictureAction;
CreateLocalPictureDelegate PictureLoader::CreateLocalPictureAction;
GetFormatDelegate PictureLoader::GetFormatAction;

namespace {
// Turns an empty slot into an error that names it, where calling the empty std::function would
// throw a plain std::bad_function_call.
[[noreturn]] void NotInstalled(const char* name) {
    throw NullReferenceException(
        QStringLiteral("PictureLoader::%1 is not set: the imaging start-up has not run.").arg(QLatin1String(name)));
}
} // namespace

std::shared_ptr<IPicture> PictureLoader::Load(const std::optional<Platform::CompositeValue>& data) {
    if (!LoadPictureAction) NotInstalled("LoadPictureAction");
    return LoadPictureAction(data);
}

std::shared_ptr<IPicture> PictureLoader::Load(const std::optional<Platform::CompositeValue>& data, PictureType type) {
    // This overload has its own slot; filling LoadPictureAction does not serve it.
    if (!LoadTypedPictureAction) NotInstalled("LoadTypedPictureAction");
    return LoadTypedPictureAction(data, type);
}

std::shared_ptr<IPicture> PictureLoader::CreateLocalPicture(std::shared_ptr<Platform::Storage::StorageFile> file,
                                                            const QSizeF& displaySize,
                                                            Enums::PersonalizationTarget target) {
    if (!CreateLocalPictureAction) NotInstalled("CreateLocalPictureAction");
    return CreateLocalPictureAction(std::move(file), displaySize, target);
}

PictureFormat PictureLoader::GetFormat(const QString& key) {
    if (!GetFormatAction) NotInstalled("GetFormatAction");
    // The result is a value with no null form, so the delegate must return some format or throw
    // for a key it does not know.
    return GetFormatAction(key);
}

} // namespace Quorvel::BrightmereApp::Data::Pictures

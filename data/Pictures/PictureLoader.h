#pragma once
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/ForwardTypes.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureFormat.h"
#include "platform/Exception.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::Pictures {

// Raised by a forwarder whose delegate the imaging start-up has not installed.
class NullReferenceException : public Platform::Exception {
public:
    using Exception::Exception;
    QString TypeName() const override { return QStringLiteral("NullReferenceException"); }
};

// A stored record (none when nothing is stored) → the picture, or null.
using LoadPictureDelegate = std::function<std::shared_ptr<IPicture>(const std::optional<Platform::CompositeValue>&)>;
using LoadTypedPictureDelegate =
    std::function<std::shared_ptr<IPicture>(const std::optional<Platform::CompositeValue>&, PictureType)>;
using CreateLocalPictureDelegate = std::function<std::shared_ptr<IPicture>(
    std::shared_ptr<Platform::Storage::StorageFile>, const QSizeF&, Enums::PersonalizationTarget)>;
using GetFormatDelegate = std::function<PictureFormat(const QString&)>;

// The data layer's way to the picture factories, which the imaging start-up
// installs once per process. Each operation forwards to its delegate.
class PictureLoader {
public:
    static LoadPictureDelegate LoadPictureAction;
    static LoadTypedPictureDelegate LoadTypedPictureAction;
    static CreateLocalPictureDelegate CreateLocalPictureAction;
    static GetFormatDelegate GetFormatAction;

    static std::shared_ptr<IPicture> Load(const std::optional<Platform::CompositeValue>& data);
    static std::shared_ptr<IPicture> Load(const std::optional<Platform::CompositeValue>& data, PictureType type);
    static std::shared_ptr<IPicture> CreateLocalPicture(std::shared_ptr<Platform::Storage::StorageFile> file,
                                                        const QSizeF& displaySize, Enums::PersonalizationTarget target);
    static PictureFormat GetFormat(const QString& key);
};

} // namespace Quorvel::BrightmereApp::Data::Pictures

// The picture as a bitmap for the window.
#include <new>

#include "core/Device/Device.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/PictureProviderBase.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Enums::ExceptionCode;
using Core::Enums::NetworkConstraint;
using Core::Helpers::StorageHelper;
using Data::Pictures::PictureType;
using Helpers::ImagingHelper;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;

namespace {

// Turns a picture into a QImage for the window. The picture's file is looked up by name in the
// folder of its kind, made through InitializeLocalCacheAsync when it is not there, then measured
// and decoded no larger than the display. An online picture that gets no file, or has expired
// without one, is loaded straight from its service, where the Bing load steps down through the
// formats until one is usable. A failure while measuring or decoding is reported and ends as a
// null image, so callers must expect one.
StorageFolderPtr FolderOf(PictureType type) {
    switch (type) {
    case PictureType::Bing: return Providers::BingPictureProvider::StorageFolder();
    case PictureType::WindowsSpotlight: return Providers::WinSpotlightPictureProvider::StorageFolder();
    case PictureType::Local: break;
    }
    return Providers::LocalPictureProvider::StorageFolder();
}

// Local has no case of its own to return from, so it shares LPI001 with a value outside the enum.
ExceptionCode DecodeFailureCode(PictureType type) {
    switch (type) {
    case PictureType::Bing: return ExceptionCode::BPI001;
    case PictureType::WindowsSpotlight: return ExceptionCode::WPI001;
    case PictureType::Local: break;
    }
    return ExceptionCode::LPI001;
}

// A picture the archive sent at a size we asked for: a large format counts
// only when the picture itself, before any scaling, is larger than 1920 on one side.
bool Usable(const QSize& own, const QSizeF& asked) {
    // Asked for 3840x2160, a picture that is itself 1920x1080 is refused and one of 2560x1440
    // passes; asked for 1920x1080, its own size does not matter.
    if (asked.width() <= 1920 && asked.height() <= 1920) return true;
    return own.width() > 1920 || own.height() > 1920;
}

// The size a bitmap of the window is decoded at: the picture's own, shrunk
// to fit the display it is shown on (never enlarged), so a picture of many
// pixels costs the window no more than the screen shows of it.
QSize ShownSize(const QSize& own, const QSizeF& display) {
    // Without a usable display size there is nothing to fit to, so the picture keeps its full
    // size.
    if (!display.isValid() || display.isEmpty()) return own;
    // A display side of 0.4 is not empty but rounds to 0, so each side is held at 1 or more.
    const QSize bound(qMax(1, qRound(display.width())), qMax(1, qRound(display.height())));
    if (own.width() <= bound.width() && own.height() <= bound.height()) return own;
    // A 3840x2160 picture on a 1920x1200 display becomes 1920x1080. One of 10000x1 would come out
    // 0 high, which expandedTo raises to 1.
    return own.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

QCoro::Task<QImage> PictureBase::GetWriteableBitmapAsync(NetworkConstraint networkConstraint) {
    return BitmapAsync(networkConstraint, false);
}

QCoro::Task<QImage> PictureBase::BitmapAsync(NetworkConstraint networkConstraint, bool repeated) {
    // The type is written out in full because a plain PictureType finds the method here; before
    // "::" only the type is considered.
    const Data::Pictures::PictureType type = PictureType();
    const bool online = type != PictureType::Local;
    const StorageFolderPtr folder = FolderOf(type);
    if (!folder) co_return QImage();
    const QString name = FileName();
    if (name.trimmed().isEmpty()) co_return QImage();

    // An online picture without a file comes straight from its service.
    auto fromService = [this, type, networkConstraint]() -> QCoro::Task<QImage> {
        // This lambda is a coroutine that reads its captures through the lambda object, so
        // fromService must outlive the load; both uses await it in the same scope.
        if (type == PictureType::Bing) {
            // The cast relies on the kind: only a BingPicture may report PictureType::Bing.
            auto load =
                static_cast<BingPicture*>(this)->LoadImageAsync(PictureUri(), OptimalPictureSize(), networkConstraint);
            QImage bitmap = co_await std::move(load);
            co_return bitmap;
        }
        auto load = ImagingHelper::LoadImageAsync(PictureUri(), OptimalPictureSize(), true, networkConstraint);
        const std::optional<QImage> bitmap = co_await std::move(load);
        co_return bitmap.value_or(QImage());
    };

    auto lookup = StorageHelper::TryGetFileAsync(folder, name);
    StorageFilePtr file = co_await std::move(lookup);
    // An expired picture is shown from its service without a file being made for it.
    if (!file && online && IsExpired()) {
        auto load = fromService();
        QImage bitmap = co_await std::move(load);
        co_return bitmap;
    }
    if (!file) {
        if (online && !Core::Device::IsNetworkAvailable(networkConstraint)) co_return QImage();
        auto make = InitializeLocalCacheAsync(folder, false, false, false);
        file = co_await std::move(make);
        if (!file) {
            if (!online) co_return QImage();
            auto load = fromService();
            QImage bitmap = co_await std::move(load);
            co_return bitmap;
        }
    }

    Core::StringProperties properties;
    properties.set(QStringLiteral("Source.FileName"), file->Name());
    properties.set(QStringLiteral("Source.Path"), file->Path());
    if (type == PictureType::Bing) {
        properties.set(QStringLiteral("Target"), QStringLiteral("None"));
        properties.set(QStringLiteral("IsPreview"), QStringLiteral("False"));
    }

    QImage bitmap;
    bool noSize = false;
    // A handler cannot co_await, so the failure is kept and dealt with after the try block.
    std::exception_ptr failure;
    try {
        // Paired with CompleteDeferredUpdatesAsync below, which runs on success and on failure
        // alike.
        Platform::Storage::CachedFileManager::DeferUpdates(*file);
        auto measure = ImagingHelper::GetPixelSizeAsync(file->Path());
        const QSize size = co_await std::move(measure);
        // The empty file has to go, or the second pass would find it again instead of making a new
        // one.
        if (size.width() == 0 && size.height() == 0) {
            noSize = true;
            auto remove = file->DeleteAsync(Platform::Storage::StorageDeleteOption::PermanentDelete);
            co_await std::move(remove);
        } else {
            const QSize shown = ShownSize(size, Data::Settings::GeneralSettingsContainer()->DisplaySize());
            auto decode = ImagingHelper::DecodeBitmapAsync(file->Path(), shown);
            bitmap = co_await std::move(decode);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto complete = CompleteDeferredUpdatesAsync(file, failure);
    co_await std::move(complete);

    if (failure) {
        bool missing = false, outOfMemory = false;
        try {
            std::rethrow_exception(failure);
        } catch (const Platform::FileNotFoundException&) {
            missing = true;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (...) {}
        // The file is already gone, so there is nothing to delete; Bing has its own code for this.
        if (missing && type == PictureType::Bing) {
            Core::Telemetry::TrackException(failure, ExceptionCode::BPI009, QString(), &properties);
            co_return QImage();
        }
        Core::Telemetry::TrackException(failure, DecodeFailureCode(type), QString(), &properties);
        // Running out of memory says nothing about the file, so it stays. After other failures it
        // is deleted, and the next call can make it afresh.
        if (!outOfMemory) {
            auto remove =
                StorageHelper::TryDeleteItemAsync(file, Platform::Storage::StorageDeleteOption::PermanentDelete, true);
            co_await std::move(remove);
        }
        co_return QImage();
    }
    if (noSize) {
        // Made again once; a file that still has no size is left for the
        // next call rather than tried without end.
        if (repeated) co_return QImage();
        // The second pass of an online picture runs under the default constraint, not the
        // caller's.
        auto again = BitmapAsync(online ? NetworkConstraint::Default : networkConstraint, true);
        QImage remade = co_await std::move(again);
        co_return remade;
    }
    co_return bitmap;
}

QCoro::Task<QImage> BingPicture::LoadImageAsync(QUrl uri, QSizeF size, NetworkConstraint networkConstraint) {
    if (!Core::Device::IsNetworkAvailable(networkConstraint)) co_return QImage();
    QSizeF current = size;
    for (;;) {
        // Receives the picture's size before scaling, which Usable needs because the bitmap itself
        // may have been scaled.
        auto own = std::make_shared<QSize>();
        auto load = ImagingHelper::LoadImageAsync(PictureUri(), current, false, networkConstraint, own);
        const std::optional<QImage> bitmap = co_await std::move(load);
        if (bitmap && !bitmap->isNull() && Usable(*own, current)) co_return *bitmap;
        // The loop ends when no smaller format is left. The address is asked for again on each
        // round, after format_ has changed; uri only names the picture in the final report.
        const auto previous = Providers::PictureProviderBase::GetPreviousFormat(
            Providers::BingPictureProvider::Formats(), current, PictureType::Bing);
        if (!previous) break;
        // The format stays changed after the call, even when no format turns out usable.
        format_ = previous;
        current = previous->Size();
    }
    Core::Telemetry::TrackException(Platform::FileNotFoundException(uri.toString()), ExceptionCode::BPI008);
    co_return QImage();
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures

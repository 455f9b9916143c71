#pragma once
#include "data/Settings/ITargetSettingsContainer.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/migration/AppDataMigrationStepBase.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

// Version 11: the single slideshow text of a target ("SlideshowDirectory",
// folders joined by ";") becomes its folder map, also when that is empty.
class SlideshowFolderListStep : public AppDataMigrationStepBase {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto part = ContainerOf(source_).GetApplicationDataContainer(Target::Local);
        // Without the old text there is nothing to convert: a run repeated
        // after a later step failed must not empty the folders converted before.
        if (!part.ContainsKey(Key())) co_return;
        Containers::FolderMap folders;
        if (auto text = StoredText(); text && !text->trimmed().isEmpty()) {
            // An empty piece (as in "A;" or "A;;B") names no folder: kept, it
            // would read back as the Pictures library, which the user never chose.
            for (const QString& piece : text->split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
                if (piece.trimmed().isEmpty()) continue;
                folders.insert(Containers::Encodings::PathKeyPrefix + QString::number(folders.size() + 1), piece);
            }
        }
        target_().SetSlideshowDirectories(folders);
        part.Remove(Key());
        co_return;
    }

    LoggingData GetLoggingData() override {
        LoggingData data;
        data.set(Key(), StoredText().value_or(QString()));
        return data;
    }

protected:
    SlideshowFolderListStep(const QString& className, PictureSource source,
                            Containers::ITargetSettingsContainer& (*target)())
        : AppDataMigrationStepBase(className), source_(source), target_(target) {}

private:
    static QString Key() { return QStringLiteral("SlideshowDirectory"); }
    // The stored text; a value of another type counts as none.
    std::optional<QString> StoredText() const {
        auto v = ContainerOf(source_).GetApplicationDataContainer(Target::Local).Lookup(Key());
        if (!v || v->type() != Platform::SettingsValueType::String) return std::nullopt;
        return v->toString();
    }

    PictureSource source_;
    Containers::ITargetSettingsContainer& (*target_)();
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

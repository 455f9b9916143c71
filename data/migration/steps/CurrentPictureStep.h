#pragma once
#include <functional>

#include "data/migration/AppDataMigrationStepBase.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {

// A step that rewrites one source's current-picture record and reports that
// record ("CurrentImage.<key>") with its failures.
class CurrentPictureStep : public AppDataMigrationStepBase {
public:
    LoggingData GetLoggingData() override {
        return FlattenCompositeValue(CurrentImageComposite(source_), QStringLiteral("CurrentImage"));
    }

protected:
    CurrentPictureStep(const QString& className, PictureSource source)
        : AppDataMigrationStepBase(className), source_(source) {}

    PictureSource Source() const { return source_; }

    // Hands the stored record, when there is one, to `rewrite`; the record is
    // stored again when `rewrite` returns true.
    void RewriteCurrentImage(const std::function<bool(CompositeValue&)>& rewrite) const {
        auto record = CurrentImageComposite(source_);
        if (!record) return;
        if (rewrite(*record)) SetCurrentImageComposite(source_, *record);
    }

private:
    PictureSource source_;
};

// A step whose whole work is one rewrite of the record, `Rewrite(record,
// Args...)`; each step class names its source and keeps its own identity.
template <auto Rewrite, auto... Args>
class RecordRewriteStep : public CurrentPictureStep {
public:
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        RewriteCurrentImage([](CompositeValue& record) { return Rewrite(record, Args...); });
        co_return;
    }

protected:
    using CurrentPictureStep::CurrentPictureStep;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

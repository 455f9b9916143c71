// What the failure reports of an online picture's cache say of the picture.
#include "core/Extensions.h"
#include "core/Feedback/DiagnosticState.h"
#include "imaging/pictures/PictureBase.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

namespace {

// A date without a text form becomes a null string, so its key is still set rather than left out
// of the report.
QString DateText(const QDateTime& date) { return Core::Extensions::TextForm(date).value_or(QString()); }

} // namespace

// The caller picks the key its description link is filed under; WinSpotlightPicture passes
// "DescriptionLink" and its current picture address.
Core::StringProperties PictureBase::LoggingData(const QString& linkKey, const QUrl& defaultPictureUri) const {
    Core::StringProperties data;
    data.set(QStringLiteral("OptimalPictureSize"), Core::Diagnostics::SizeText(OptimalPictureSize()));
    data.set(QStringLiteral("DefaultPictureUri"), defaultPictureUri.toString(QUrl::FullyEncoded));
    data.set(QStringLiteral("Description"), description_.isNull() ? QStringLiteral("") : description_);
    // Addresses go in fully encoded, so a report shows the exact escaped form and not a readable
    // one.
    data.set(linkKey, descriptionLink_.toString(QUrl::FullyEncoded));
    data.set(QStringLiteral("StartDate"), DateText(startDate_));
    data.set(QStringLiteral("ExpireDate"), DateText(endDate_));
    data.set(QStringLiteral("HasNotificationHint"), Core::Extensions::BooleanText(hasNotificationHint_));
    return data;
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures

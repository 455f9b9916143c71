#pragma once
#include <QJsonArray>
#include <QStringList>

#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

// The desktop portal's file chooser on a test's private bus: it answers each
// OpenFile and SaveFile with the answer set last, as a person choosing in the
// desktop's dialog would, and tells what each call asked.
class PortalFileChooserStandIn {
public:
    explicit PortalFileChooserStandIn(PrivateBus& bus);

    // The next answers: 0 and the chosen files' URIs, or 1 (cancelled).
    void Answer(uint response, const QStringList& uris);
    // Each call so far: {"method", "parent", "title", "options"}.
    QJsonArray Requests() const;
};

} // namespace Brightmere::Test

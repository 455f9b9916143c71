#include "data/migration/Registry.h"

#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

MigrationList CreateRegistry() {
    using namespace Migrations::Versions;
    MigrationList list;
    list.push_back(CreateV0002());
    list.push_back(CreateV0004());
    list.push_back(CreateV0007());
    list.push_back(CreateV0008());
    list.push_back(CreateV0011());
    list.push_back(CreateV0012());
    list.push_back(CreateV0013());
    list.push_back(CreateV0014());
    list.push_back(CreateV0015());
    list.push_back(CreateV0016());
    list.push_back(CreateV0019());
    list.push_back(CreateV0021());
    list.push_back(CreateV0022());
    list.push_back(CreateV0023());
    list.push_back(CreateV0024());
    list.push_back(CreateV0025());
    list.push_back(CreateV0027());
    list.push_back(CreateV0028());
    list.push_back(CreateV0029());
    list.push_back(CreateV0030());
    list.push_back(CreateV0032());
    list.push_back(CreateV0034());
    list.push_back(CreateV0035());
    list.push_back(CreateV0037());
    list.push_back(CreateV0038());
    list.push_back(CreateV0040());
    list.push_back(CreateV0041());
    list.push_back(CreateV0042());
    list.push_back(CreateV0043());
    list.push_back(CreateV0044());
    list.push_back(CreateV0045());
    return list;
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration

#pragma once
// The schema's versions, oldest first. A database records the versions it
// has in schema_version; the server applies the newer ones at start. A
// migration, once released, never changes: a change is a new version.

#include <span>

namespace pw::server {

struct Migration {
    int version;
    const char* sql;
};

std::span<const Migration> Migrations();

}  // namespace pw::server

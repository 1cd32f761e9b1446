#pragma once
// File-level care for the game's SQLite files (the preference store, the
// local game-services record): telling a database from other bytes before
// SQLite opens it, and moving a damaged file aside, with the journals SQLite
// keeps next to it, so the player's data is never deleted or written over.

#include <string>

namespace pw::dbfile {

enum class Header {
    Database,     // starts like an SQLite database
    NotDatabase,  // readable, but other bytes (or too short)
    Unreadable,   // cannot be opened or read (errno set)
};
// What the first bytes of the file at `path` say.
Header ReadHeader(const std::string& path);

// Renames the file at `path`, and any "-journal", "-wal" or "-shm" next to
// it, to the first free `path.corrupt-N` (N up to 1000). A journal left
// behind would be played back into a fresh database, so it moves with the
// file. On success `*aside` names the new path; else `*error` says why.
bool MoveAside(const std::string& path, std::string* aside, std::string* error);

// Copies the file at `path` to the first free `path.corrupt-N`, leaving the
// file itself in place: the player's copy of a file the game repairs.
bool CopyAside(const std::string& path, std::string* aside, std::string* error);

// The name to hand SQLite for the file at `path`: SQLite reads a name that
// starts with "file:" as an address with options (another file, another
// mode), so a relative path is given a leading "./" and is only ever a path.
std::string SqlitePath(const std::string& path);

// Whether anything (a file, a folder, a link) has the name `path`.
bool PathTaken(const std::string& path);
// The text of an errno value.
std::string ErrnoText(int code);

}  // namespace pw::dbfile

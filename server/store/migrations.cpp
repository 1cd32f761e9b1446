/*
 * Holds the schema as SQL text, one entry per version, and hands it out as a read-only view.
 * Store::Migrate walks the view in order and runs the entries above the database's version.
 */
#include "server/store/migrations.hpp"

#include <array>

namespace pw::server {

namespace {

// Append new versions at the end with rising numbers: Migrate takes the last entry's version as
// the newest. In version 1, the primary key of board_entries allows one entry per player and
// board, which the store's upsert relies on, and board_entries_rank follows the order in which
// boards are listed.
constexpr std::array kMigrations = {
    Migration{1, R"sql(
CREATE TABLE players (
    id bigserial PRIMARY KEY,
    name text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE tokens (
    hash bytea PRIMARY KEY CHECK (octet_length(hash) = 32),
    player_id bigint NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE submissions (
    id bigserial PRIMARY KEY,
    player_id bigint NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    leaderboard text NOT NULL,
    score bigint NOT NULL,
    replay text NOT NULL,
    state text NOT NULL DEFAULT 'pending'
        CHECK (state IN ('pending', 'accepted', 'refused')),
    reason text NOT NULL DEFAULT '',
    created_at timestamptz NOT NULL DEFAULT now(),
    verified_at timestamptz
);
-- The verifiers' queue: the pending ones, oldest first.
CREATE INDEX submissions_pending ON submissions (id) WHERE state = 'pending';
CREATE TABLE board_entries (
    leaderboard text NOT NULL,
    player_id bigint NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    score bigint NOT NULL,
    submission_id bigint REFERENCES submissions (id) ON DELETE SET NULL,
    updated_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (leaderboard, player_id)
);
CREATE INDEX board_entries_rank ON board_entries (leaderboard, score DESC, updated_at, player_id);
CREATE TABLE achievements (
    player_id bigint NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    achievement text NOT NULL,
    progress double precision NOT NULL,
    updated_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (player_id, achievement)
);
)sql"},
};

}  // namespace

// The array is static, so the span stays valid for the whole run.
std::span<const Migration> Migrations() {
    return kMigrations;
}

}  // namespace pw::server

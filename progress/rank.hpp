#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace rb {

// One cached row of a stage's online leaderboard. A plain value, copied in and out of the cache.
struct Rank {
    // The text shown for the row's player (the games service puts the display name here).
    std::string userID;
    std::int64_t score = 0;
    // The position as the games service reports it; -1 in placeholder rows.
    std::int32_t rank = 0;
    // The row belongs to the local player.
    bool isMe = false;

    Rank() = default;
    Rank(std::string userID, std::int64_t score, std::int32_t rank, bool isMe)
        : userID(std::move(userID)), score(score), rank(rank), isMe(isMe) {}

    friend bool operator==(const Rank&, const Rank&) = default;
};

}  // namespace rb

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rb {

// Text that comes from outside the game (a file, the login name, a service's answer) made fit to
// keep, to write and to show.

// The longest display name a leaderboard row shows, in characters (code points).
constexpr std::size_t kMaxDisplayNameLength = 32;
// The longest id (of a player, an achievement or a leaderboard) the game keeps, in bytes: room for
// "local-" and a display name.
constexpr std::size_t kMaxIdLength = 160;
// How much of one value from outside a log line shows, in bytes.
constexpr std::size_t kMaxShownValueBytes = 200;

// The number of code points of `text`, each byte that is not part of a UTF-8 sequence counted as one.
std::size_t CodePointCount(std::string_view text);

// At most `maxCodePoints` code points of `text`, cut between code points; bytes that are not
// UTF-8 become U+FFFD, so the result is always valid UTF-8.
std::string CutText(std::string_view text, std::size_t maxCodePoints);

// `text` as a log line or a terminal may show it: control characters escaped ("\n", "\t",
// "\x1b"), and so is every byte that is not UTF-8; beyond `maxBytes` of the input the rest is cut
// and counted ("... (1048376 more bytes)").
std::string Printable(std::string_view text, std::size_t maxBytes = kMaxShownValueBytes);

}  // namespace rb

/*
 * Keeps players' names, unlocked achievements and best scores in memory and mirrors them to JSON
 * files. Construction loads the state file, and SignIn then reads the profile; until it has
 * succeeded, reported progress and scores are refused and loads come back without data. An
 * accepted change goes into the maps first, and then the whole state is handed to the file writer
 * again. Requests that take a callback get an answer whether they succeed or fail, and that answer
 * goes through the main loop queue.
 */
#include "platform/services/local_games_service.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/services/state_file.hpp"

namespace rb {

namespace {

using nlohmann::json;

constexpr const char* kWhat = "games service file";

// The login name as a display name: $USER can be anything.
std::string LoginName() {
    // The account entry of the real user id comes before $USER. getpwuid returns static storage
    // that a later call may overwrite, so the name is copied out here.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name[0] != '\0') {
        return CutText(entry->pw_name, kMaxDisplayNameLength);
    }
    if (const char* user = std::getenv("USER"); user != nullptr && user[0] != '\0') {
        return CutText(user, kMaxDisplayNameLength);
    }
    return "player";
}

// Throws out of a decode callback; ReadStateFile catches it, moves the file aside and logs this
// text.
[[noreturn]] void Refuse(const std::string& place, const std::string& problem) {
    throw std::runtime_error(place + ": " + problem);
}

// The length is counted in bytes here, while CheckName counts code points.
void CheckId(const std::string& id, const std::string& place) {
    if (id.empty() || id.size() > kMaxIdLength) {
        Refuse(place,
               "an id of " + std::to_string(id.size()) + " bytes; ids have 1 to " + std::to_string(kMaxIdLength));
    }
}

// An empty name passes; only the length is limited.
void CheckName(const std::string& name, const std::string& place) {
    if (CodePointCount(name) > kMaxDisplayNameLength) {
        Refuse(place, "a name of " + std::to_string(CodePointCount(name)) + " characters; names have at most " +
                          std::to_string(kMaxDisplayNameLength));
    }
}

// "2026-05-01T12:00:00Z", as UtcNow writes it.
bool IsUtcTime(const std::string& text) {
    // A 'd' stands for any digit, and every other character must match exactly.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    // Reads two digits as a number: in "2026-05-01T12:00:00Z", number(5) is 5 and number(11) is
    // 12. The shape test has already proved these positions are digits, so hours, minutes and
    // seconds need no lower bound. Second 60 is let through for leap seconds, and the day is held
    // to 31 whatever the month.
    const auto number = [&text](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    return number(5) >= 1 && number(5) <= 12 && number(8) >= 1 && number(8) <= 31 && number(11) <= 23 &&
           number(14) <= 59 && number(17) <= 60;
}

}  // namespace

// The queue and the writer are kept by reference and must outlive the service. Loading waits for
// the body, when every member it fills has been initialized.
LocalGamesService::LocalGamesService(std::filesystem::path dataDir, MainLoopQueue& mainLoop, FileWriter& files,
                                     std::map<std::string, std::vector<FixedRow>> fixedRows)
    : stateFile(dataDir / kStateFileName),
      profileFile(dataDir / kProfileFileName),
      mainLoop(mainLoop),
      files(files),
      fixedRows(std::move(fixedRows)) {
    LoadState();
}

// Only a stuck file turns saving off. A missing file, or one moved aside, leaves the maps empty
// and the next save creates a new one.
void LocalGamesService::LoadState() {
    stateWritable =
        ReadJsonStateFile(stateFile, kWhat, [this](const json& root) {
            // Everything is read into locals first, so a rejection halfway through leaves the
            // members as they were.
            std::map<std::string, std::string> readPlayers;
            std::map<std::string, std::string> readAchievements;
            std::map<std::string, std::map<std::string, std::int64_t>> readBoards;
            // The file holds what the game wrote, so anything beyond what it writes is damage.
            for (const auto& [id, name] : StateMember(root, "players", json::value_t::object, "").items()) {
                const std::string place = "/players/" + Printable(id);
                CheckId(id, place);
                if (!name.is_string()) Refuse(place, "expected a string");
                CheckName(name.get<std::string>(), place);
                readPlayers[id] = name.get<std::string>();
            }
            for (const auto& [id, time] : StateMember(root, "achievements", json::value_t::object, "").items()) {
                const std::string place = "/achievements/" + Printable(id);
                CheckId(id, place);
                if (!time.is_string() || !IsUtcTime(time.get<std::string>())) {
                    Refuse(place, "expected the UTC time of the unlock, \"2026-05-01T12:00:00Z\"");
                }
                readAchievements[id] = time.get<std::string>();
            }
            for (const auto& [board, rows] : StateMember(root, "leaderboards", json::value_t::object, "").items()) {
                const std::string boardPlace = "/leaderboards/" + Printable(board);
                CheckId(board, boardPlace);
                if (!rows.is_object()) Refuse(boardPlace, "expected an object");
                // A board without rows leaves no entry behind, because readBoards is touched only
                // once a score has passed its checks.
                for (const auto& [player, score] : rows.items()) {
                    const std::string place = boardPlace + "/" + Printable(player);
                    CheckId(player, place);
                    // Above the signed range the parser holds the number unsigned: 2^64 - 1 is not -1.
                    if (!score.is_number_integer() ||
                        (score.is_number_unsigned() &&
                         score.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()})) {
                        Refuse(place, "expected a whole number within 64 bits");
                    }
                    // Negative scores are valid; a number written with a fraction, such as 12.0,
                    // was refused above.
                    readBoards[board][player] = score.get<std::int64_t>();
                }
            }
            // Nothing can be rejected any more, so the three maps are taken over together.
            players = std::move(readPlayers);
            achievements = std::move(readAchievements);
            leaderboards = std::move(readBoards);
        }) != StateRead::stuck;
}

// The text is made before the writer is called, so later changes to the maps do not affect it. The
// error callback holds its own copy of the path and does not depend on the caller's reference.
void LocalGamesService::Write(const std::filesystem::path& file, const nlohmann::json& root) const {
    files.Write(file, JsonStateText(root), [file](const std::string& error) {
        Log::Error(std::string(kWhat) + " " + file.string() + " was not written: " + error);
    });
}

// With a stuck file, changes live in memory only and are gone when the service is destroyed.
void LocalGamesService::SaveState() const {
    if (!stateWritable) return;
    // "leaderboards" starts as an empty object so that it is present even without scores:
    // LoadState rejects a file that lacks any of the three members.
    json root = {{"players", players}, {"achievements", achievements}, {"leaderboards", json::object()}};
    for (const auto& [board, rows] : leaderboards) root["leaderboards"][board] = rows;
    Write(stateFile, root);
}

// Runs at each sign-in that is not set to fail, which is how an edited name takes effect.
PlayerProfile LocalGamesService::ReadProfile() {
    PlayerProfile profile;
    const StateRead read = ReadJsonStateFile(profileFile, kWhat, [this, &profile](const json& root) {
        profile.playerId = StateMember(root, "playerId", json::value_t::string, "").get<std::string>();
        profile.displayName = StateMember(root, "displayName", json::value_t::string, "").get<std::string>();
        if (profile.playerId.empty()) throw std::runtime_error("/playerId: empty");
        CheckId(profile.playerId, "/playerId");
        // The player edits the name by hand: a long one is cut, not refused.
        if (CodePointCount(profile.displayName) > kMaxDisplayNameLength) {
            Log::Warning(std::string(kWhat) + " " + profileFile.string() + ": /displayName has " +
                         std::to_string(CodePointCount(profile.displayName)) +
                         " characters; the leaderboards show its first " + std::to_string(kMaxDisplayNameLength));
        }
        // Only the copy in memory is cut; the player's file keeps the long name.
        profile.displayName = CutText(profile.displayName, kMaxDisplayNameLength);
    });
    if (read == StateRead::read) return profile;
    const std::string login = LoginName();
    // Replaces the whole profile, including fields that a rejected file may already have filled
    // in.
    profile = {"local-" + login, login};
    // A stuck file is not touched, so the login name then serves without being stored.
    if (read != StateRead::stuck) {
        Write(profileFile, json{{"playerId", profile.playerId}, {"displayName", profile.displayName}});
    }
    return profile;
}

// The lambda is mutable so that the stored value can be moved into the callback, which works
// because the task is meant to run once. `done` must hold a function, since calling an empty
// std::function throws.
template <class T>
void LocalGamesService::Answer(std::function<void(T)> done, T value) {
    mainLoop.Post([done = std::move(done), value = std::move(value)]() mutable { done(std::move(value)); });
}

void LocalGamesService::Activate(bool debugLog) {
    if (debugLog) Log::Info("games service: local client activated");
}

// The sign-in state changes at once and only the answer is delayed, so a score reported right
// after this call is already accepted. A refused sign-in also ends an earlier one.
void LocalGamesService::SignIn(std::function<void(bool)> done) {
    if (failures.signIn) {
        signedIn = false;
        playerId.clear();
        Answer(std::move(done), false);
        return;
    }
    const PlayerProfile profile = ReadProfile();
    signedIn = true;
    playerId = profile.playerId;
    // For a new id, operator[] inserts an empty name, which differs from "Ann", so the first
    // sign-in saves. Later ones save only if the name has changed.
    if (players[playerId] != profile.displayName) {
        players[playerId] = profile.displayName;
        SaveState();
    }
    Answer(std::move(done), true);
}

std::string LocalGamesService::LocalPlayerId() const { return signedIn ? playerId : std::string(); }

void LocalGamesService::SignOut() {
    signedIn = false;
    playerId.clear();
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
    const bool accepted = signedIn && !failures.post && !achievementId.empty();
    if (accepted && progress >= 100.0 && !achievements.contains(achievementId)) {
        achievements[achievementId] = UtcNow();
        SaveState();
    }
    Answer(std::move(done), accepted);
}

void LocalGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    const bool accepted = signedIn && !failures.post && !leaderboardId.empty();
    if (accepted) {
        auto& rows = leaderboards[leaderboardId];
        const auto best = rows.find(playerId);
        // Only a better score is stored: after 120, a 100 or another 120 changes nothing yet is
        // still answered with true. A player's first score is taken whatever its value, even below
        // zero.
        if (best == rows.end() || score > best->second) {
            rows[playerId] = score;
            SaveState();
        }
    }
    Answer(std::move(done), accepted);
}

// An unknown board gives an empty list that still starts with true. The sort is stable, so on
// equal scores local players, in id order, stay ahead of the fixed rows.
ScoreList LocalGamesService::Ranking(const std::string& leaderboardId, int rowCount) const {
    ScoreList list{true, {}};
    if (const auto board = leaderboards.find(leaderboardId); board != leaderboards.end()) {
        for (const auto& [player, value] : board->second) list.rows.push_back({value, 0, player});
    }
    if (const auto fixed = fixedRows.find(leaderboardId); fixed != fixedRows.end()) {
        for (const FixedRow& row : fixed->second) list.rows.push_back({row.value, 0, row.playerId});
    }
    // Best first; equal scores share a rank, and the next one skips as many places (1, 2, 2, 4).
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const ScoreRow& a, const ScoreRow& b) { return a.value > b.value; });
    // In sorted order, comparing with the row above is enough: 90, 90, 70, 50 get ranks 1, 1, 3,
    // 4.
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        list.rows[i].rank =
            (i > 0 && list.rows[i].value == list.rows[i - 1].value) ? list.rows[i - 1].rank : static_cast<int>(i) + 1;
    }
    // Cutting comes after ranking, so the remaining rows keep their place on the full board. A
    // negative rowCount counts as 0.
    if (list.rows.size() > static_cast<std::size_t>(std::max(rowCount, 0))) {
        list.rows.resize(static_cast<std::size_t>(std::max(rowCount, 0)));
    }
    return list;
}

void LocalGamesService::LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                                   std::function<void(ScoreList)> done) {
    // This service keeps only public all-time boards, and reads them from the top.
    if (!signedIn || failures.load || leaderboardId.empty()) {
        Answer(std::move(done), ScoreList{});
        return;
    }
    Answer(std::move(done), Ranking(leaderboardId, query.rowCount));
}

// A local profile wins over a fixed row with the same id. An unknown id gives an empty string,
// which LoadUsers relies on.
std::string LocalGamesService::DisplayName(const std::string& id) const {
    if (const auto it = players.find(id); it != players.end()) return it->second;
    for (const auto& [board, rows] : fixedRows) {
        for (const FixedRow& row : rows) {
            if (row.playerId == id) return row.displayName;
        }
    }
    return {};
}

// The answer can be shorter than the request, so callers must match profiles by id, not by
// position. Without a sign-in it is an empty list.
void LocalGamesService::LoadUsers(const std::vector<std::string>& playerIds,
                                  std::function<void(std::vector<PlayerProfile>)> done) {
    std::vector<PlayerProfile> profiles;
    if (signedIn && !failures.load) {
        // Like a real service, an id it does not know gets no profile.
        for (const std::string& id : playerIds) {
            std::string name = DisplayName(id);
            if (!name.empty()) profiles.push_back({id, std::move(name)});
        }
    }
    Answer(std::move(done), std::move(profiles));
}

// Does nothing until the game has set an opener; the opener runs within this call.
void LocalGamesService::ShowLeaderboardUI() {
    if (openLeaderboards) openLeaderboards(*this);
}

void LocalGamesService::ShowAchievementsUI() {
    if (openAchievements) openAchievements(*this);
}

// Works without a sign-in, as it reads the shared unlocks directly.
std::optional<std::string> LocalGamesService::UnlockedAt(const std::string& achievementId) const {
    const auto it = achievements.find(achievementId);
    if (it == achievements.end()) return std::nullopt;
    return it->second;
}

}  // namespace rb

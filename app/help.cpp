/*
 * Holds the words of the command-line help and the manual page in one table and renders them two
 * ways, so a flag, key or exit status is described once for both. UsageText sets the table as
 * plain text in two columns through Wrapped; ManPage turns the same sections, in the same order,
 * into roff through Roff and RoffTerm. Text written outside the table, such as the description and
 * the environment variables, appears in the manual alone.
 */
#include "app/help.hpp"

#include <string_view>
#include <vector>

namespace rb {

namespace {

// One flag, key or exit status with what it means.
struct Entry {
    // Views are enough because the table fills them from string literals, which live as long as
    // the program; text built at run time would need an owner.
    std::string_view term;
    std::string_view text;
};

// A part of the help: a heading, its entries, then a closing paragraph.
struct Section {
    std::string_view usageHeading;  // in --help; empty: none
    std::string_view manHeading;
    std::vector<Entry> entries;
    std::string_view closing;
};

const std::vector<Section>& Sections() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. Neighbouring literals join without a separator, hence the space at the end of a broken
    // piece. Some figures repeat constants and must change with them: 86400 is kMaxFlightSeconds,
    // 0.25 s is HumanPilot::kLagFrames (15 frames of 1/60 s) and 0.15 s is kKeyFrames (9 frames).
    static const std::vector<Section> sections{
        {"",
         "OPTIONS",
         {
             {"--help", "list the options and quit"},
             {"--version", "show the version and quit"},
             {"--data-dir DIR",
              "keep preferences and save files in DIR (default: $RETROBURN_DATA_DIR, else "
              "$XDG_DATA_HOME/retroburn, else ~/.local/share/retroburn)"},
             {"--headless",
              "run without a window, 1/60 s per frame, as fast as possible (needs --frames N or a flight)"},
             {"--frames N", "run N frames (N/60 s of the game), then quit"},
             {"--screenshot FILE",
              "after the last frame, write it to FILE as PNG (needs --frames; every frame is then drawn, and "
              "none waits for the clock)"},
             {"--tutorial", "open the game scene as the first-run tutorial"},
             {"--fps", "show the time between pictures and their rate in the top left corner (F3 too)"},
             {"--verbose", "print the debug log's info lines too (warnings and errors always)"},
             {"--window WxH", "open the window W x H pixels large (800x480), over the size it remembers"},
             {"--fullscreen", "open the window full screen (F11 switches back)"},
             {"--frame-times FILE",
              "write one line per picture to FILE: the picture's number, its work and the interval since the "
              "picture before, in milliseconds"},
         },
         ""},
        {"one level straight from the game scene:",
         "FLYING ONE LEVEL",
         {
             {"--stage S", "moon, mars, space or saturn; loads the game scene directly"},
             {"--level N", "level index 0..39 (the game shows it plus one)"},
             {"--autopilot", "the autopilot flies"},
             {"--human-pilot SEED",
              "or: the autopilot with a person's limits flies (sees 0.25 s late, misjudges, works each key at most "
              "every 0.15 s, through the bound keys); SEED draws its misjudgements"},
             {"--input FILE",
              "or: hold keys as FILE says, one \"FROM TO KEYS\" line per span (seconds of game time; KEYS "
              "from U, L, R; # starts a comment)"},
             {"--max-seconds S", "headless: end the flight undecided after S seconds (default 120, at most 86400)"},
         },
         "With --headless the flight prints one JSON line with the outcome; in the window the player flies "
         "unless --autopilot, --human-pilot or --input is given."},
        {"a flight again:",
         "REPLAYS",
         {
             {"--replay FILE",
              "fly a replay (replays/ in the data directory) again: headless it prints the outcome line of the "
              "flight it was recorded from, in the window it plays to be watched; one of another version or build "
              "of the game, of another level file, or damaged is refused (status 2)"},
         },
         ""},
        {"keys:",
         "KEYS",
         {
             {"Up, W", "the main engine"},
             {"Left, A, Right, D", "the side thrusters"},
             {"Escape", "back: closes a panel, pauses a flight"},
             {"R", "restart the level"},
             {"Tab, Shift+Tab", "move the focus between the controls; arrows move it too"},
             {"Enter, Space", "press the focused control"},
             {"F3", "show or hide the frame rate"},
             {"F11", "switch full screen"},
         },
         "A gamepad (SDL's game controllers, plugged in at any time; SDL_GAMECONTROLLERCONFIG adds mappings): "
         "A or the right trigger fires the main engine, the D-pad or the left stick the thrusters, Start or B "
         "pauses, Y restarts; in the menus the D-pad or the stick moves the focus, A presses, B goes back. "
         "Pulling it out pauses a flight. The keys and buttons of a flight are rebound on the settings' "
         "Controls screen or in controls.json in the data directory (SDL's names); the menus keep Tab, the "
         "arrows, Enter and Escape."},
        {"files:",
         "FILES",
         {
             {"data directory",
              "preferences, save files, replays (replays/) and where the window stood, as --data-dir says; one "
              "game at a time holds it"},
             {"controls.json", "the keys and gamepad buttons of a flight, in the data directory"},
             {"data folder",
              "the levels, settings and sounds: ../share/retroburn beside the executable, else "
              "$RETROBURN_ASSET_DIR"},
         },
         ""},
        {"exit status:",
         "EXIT STATUS",
         {
             {"0", "all went well"},
             {"1",
              "something failed at run time (the data folder, a save, the level, the window, the "
              "screenshot), with the reason on standard error"},
             {"2", "a bad command line, input file or replay"},
             {"3", "another game is running on the data directory"},
         },
         ""},
    };
    return sections;
}

constexpr std::size_t kTermColumn = 2;
constexpr std::size_t kTextColumn = 20;
constexpr std::size_t kLineWidth = 88;

// `text` broken into lines of at most kLineWidth columns, the first going on after `line`, the
// others indented by `indent`.
std::string Wrapped(std::string line, std::string_view text, std::size_t indent) {
    std::string out;
    // True while the line holds only its prefix or indent: the next word then joins without a
    // space and without a width check, so a word wider than the line is kept whole and the loop
    // still moves on.
    bool first = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The 1 is the space before the word: after 80 bytes a word of 7 still fits (80 + 1 + 7 =
        // 88), one of 8 starts a new line. Bytes equal columns only for ASCII text.
        if (!first && line.size() + 1 + word.size() > kLineWidth) {
            out += line + "\n";
            line = std::string(indent, ' ');
            first = true;
        }
        line += first ? "" : " ";
        line += word;
        first = false;
    }
    return out + line + "\n";
}

// Text for roff: backslashes and hyphens escaped, and no line that starts like a request.
std::string Roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            // A bare hyphen may be set as a typographic one; the escaped form keeps flags such as
            // --help fit for searching and copying.
            out += "\\-";
        } else {
            out += c;
        }
    }
    // roff reads a line that starts with a dot or an apostrophe as a request; the zero-width \& in
    // front makes it text. Checking only the start is enough as long as the texts hold no newline.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// A term in bold, an argument after it (in capitals) in italics.
std::string RoffTerm(std::string_view term) {
    const std::size_t space = term.find(' ');
    // Only flags are split: --data-dir DIR gives a bold flag and an italic DIR, while "Left, A,
    // Right, D" stays bold as a whole despite its spaces.
    const bool flag = term.substr(0, 2) == "--";
    if (!flag || space == std::string_view::npos) return "\\fB" + Roff(term) + "\\fR";
    return "\\fB" + Roff(term.substr(0, space)) + "\\fR \\fI" + Roff(term.substr(space + 1)) + "\\fR";
}

}  // namespace

std::string UsageText() {
    std::string out = "usage: retroburn [options]\n";
    for (const Section& section : Sections()) {
        out += "\n";
        // The first section has no heading here, so its flags follow the usage line after one
        // blank line.
        if (!section.usageHeading.empty()) out += std::string(section.usageHeading) + "\n";
        for (const Entry& entry : section.entries) {
            std::string line = std::string(kTermColumn, ' ') + std::string(entry.term);
            // A term too long for its column gets a line of its own.
            if (line.size() + 1 > kTextColumn) {
                out += line + "\n";
                line.clear();
            }
            // At most 19 columns are in use here, so this only pads and never cuts, and at least
            // one space parts term and text. --screenshot FILE takes 2 + 17 = 19 and shares its
            // line; --frame-times FILE takes 20, so it has gone out alone and the cleared line
            // becomes pure indent.
            line.resize(kTextColumn, ' ');
            out += Wrapped(line, entry.text, kTextColumn);
        }
        if (!section.closing.empty()) out += Wrapped("", section.closing, 0);
    }
    return out;
}

// Version and date go unescaped into quoted .TH arguments, so neither may contain a double quote.
std::string ManPage(const std::string& version, const std::string& date) {
    std::string out = ".TH RETROBURN 6 \"" + date + "\" \"retroburn " + version + "\" \"Games\"\n";
    // Tools such as whatis and apropos read this section and expect the name, an escaped hyphen
    // and a short description. Literals added straight to out skip Roff, so their hyphens are
    // escaped by hand.
    out += ".SH NAME\nretroburn \\- land a small rocket softly on the moon and on mars\n";
    out += ".SH SYNOPSIS\n\\fBretroburn\\fR [\\fIoptions\\fR]\n.br\n\\fBretroburn\\-headless\\fR [\\fIoptions\\fR]\n";
    out += ".SH DESCRIPTION\n" +
           Roff(
               "A 2D physics game: a small rocket with a main engine and two side thrusters, the gravity of a "
               "stage, and a landing platform to stand on for four seconds. Land softly and quickly with fuel "
               "to spare for up to 1000 points a level.") +
           "\n.PP\n" +
           Roff(
               "retroburn-headless is the game without a window; it takes the same options, --headless "
               "implied, and retroburn hands headless runs to it.") +
           "\n";
    for (const Section& section : Sections()) {
        out += ".SH " + std::string(section.manHeading) + "\n";
        for (const Entry& entry : section.entries) {
            // .TP takes the next line as the tag and what follows as its indented body, so the
            // term has to stay on one line.
            out += ".TP\n" + RoffTerm(entry.term) + "\n" + Roff(entry.text) + "\n";
        }
        // .PP returns to the left margin; without it the closing would run on in the last entry's
        // body.
        if (!section.closing.empty()) out += ".PP\n" + Roff(section.closing) + "\n";
    }
    out += ".SH ENVIRONMENT\n";
    out += ".TP\n\\fBRETROBURN_DATA_DIR\\fR, \\fBXDG_DATA_HOME\\fR\n" + Roff("where the data directory is") + "\n";
    out +=
        ".TP\n\\fBRETROBURN_ASSET_DIR\\fR\n" + Roff("the data folder, when there is none beside the executable") + "\n";
    return out;
}

}  // namespace rb

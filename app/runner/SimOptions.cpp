/*
 * Turns the command line into a SimOptions value, or into one error text that says what was wrong.
 * Parse walks the arguments once, setting plain flags through a table of member pointers and
 * handing valued options to small readers, which return an empty string for success. The first
 * text that is not empty stops the walk. Taps given directly and taps from files pass through the
 * same ParseTap and CheckTap steps and gather in one list, sorted by time at the end because the
 * runner's frame loop looks only at the next undelivered tap.
 */
#include "app/runner/SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Engine.h"
#include "engine/FloatText.h"

namespace demo {
namespace {

constexpr double kMaxSeconds = 24.0 * 3600.0;  // a day of play; beyond is a typo

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // The number has to use up the whole text: "12" passes, while "12x" leaves ptr at the x, short
    // of end, and is refused.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = eng::FloatText::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Returns an empty string for a good tap, otherwise a reason without the option's name, which the
// callers put in front. Both edges count as on the screen: with a width of 720, x = 720 passes and
// 720.5 does not.
std::string CheckTap(const SimTap& tap) {
    const eng::ScreenInfo screen;
    // The negated >= also refuses a NaN time, for which every ordered comparison is false. A NaN
    // would break the ordering that the sort in Parse relies on.
    if (!(tap.time >= 0.0) || tap.time > kMaxSeconds) return "tap time must be between 0 and a day of seconds";
    if (tap.x < 0 || tap.x > static_cast<float>(screen.width) || tap.y < 0 || tap.y > static_cast<float>(screen.height))
        return "tap lies outside the " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen";
    return {};
}

// "T:X:Y" or "T X Y".
bool ParseTap(std::string text, SimTap& tap) {
    // Colons become blanks so that one split serves both forms: "1.5:360:640" turns into "1.5 360
    // 640". The text is taken by value, so the caller keeps the original for its error message.
    std::replace(text.begin(), text.end(), ':', ' ');
    std::istringstream in(text);
    std::string t, x, y, rest;
    // A fourth word is an error, so "1 2 3 4" fails instead of losing its tail. The words are read
    // as strings because a stream would read "3px" as 3 and stop there, where ParseNumber refuses
    // it.
    if (!(in >> t >> x >> y) || (in >> rest)) return false;
    return ParseNumber(t, tap.time) && ParseNumber(x, tap.x) && ParseNumber(y, tap.y);
}

// Appends to the taps already collected, so --tap and --taps can be mixed and repeated. The first
// bad line ends the reading; taps from the lines before it stay in the list, and Parse ends with
// that line's error.
std::string ReadTapFile(const std::string& path, std::vector<SimTap>& taps) {
    std::ifstream in(path);
    if (!in) return "--taps: cannot open " + path;
    std::string line;
    // The count goes up in the loop header, so lines skipped by continue are counted too and the
    // number in a message is the line's real place in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        // A line that held only a comment is empty or blank by now and is skipped as well. The \r
        // covers blank lines in files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        SimTap tap;
        if (!ParseTap(line, tap)) return "--taps: " + path + ":" + std::to_string(number) + ": expected \"t x y\"";
        if (auto e = CheckTap(tap); !e.empty()) return "--taps: " + path + ":" + std::to_string(number) + ": " + e;
        taps.push_back(tap);
    }
    return {};
}

}  // namespace

std::string SimOptions::Usage() {
    return "usage: ballpusher-sim [options]\n"
           "Runs a scene headless, one fixed step (1/60 s) per frame, as fast as the CPU allows.\n"
           "  --scene NAME|PATH  scene to load: NAME.json in the scene folder, or a file (default demo)\n"
           "  --seconds N        simulated seconds to run (default 10)\n"
           "  --tap T:X:Y        at simulated second T, pointer down at screen pixel X,Y (from the\n"
           "                     lower left of a 720x1280 screen); repeatable\n"
           "  --taps FILE        taps from a file, one \"t x y\" per line, '#' starts a comment\n"
           "  --auto LEVEL       automatic fire level 0 (off) to 7\n"
           "  --controller WHO   machine scenes: harness (default, stands in for the game's controller)\n"
           "                     or game (the scene's own controller runs); the game scene always\n"
           "                     runs its own controller\n"
           "  --debug-source C   fire the debug source of chance C (JPC, SJPC, SJPCStep2, EXJPC):\n"
           "                     machine scenes into a quiet machine, one ball at a time; the game\n"
           "                     through the controller's GoDebug handlers, one chance after another\n"
           "  --trials N         how many balls --debug-source fires; the run lasts until they are done\n"
           "  --prefill N        machine scenes: drop N balls over the field at the start\n"
           "  --walls LIST       machine scenes: chance walls closed at the start, e.g. 0,3,4 (a report's walls_closed)\n"
           "  --probe X,Y,Z      machine scenes: trials drop their ball at this point instead, each\n"
           "                     lasting until --trials' timeout (to try one part of the machine)\n"
           "  --trace            machine scenes: print each trial ball's path to stderr\n"
           "  --no-lottery       machine scenes: keep the way into the lottery closed (the field alone)\n"
           "  --compare          run the machine under the harness and the game under its controller\n"
           "                     for the same seconds, seed and --auto level; report both speeds\n"
           "  --no-referee       the game scene: run without the referee that checks every step\n"
           "  --data-dir DIR     folder for save files (default: the per-user data folder)\n"
           "  --seed N           random seed (default 1)\n"
           "  --verbose          write the log to stderr\n"
           "  --json             print one JSON object with the figures of the run on stdout\n"
           "  --help             this text\n";
}

// An option given twice takes its later value, except that taps add up. Options read before a bad
// one keep their values in the result, so callers must look at the error first.
SimOptions::Parsed SimOptions::Parse(int argc, const char* const* argv) {
    Parsed result;
    SimOptions& o = result.options;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    struct Flag {
        const char* name;
        bool SimOptions::*target;
    };
    static const Flag kFlags[] = {{"--verbose", &SimOptions::verbose},
                                  {"--json", &SimOptions::json},
                                  {"--help", &SimOptions::help},
                                  {"--trace", &SimOptions::trace},
                                  {"--no-lottery", &SimOptions::noLottery},
                                  {"--compare", &SimOptions::compare},
                                  {"--no-referee", &SimOptions::noReferee}};
    using Reader = std::function<std::string(const std::string&)>;
    // Built anew on each call, unlike kFlags, because the readers capture o by reference and so
    // belong to this one result.
    const std::pair<const char*, Reader> kValued[] = {
        {"--scene",
         [&](const std::string& v) { return v.empty() ? "--scene needs a name or path" : (o.scene = v, std::string()); }},
        {"--seconds",
         [&](const std::string& v) {
             // ParseNumber writes straight into o.seconds before the range is tested, so a refused
             // value can remain there beside the error. --trials and --prefill work the same way.
             return ParseNumber(v, o.seconds) && o.seconds >= 0.0 && o.seconds <= kMaxSeconds
                        ? std::string()
                        : "--seconds expects a number of seconds from 0 to 86400, got '" + v + "'";
         }},
        {"--tap",
         [&](const std::string& v) {
             SimTap tap;
             if (!ParseTap(v, tap)) return "--tap expects T:X:Y, got '" + v + "'";
             if (auto e = CheckTap(tap); !e.empty()) return "--tap " + v + ": " + e;
             o.taps.push_back(tap);
             return std::string();
         }},
        {"--taps", [&](const std::string& v) { return ReadTapFile(v, o.taps); }},
        {"--auto",
         [&](const std::string& v) {
             // Parsed into a local so that autoLevel stays unset unless the value is good. Unset
             // is not the same as 0: the report shows the first as the scene's own level and the
             // second as level 0.
             int level = -1;
             if (!ParseNumber(v, level) || level < 0 || level > 7) return "--auto expects a level from 0 to 7, got '" + v + "'";
             o.autoLevel = level;
             return std::string();
         }},
        {"--controller",
         [&](const std::string& v) {
             return v == "harness" || v == "game" ? (o.controller = v, std::string())
                                                  : "--controller expects harness or game, got '" + v + "'";
         }},
        {"--debug-source",
         [&](const std::string& v) {
             for (const char* name : {"JPC", "SJPC", "SJPCStep2", "EXJPC"})
                 if (v == name) return o.debugSource = v, std::string();
             return "--debug-source expects JPC, SJPC, SJPCStep2 or EXJPC, got '" + v + "'";
         }},
        {"--trials",
         [&](const std::string& v) {
             return ParseNumber(v, o.trials) && o.trials > 0 && o.trials <= 100000
                        ? std::string()
                        : "--trials expects a count from 1 to 100000, got '" + v + "'";
         }},
        {"--walls",
         [&](const std::string& v) {
             // A second --walls replaces the first list instead of adding to it. "0,3,4" gives the
             // items 0, 3 and 4; an empty value gives no items and closes nothing.
             o.closedWalls.clear();
             std::stringstream list(v);
             for (std::string item; std::getline(list, item, ',');) {
                 int i = -1;
                 if (!ParseNumber(item, i) || i < 0 || i > 17)
                     return "--walls expects chance wall numbers from 0 to 17 separated by commas, got '" + v + "'";
                 o.closedWalls.push_back(i);
             }
             return std::string();
         }},
        {"--prefill",
         [&](const std::string& v) {
             return ParseNumber(v, o.prefill) && o.prefill >= 0 && o.prefill <= 1200
                        ? std::string()
                        : "--prefill expects a count from 0 to 1200, got '" + v + "'";
         }},
        {"--probe",
         [&](const std::string& v) {
             std::string t = v;
             std::replace(t.begin(), t.end(), ',', ' ');
             std::istringstream in(t);
             std::string a, b, c, rest;
             if (!(in >> a >> b >> c) || (in >> rest) || !ParseNumber(a, o.probeAt[0]) || !ParseNumber(b, o.probeAt[1]) ||
                 !ParseNumber(c, o.probeAt[2]))
                 return "--probe expects X,Y,Z, got '" + v + "'";
             // Set once all three coordinates have parsed. The flag, not the values, says that a
             // point was given, since 0,0,0 is both a legal point and the default.
             o.probe = true;
             return std::string();
         }},
        {"--data-dir",
         [&](const std::string& v) { return v.empty() ? "--data-dir needs a folder" : (o.dataDir = v, std::string()); }},
        {"--seed",
         [&](const std::string& v) {
             return ParseNumber(v, o.seed) ? std::string() : "--seed expects a whole number, got '" + v + "'";
         }},
    };
    for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        std::string arg = args[i], value;
        bool hasValue = false;
        // Only the first '=' splits, so "--data-dir=/tmp/a=b" keeps "/tmp/a=b" as its value.
        // hasValue is separate from the text so that "--scene=" counts as given but empty, and its
        // reader refuses it instead of the next argument being taken.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (arg == f.name) flag = &f;
        if (flag) {
            if (hasValue) result.error = arg + " takes no value";
            else o.*(flag->target) = true;
            continue;
        }
        const Reader* reader = nullptr;
        for (const auto& [name, r] : kValued)
            if (arg == name) reader = &r;
        if (!reader) {
            result.error = "unknown option '" + args[i] + "' (see --help)";
            break;
        }
        // The next argument is taken as it stands, even if it starts with dashes, and i moves past
        // it so that it is not read as an option again.
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                break;
            }
            value = args[++i];
        }
        result.error = (*reader)(value);
    }
    // Stable, so taps with equal times stay in the order they were given and land in successive
    // frames in that order.
    std::stable_sort(o.taps.begin(), o.taps.end(), [](const SimTap& a, const SimTap& b) { return a.time < b.time; });
    // Tested after the loop because the options may come in any order, and only without an earlier
    // error, so that the first message is the one kept.
    if (result.error.empty() && o.trials > 0 && o.debugSource.empty() && !o.probe)
        result.error = "--trials needs --debug-source or --probe";
    return result;
}

}  // namespace demo

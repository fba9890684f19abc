/*
 * Turns command-line arguments into a WindowOptions, or into an error text at the first argument
 * it cannot accept. Parse looks each argument up in two tables, one of plain switches and one of
 * options that take the next argument as their value, and the entries write straight into the
 * result. Checks and settings that depend on several options wait until the loop is over, so they
 * hold for any order of arguments. When an error is set, the options may be only partly filled in.
 */
#include "engine/window/WindowOptions.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace eng {
namespace {

// The whole text must be the number: "12px" is refused, though `out` then already holds 12.
// from_chars also refuses a leading blank or plus sign.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod consumes nothing of an empty text, which would leave `end` at its end and look like
    // success, hence the separate test.
    return !text.empty() && end == text.c_str() + text.size();
}

// "1080x2340" → 1080, 2340.
bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x, so "1080x2340x1" fails because "2340x1" is not a whole number.
    const size_t x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w > 0 && h > 0;
}

}  // namespace

const std::vector<PhonePreset>& WindowOptions::Presets() {
    // Built on the first call and kept, so the returned reference stays valid. The columns follow
    // PhonePreset: name, width, height, top and bottom hidden pixels, density.
    static const std::vector<PhonePreset> presets = {
        {"hd", 720, 1280, 0, 0, 320},
        {"fhd", 1080, 1920, 0, 0, 480},
        {"notch", 1080, 2340, 90, 0, 400},
        {"tall", 1080, 2400, 110, 63, 400},
        {"tablet", 1536, 2048, 0, 0, 320},
        {"small", 480, 854, 0, 0, 240},
    };
    return presets;
}

std::string WindowOptions::Usage() {
    std::string s =
        "usage: ballpusher [options]\n"
        "  --scene NAME          scene to play (scenes/NAME.json, or a path)\n"
        "  --data-dir DIR        folder for the save files\n"
        "  --phone WxH           emulate a phone screen of W x H pixels, scaled into the window\n"
        "  --preset NAME         a phone screen by name (see below)\n"
        "  --safe-top N          pixels of the phone screen hidden at the top\n"
        "  --safe-bottom N       pixels hidden at the bottom\n"
        "  --dpi N               screen density reported to the game\n"
        "  --window-scale F      window pixels per phone pixel (default: fit the desktop)\n"
        "  --world-scale F       draw the world at F (0.25 to 1) of the screen's pixels each way and\n"
        "                        scale it up under the interface: faster on a software renderer\n"
        "  --window WxH          the first window's size; the portrait game fits in it with bars\n"
        "                        (with --screenshot the picture is the whole window)\n"
        "  --screenshot FILE.png render --frames frames, write the picture and quit\n"
        "  --frames N            frames before the screenshot (default 60)\n"
        "  --picture NAME        stage that moment first (play, jpc, donut, splash, jpresult,\n"
        "                        option, menu, ranking, fairplay and more: tools/screenshots\n"
        "                        lists them all), then play on from it (with --screenshot:\n"
        "                        draw --frames frames and write it)\n"
        "  --seconds S           quit after S seconds\n"
        "  --stats               print frame rate, start-up time and memory at the end\n"
        "  --no-vsync            do not wait for the display between frames\n"
        "  --redraw-all          draw every mesh every frame, those that stay as they are too\n"
        "                        (by default they are drawn once and kept: for comparisons)\n"
        "  --hidden              no visible window\n"
        "  --fullscreen          start on the whole display (F11 or Alt+Enter switch)\n"
        "  --gles                OpenGL ES 3.0 instead of OpenGL 3.3 core\n"
        "  --mute                no sound\n"
        "  --auto LEVEL          automatic fire level 0 to 7 for the scene\n"
        "  --seed N              random seed for the scene\n"
        "  --verbose             log everything\n"
        "  --debug               show the developer read-outs (the game state's name)\n"
        "presets:";
    // The preset list comes from the table, so a new preset shows up by itself, while a new option
    // has to be added to the text above by hand.
    for (const PhonePreset& p : Presets())
        s += " " + std::string(p.name) + " (" + std::to_string(p.width) + "x" + std::to_string(p.height) + ")";
    return s + "\n";
}

WindowOptions::Parsed WindowOptions::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

WindowOptions::Parsed WindowOptions::Parse(const std::vector<std::string>& args) {
    Parsed result;
    // The handlers below keep references into `result` and to locals, so the tables are built anew
    // for each call and must not outlive it. A handler returns an empty string on success,
    // otherwise the reason for the error message.
    WindowOptions& o = result.options;
    using Handler = std::function<std::string(const std::string&)>;
    // Captures the option's field itself by reference, which stays valid after this factory
    // returns. The number is stored before the minimum is tested, so a refused value can remain in
    // the field.
    const auto integer = [](int& field, int min) {
        return Handler([&field, min](const std::string& v) {
            return ParseInt(v, field) && field >= min ? std::string() : "expected a whole number of at least " + std::to_string(min);
        });
    };
    // Serves float and double fields alike: the text is parsed as a double, tested, and only then
    // stored in the field's own type.
    const auto number = [](auto& field, double min) {
        return Handler([&field, min](const std::string& v) {
            double d = 0;
            if (!ParseNumber(v, d) || d < min) return "expected a number of at least " + std::to_string(min);
            field = static_cast<std::remove_reference_t<decltype(field)>>(d);
            return std::string();
        });
    };
    const auto text = [](std::string& field) {
        return Handler([&field](const std::string& v) {
            field = v;
            return std::string();
        });
    };
    // Parsed into plain ints because ParseInt takes no other type. `o.autoLevel` thus stays empty
    // unless --auto was given, and the seed is widened after the loop.
    int autoLevel = 0;
    int seed = 1;
    const std::map<std::string, Handler> withValue = {
        {"--scene", text(o.scene)},
        {"--data-dir", text(o.dataDir)},
        {"--screenshot", text(o.screenshot)},
        {"--picture", text(o.picture)},
        {"--phone", [&o](const std::string& v) {
             // Sets only the size; the hidden pixels and density keep their values, unlike with
             // --preset.
             o.phone = true;
             return ParseSize(v, o.width, o.height) ? std::string() : "expected WIDTHxHEIGHT, as 1080x2340";
         }},
        {"--preset", [&o](const std::string& v) {
             for (const PhonePreset& p : Presets())
                 if (v == p.name) {
                     o.phone = true;
                     // Overwrites what came earlier: "--safe-top 50 --preset notch" ends with 90
                     // hidden pixels, the reverse order with 50.
                     o.width = p.width, o.height = p.height, o.safeTop = p.safeTop, o.safeBottom = p.safeBottom, o.dpi = p.dpi;
                     return std::string();
                 }
             return std::string("unknown preset (see --help)");
         }},
        {"--window", [&o](const std::string& v) {
             return ParseSize(v, o.windowWidth, o.windowHeight) ? std::string() : "expected WIDTHxHEIGHT, as 1280x720";
         }},
        {"--safe-top", integer(o.safeTop, 0)},
        {"--safe-bottom", integer(o.safeBottom, 0)},
        {"--dpi", number(o.dpi, 1.0)},
        {"--window-scale", number(o.windowScale, 0.05)},
        {"--world-scale", [&o](const std::string& v) {
             double d = 0;
             if (!ParseNumber(v, d) || d < 0.25 || d > 1.0) return std::string("expected a number from 0.25 to 1");
             o.worldScale = static_cast<float>(d);
             return std::string();
         }},
        {"--frames", integer(o.frames, 1)},
        {"--seconds", number(o.seconds, 0.0)},
        {"--auto", [&](const std::string& v) {
             if (!ParseInt(v, autoLevel) || autoLevel < 0 || autoLevel > 7) return std::string("expected 0 to 7");
             o.autoLevel = autoLevel;
             return std::string();
         }},
        {"--seed", integer(seed, 0)},
    };
    // Switches that turn a field on. --no-vsync and --redraw-all turn one off, so the loop handles
    // them by name. --help is a switch like the others: parsing goes on after it, and a later bad
    // argument still gives an error.
    const std::map<std::string, bool*> flags = {
        {"--stats", &o.stats}, {"--gles", &o.gles},       {"--mute", &o.mute},
        {"--hidden", &o.hidden}, {"--fullscreen", &o.fullscreen}, {"--verbose", &o.verbose}, {"--help", &o.help},
        {"--debug", &o.debug},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--redraw-all") {
            o.keepSettled = false;
        } else if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
        } else if (auto h = withValue.find(a); h != withValue.end()) {
            // The next argument is taken as the value whatever it looks like: "--scene --mute"
            // asks for a scene called "--mute".
            if (i + 1 >= args.size()) {
                result.error = a + ": needs a value";
                return result;
            }
            // Moves `i` on to the value, so the message below names both: `a` is still the option
            // and args[i] its value.
            if (std::string e = h->second(args[++i]); !e.empty()) {
                result.error = a + " " + args[i] + ": " + e;
                return result;
            }
        } else {
            result.error = "unknown option " + a + " (see --help)";
            return result;
        }
    }
    // Cannot wrap, as --seed refuses negative numbers.
    o.seed = static_cast<uint64_t>(seed);
    // Tested after the loop because height and both margins may come from separate options.
    // Margins that add up to exactly the height are refused too, as no row would be left.
    if (o.safeTop + o.safeBottom >= o.height) result.error = "the safe area leaves no screen";
    // A screenshot overrides the window options wherever they stood: no visible window, and no
    // waiting for the display between frames.
    if (!o.screenshot.empty()) {
        o.hidden = true;
        o.vsync = false;
    }
    return result;
}

}  // namespace eng

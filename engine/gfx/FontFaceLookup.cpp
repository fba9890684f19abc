#include "engine/gfx/FontFace.h"

// The desktop's installed fonts, found through fontconfig; the browser build opens
// the font it ships instead and has no use for this.
#include <fontconfig/fontconfig.h>

#include <string>

namespace eng {

namespace {

// The file of the best match for `pattern`, or empty when fontconfig has none that
// covers `lang` (an empty `lang` takes whatever matches).
std::string MatchFile(const char* pattern, const char* lang) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        bool covers = true;
        if (*lang) {
            FcLangSet* langs = nullptr;
            covers = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                     FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
        }
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

}  // namespace

std::string FontFace::FindJapaneseFont() {
    if (!FcInit()) return {};
    static const struct {
        const char* pattern;
        const char* lang;
    } kChoices[] = {
        {"IPAGothic", "ja"},
        {"IPAPGothic", "ja"},
        {"Noto Sans CJK JP", "ja"},
        {":lang=ja", "ja"},
        {"sans-serif", ""},
    };
    for (const auto& choice : kChoices) {
        std::string file = MatchFile(choice.pattern, choice.lang);
        if (!file.empty()) return file;
    }
    return {};
}

}  // namespace eng

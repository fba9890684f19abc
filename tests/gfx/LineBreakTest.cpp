/*
 * Wraps Japanese and mixed texts with a real font and checks where the lines break. One test
 * compares whole results for chosen texts and widths; the other sweeps many widths and checks only
 * rules that must hold at each of them. Both go through Lines, which hands a temporary Text to the
 * layout, so no scene or canvas is needed. The expected breaks depend on the font's character
 * widths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/Text.h"
#include "engine/components/Utf8.h"
#include "engine/gfx/FontFace.h"
#include "engine/ui/LineBreakRules.h"
#include "engine/ui/TextLayout.h"

// Japanese line breaking with the game's own font: the texts and box widths are the
// game's (the news, the reward offer, the collection's names).
namespace {

struct Case {
    const char* what;
    const char* text;
    float fontSize;  // canvas units
    float width;     // canvas units
    std::vector<std::string> lines;
};

class LineBreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so nothing is measured without a
        // font.
        ASSERT_TRUE(font.Open(eng::FontFace::FindJapaneseFont())) << "a Japanese font (fonts-ipafont-gothic) is needed";
    }
    std::vector<std::string> Lines(const char* text, float size, float width) {
        eng::Text t;
        t.text = text;
        t.fontSize = size;
        std::vector<std::string> lines;
        layout.LineTexts(t, width, lines);
        return lines;
    }
    eng::FontFace font;
    // Built from font before SetUp opens it, so font must stay declared above this member.
    eng::TextLayout layout{font};
};

TEST_F(LineBreakTest, JapaneseLinesFollowKinsokuAndKeepWordsWhole) {
    // A full-width character is about as wide as the font size. Eight of them at size 20 need
    // about 160 units, so in a width of 152 a plain break after the seventh would leave one alone,
    // which the third case rules out.
    const std::vector<Case> cases = {
        {"a lone 。 pulls the character before it along, and a one-character tail takes one more",
         "ジャックポット目指して楽しんでください。", 30, 560, {"ジャックポット目指して楽しんでくだ", "さい。"}},
        {"！ never starts a line; the katakana word it ends moves whole",
         "ゴールドボール１００個をプレゼント！", 32, 560, {"ゴールドボール１００個を", "プレゼント！"}},
        {"a word longer than the line breaks inside, but leaves no one-character tail",
         "スケルトンボール", 20, 152, {"スケルトン", "ボール"}},
        {"a word that fits moves to the next line whole", "光るオレンジボール", 20, 152, {"光る", "オレンジボール"}},
        {"small kana stay with the kana before them", "あいうえおかきくけこっさ", 20, 200,
         {"あいうえおかきくけ", "こっさ"}},
        {"an opening bracket never ends a line", "ボールを１２３「発射」しました", 20, 160,
         {"ボールを１２３", "「発射」しました"}},
        {"digits stay together", "あいうえおかき１２３４５", 20, 200, {"あいうえおかき", "１２３４５"}},
        {"Latin text breaks at spaces", "Tap to shoot balls", 20, 120, {"Tap to shoot ", "balls"}},
        {"a text that fits is one line", "ＪＰ履歴", 28, 200, {"ＪＰ履歴"}},
        {"a fair-play row's label fits its column whole: a Latin word and the kana after it stay together",
         "EXJPチャンスへ", 22, 176, {"EXJPチャンスへ"}},
        {"a newline ends a paragraph; each keeps the rules", "ボールプッシャーへようこそ！\nまたね。", 30, 400,
         {"ボールプッシャーへよう", "こそ！", "またね。"}},
    };
    // The comparison covers the number of lines and their exact text, including the space kept at
    // the end of "Tap to shoot ".
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.fontSize, c.width), c.lines) << c.what;
}

TEST_F(LineBreakTest, NoWrappedLineStartsWithClosingPunctuationOrSmallKanaAtAnyWidth) {
    const char* texts[] = {"毎日はじめて遊ぶとデイリーボーナスがもらえます。", "ジャックポット目指して楽しんでください。",
                           "動画を見るとゴールドボール１００個をプレゼント！（１日１回）",
                           "ランキングデータの取得に失敗しました。通信環境の良い場所でお試し下さい。"};
    for (const char* text : texts)
        for (float width = 120; width <= 620; width += 20) {
            const std::vector<std::string> lines = Lines(text, 30, width);
            // Starts at the second line, because the first begins where the text does and not at a
            // break.
            for (size_t i = 1; i < lines.size(); ++i) {
                // A byte offset for the decoder, set back to 0 for each line; a kana takes three
                // bytes in UTF-8, so the first byte alone would not do.
                size_t pos = 0;
                const char32_t first = eng::Utf8::Next(lines[i], pos);
                EXPECT_FALSE(eng::LineBreakRules::CannotStartLine(first))
                    << text << " at " << width << ": line " << i << " is \"" << lines[i] << "\"";
            }
            if (lines.size() >= 2) {
                EXPECT_GT(eng::Utf8::CodePointCount(lines.back()), 1u) << text << " at " << width;
            }
        }
}

}  // namespace

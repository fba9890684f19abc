#pragma once
// Small helpers shared across the game: Japanese full-width digits for on-screen
// texts, decimal digit arithmetic for picture-digit displays, a clock reading and
// the vibration call.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
struct Texture;
}

namespace game {

class Vibrator;

class CommonFunction {
public:
    CommonFunction() = delete;

    static constexpr std::array<std::string_view, 11> m_strHankaku = {"0", "1", "2", "3", "4", "5",
                                                                      "6", "7", "8", "9", "."};
    static constexpr std::array<std::string_view, 11> m_strZenkaku = {
        "０", "１", "２", "３", "４", "５", "６", "７", "８", "９", "．"};
    // One-shot countdown shared by the whole program; -1 until armed.
    static inline int32_t m_nLimitCounter = -1;

    // Full-width digits, left-padded with full-width zeros to nDigit digits. Below 1
    // the 32-bit form gives a single "０" and the 64-bit form nDigit zeros.
    static std::string Zenkaku(int32_t n, int32_t nDigit);
    static std::string Zenkaku(int64_t n, int32_t nDigit);
    // The 64-bit form written into `out` in place: once `out` has held a text this
    // long, refreshing it allocates nothing (the ball pool text changes every step).
    static void ZenkakuInto(std::string& out, int64_t n, int32_t nDigit);
    // Full-width digit of 0 to 9; empty for anything else.
    static std::string ZenkakuSuuji(int32_t n);
    // Fixed-point with nDigit decimals (1 to 3), digits and point made full-width.
    static std::string ZenkakuF(float num, int32_t nDigit);

    // Milliseconds within the current minute of the local clock, 0 to 59999.
    static int64_t getStrMSec();
    static int64_t getStrMSec(std::chrono::system_clock::time_point now);

    // Vibrates for nVol milliseconds through the registered vibrator, if any.
    static void Vibrate(int32_t nVol);
    static void SetVibrator(Vibrator* vibrator) { s_vibrator = vibrator; }
    static Vibrator* vibrator() { return s_vibrator; }

    // Number of decimal digits of num (1 for 0; the sign is not counted).
    static int32_t ChkDigit(int32_t num);
    // Decimal digit at position digit (1 = ones, 2 = tens, ...) of |num|; 0 where
    // the number has no such digit.
    static int32_t GetPointDigit(int32_t num, int32_t digit);

    // First call arms the counter with nLimit and answers false; each later call
    // counts down and answers false until the counter reaches 0, then true for good.
    static bool LimitCounter(int32_t nLimit);

    // A texture of the size given in a PNG file's header; pixels are left to the
    // renderer. Null when the file is missing, short or not a PNG.
    static std::shared_ptr<eng::Texture> PngToTex2D(const std::string& path);

private:
    static inline Vibrator* s_vibrator = nullptr;
};

}  // namespace game

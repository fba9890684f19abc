/*
 * Turns numbers into full-width text, picks decimal digits out of integers, reads the clock, runs
 * a shared countdown and reads the size of a PNG. The padded integer conversions meet in
 * AppendFullWidthDigits, which finds the digits from the ones upward and writes them in reverse.
 * Everything is static, and the state kept between calls is the countdown and the registered
 * vibrator, both shared by the whole program.
 */
#include "core/CommonFunction.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fstream>

#include "core/Vibrator.h"
#include "engine/Assets.h"
#include "engine/FloatText.h"
#include "engine/Log.h"

namespace game {

namespace {

// Padding beyond this is a caller's mistake; it only bounds the text's size.
constexpr int32_t kMaxPadDigits = 32;

// For n = 42 and nDigit = 5 the loop stores 2 then 4, three zeros are written as padding, and the
// digits follow backwards as 4, 2. A number longer than nDigit is written whole, never cut.
void AppendFullWidthDigits(std::string& out, uint64_t n, int32_t nDigit) {
    const int32_t pad = std::clamp(nDigit, 0, kMaxPadDigits);
    // A 64-bit value has at most 20 decimal digits, so the array cannot overflow.
    std::array<size_t, 24> digits{};  // ones first
    int32_t count = 0;
    // Tests after the first pass so that 0 still yields one digit.
    do {
        digits[static_cast<size_t>(count++)] = static_cast<size_t>(n % 10);
        n /= 10;
    } while (n > 0);
    for (int32_t i = count; i < pad; ++i) out += CommonFunction::m_strZenkaku[0];
    for (int32_t i = count - 1; i >= 0; --i) out += CommonFunction::m_strZenkaku[digits[static_cast<size_t>(i)]];
}

}  // namespace

std::string CommonFunction::Zenkaku(int32_t n, int32_t nDigit) {
    if (n < 1) return std::string(m_strZenkaku[0]);
    std::string out;
    AppendFullWidthDigits(out, static_cast<uint64_t>(n), nDigit);
    return out;
}

std::string CommonFunction::Zenkaku(int64_t n, int32_t nDigit) {
    std::string out;
    ZenkakuInto(out, n, nDigit);
    return out;
}

void CommonFunction::ZenkakuInto(std::string& out, int64_t n, int32_t nDigit) {
    // Clearing instead of assigning a new string is what lets the caller's buffer be reused.
    out.clear();
    if (n < 1) {
        for (int32_t i = 0; i < std::clamp(nDigit, 0, kMaxPadDigits); ++i) out += m_strZenkaku[0];
        return;
    }
    AppendFullWidthDigits(out, static_cast<uint64_t>(n), nDigit);
}

std::string CommonFunction::ZenkakuSuuji(int32_t n) {
    if (n < 0 || n > 9) return {};
    return std::string(m_strZenkaku[static_cast<size_t>(n)]);
}

std::string CommonFunction::ZenkakuF(float num, int32_t nDigit) {
    // The longest float has 39 digits before the point; with a sign, the point and three decimals
    // that is 44 characters, which fits.
    std::array<char, 64> buf{};
    const auto [end, ec] =
        eng::FloatText::ToChars(buf.data(), buf.data() + buf.size(), num, std::chars_format::fixed,
                                std::clamp(nDigit, 1, 3));
    if (ec != std::errc()) return {};
    std::string out;
    for (const char* p = buf.data(); p != end; ++p) {
        // 1.25 with two decimals becomes １．２５; a character that is neither digit nor point, such
        // as a minus sign, is copied as it is.
        if (*p >= '0' && *p <= '9') out += m_strZenkaku[static_cast<size_t>(*p - '0')];
        else if (*p == '.') out += m_strZenkaku[10];
        else out += *p;
    }
    return out;
}

int64_t CommonFunction::getStrMSec() { return getStrMSec(std::chrono::system_clock::now()); }

int64_t CommonFunction::getStrMSec(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // The remainder of a time before 1970 is negative, so it is shifted back into 0 to 999: -250
    // becomes 750.
    const auto millis = ((sinceEpoch % 1000) + 1000) % 1000;
    const std::time_t seconds = system_clock::to_time_t(time_point_cast<std::chrono::seconds>(now));
    std::tm local{};
    localtime_r(&seconds, &local);
    // A leap second (tm_sec 60) is folded into the last second of the minute.
    return std::min(local.tm_sec, 59) * 1000 + millis;
}

void CommonFunction::Vibrate(int32_t nVol) {
    if (s_vibrator) s_vibrator->Vibrate(nVol);
}

// The value is widened to 64 bits before it is negated, because -2147483648 has no positive
// counterpart in 32 bits; it counts as 10 digits.
int32_t CommonFunction::ChkDigit(int32_t num) {
    // Counted exactly: a single-precision logarithm rounds 9999999 up to 7 and would
    // report eight digits.
    uint64_t n = num < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(num)) : static_cast<uint64_t>(num);
    int32_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

int32_t CommonFunction::GetPointDigit(int32_t num, int32_t digit) {
    // A 32-bit number has at most ten digits, so positions beyond 10 are answered without
    // dividing.
    if (digit < 1 || digit > 10) return 0;
    uint64_t n = num < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(num)) : static_cast<uint64_t>(num);
    // Drops the digits to the right of the wanted one: for 5073 and digit 3, 5073 becomes 507,
    // then 50, and the answer is 0.
    for (int32_t i = 1; i < digit; ++i) n /= 10;
    return static_cast<int32_t>(n % 10);
}

// With nLimit = 2 the first call arms, the next two count down to 0, and the fourth is the first
// to answer true. Once armed, the nLimit of later calls is ignored, and all callers share the one
// count.
bool CommonFunction::LimitCounter(int32_t nLimit) {
    if (m_nLimitCounter == 0) return true;
    if (m_nLimitCounter == -1) {
        m_nLimitCounter = nLimit;
        return false;
    }
    --m_nLimitCounter;
    return false;
}

std::shared_ptr<eng::Texture> CommonFunction::PngToTex2D(const std::string& path) {
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Only the header is needed; pixels are decoded by the renderer.
    std::array<unsigned char, 24> bytes{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened delivers no bytes, so this length check covers it along with
    // files that are too short.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size()) ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        eng::Log::Info("PngToTex2D: not a readable PNG file: " + path);
        return nullptr;
    }
    // PNG stores sizes with the highest byte first: 00 00 02 80 reads as 640. Bytes are widened to
    // unsigned before shifting so the top one does not shift into a sign bit.
    const auto bigEndian = [&bytes](size_t at) {
        return static_cast<int>((uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]});
    };
    auto texture = std::make_shared<eng::Texture>();
    texture->name = path;
    // The width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type,
    // hence offset 16; the height comes right after it.
    texture->width = bigEndian(16);
    texture->height = bigEndian(20);
    return texture;
}

}  // namespace game

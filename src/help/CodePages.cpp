/*
 * Turns bytes in a Windows code page into UTF-16 and maps RTF character set numbers to code pages.
 * UTF-8, 1252, 0 and the Symbol page are decoded by the local helpers; every other page goes
 * through an iconv converter, falling back to 1252 when iconv cannot open one for that page.
 */
#include "CodePages.h"

#include "TextEncoding.h"

#include <bit>
#include <cerrno>
#include <iconv.h>

namespace picturon {

namespace {

// A converter from one code page to UTF-16 in this machine's byte order.
class Converter {
public:
    // iconv_open returns (iconv_t)-1 on failure, which Usable checks; the target follows the
    // machine's byte order so the output bytes can be read straight as char16_t.
    explicit Converter(const std::string& from)
        : Handle_(iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE",
                             from.c_str())) {}
    ~Converter() {
        if (Usable())
            iconv_close(Handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Usable() const { return Handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return Handle_; }

private:
    iconv_t Handle_;
};

std::string IconvName(int codePage) {
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 10000:
        return "MACINTOSH";
    default:
        // e.g. 1251 gives "CP1251".
        return "CP" + std::to_string(codePage);
    }
}

} // namespace

std::u16string DecodeCodePage(std::string_view bytes, int codePage) {
    if (codePage == 65001)
        return Utf8ToUtf16(bytes);
    if (codePage == SymbolCodePage) { // list bullets of the Symbol font; the rest as Western
        // The bytes are read as 1252, then each U+00B7 becomes the bullet U+2022.
        std::u16string text = Utf8ToUtf16(Windows1252ToUtf8(bytes));
        for (char16_t& c : text)
            if (c == u'\u00B7')
                c = u'\u2022';
        return text;
    }
    if (codePage == 1252 || codePage == 0)
        return Utf8ToUtf16(Windows1252ToUtf8(bytes));
    const Converter converter(IconvName(codePage));
    if (!converter.Usable())
        return Utf8ToUtf16(Windows1252ToUtf8(bytes));

    std::u16string text;
    // A copy, because iconv takes a non-const input pointer and moves it forward.
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char16_t buffer[256];
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        // Whatever was written is kept before the error is looked at; E2BIG only means the
        // 256-unit buffer filled, and the loop goes on from where in stopped.
        const std::size_t result = iconv(converter.Handle(), &in, &inLeft, &out, &outLeft);
        text.append(buffer, (sizeof buffer - outLeft) / sizeof(char16_t));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte that starts no character, or a sequence cut off at the end.
            text += u'\uFFFD';
            ++in;
            --inLeft;
            // After skipping one byte, resets the converter's shift state so the next call starts
            // fresh.
            iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return text;
}

int CodePageOfCharset(int charset, int ansiCodePage) {
    switch (charset) {
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // Sets not listed, including the ANSI and default ones, take the caller's page.
        return ansiCodePage;
    }
}

} // namespace picturon

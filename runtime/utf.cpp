// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/utf.h"

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Each UTF-16 unit yields at least one byte, so the input length is a lower bound for the
    // output.
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            // Only a high surrogate (D800–DBFF) followed by a low one (DC00–DFFF) forms a pair:
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate first, or
            // a high one at the end, becomes U+FFFD.
            if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        // The code point picks 1 to 4 bytes; U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
        // 0xA9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<std::u16string> FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0, least = 0;
        // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5–FF only values
        // above U+10FFFF, so they are rejected here along with stray continuation bytes 80–BF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (n - i < static_cast<std::size_t>(length))
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The least bound rejects overlong forms (E0 80 80 decodes to 0, below 0x800); F4 90 80 80
        // decodes to 0x110000, and ED A0 80 to the surrogate D800, so both are rejected.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        // Code points from U+10000 up are split back into a surrogate pair, so one four-byte
        // sequence gives two units.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void AppendVisible(std::string& to, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80–0xFF pass unchanged, so UTF-8 and any other encoding survive; only 0x00–0x1F
        // and 0x7F are escaped.
        if (byte >= 0x20 && byte != 0x7F) {
            to += c;
            continue;
        }
        to += '\\';
        switch (byte) {
        case 0:
            to += '0';
            break;
        case '\t':
            to += 't';
            break;
        case '\n':
            to += 'n';
            break;
        case '\r':
            to += 'r';
            break;
        // Other control bytes show as two lower-case hex digits: 0x1B gives \x1b.
        default:
            to += 'x';
            to += kHex[byte >> 4];
            to += kHex[byte & 0xF];
        }
    }
}

std::string QuotedText(std::string_view bytes) {
    std::string quoted(1, '\'');
    AppendVisible(quoted, bytes);
    quoted += '\'';
    return quoted;
}

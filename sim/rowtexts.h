// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ten field texts of one launch, owned in one buffer: what a table row, a study's base and a
// queued run hold, and what FieldTexts views. A table of a million rows keeps a million of these,
// so a row costs one allocation of its characters and its offsets, not one string per field.
#pragma once

#include "sim/fields.h"
#include "sim/start.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

// N texts in one buffer of UTF-16 characters, each ending where its offset says.
template <std::size_t N> class PackedTexts {
  public:
    PackedTexts() = default; // every text empty
    // text(i) gives the i-th text.
    template <class Text> static PackedTexts Of(const Text& text) {
        PackedTexts packed;
        packed.chars_ = Pack(text, packed.ends_);
        return packed;
    }
    PackedTexts(const PackedTexts& other) { chars_ = Pack(other, ends_); }
    PackedTexts(PackedTexts&& other) noexcept = default;
    PackedTexts& operator=(const PackedTexts& other) {
        if (this != &other)
            *this = PackedTexts(other);
        return *this;
    }
    PackedTexts& operator=(PackedTexts&& other) noexcept = default;
    ~PackedTexts() = default;

    static constexpr std::size_t size() { return N; }
    std::u16string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return {chars_.get() + begin, ends_[i] - begin};
    }
    std::u16string_view operator()(std::size_t i) const { return (*this)[i]; }
    void Set(std::size_t i, std::u16string_view text) {
        std::array<std::uint32_t, N> ends{};
        chars_ = Pack([this, i, text](std::size_t j) { return j == i ? text : (*this)[j]; }, ends);
        ends_ = ends;
    }
    // The characters held beyond the object itself.
    std::size_t HeldChars() const { return ends_.back(); }

    friend bool operator==(const PackedTexts& a, const PackedTexts& b) {
        for (std::size_t i = 0; i < N; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

  private:
    template <class Text>
    static std::unique_ptr<char16_t[]> Pack(const Text& text, std::array<std::uint32_t, N>& ends) {
        std::size_t total = 0;
        for (std::size_t i = 0; i < N; ++i) {
            total += text(i).size();
            if (total > std::numeric_limits<std::uint32_t>::max())
                throw std::length_error("texts too long");
        }
        std::unique_ptr<char16_t[]> chars(total == 0 ? nullptr : new char16_t[total]);
        std::uint32_t at = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::u16string_view piece = text(i);
            std::copy(piece.begin(), piece.end(), chars.get() + at);
            at += std::uint32_t(piece.size());
            ends[i] = at;
        }
        return chars;
    }

    std::unique_ptr<char16_t[]> chars_;
    std::array<std::uint32_t, N> ends_{}; // one past each text's last character
};

// Edit1 .. Edit10: RowTexts[0] is Edit1.
class RowTexts : public PackedTexts<kFieldCount> {
  public:
    RowTexts() = default; // every field empty
    RowTexts(PackedTexts<kFieldCount> texts) : PackedTexts(std::move(texts)) {}
    // The first ten of fields; the angled ones are not a row's.
    explicit RowTexts(const FieldTexts& fields);

    // Every field's default value typed with separator (DefaultText).
    static RowTexts Defaults(char16_t separator = DecimalSeparator());

    // The ten as the Start action reads them, the angled fields unset; the views point into this.
    FieldTexts Views() const&;
    FieldTexts Views() && = delete;
};

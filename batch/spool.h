// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a row's trajectory goes while the row is computed: straight to the trajectory file when
// rows run one after another, or held (in memory, then in a temporary file past a size) until
// the rows before it are written.
#pragma once

#include "table/io.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace batch {

class Spool {
  public:
    Spool() = default;
    // Every byte goes to `direct`, in pieces of the buffer's size.
    explicit Spool(table::Output* direct) : direct_(direct) {}

    void Append(std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= kBufferSize)
            Drain();
    }
    // Writes what is held to `out` (direct: what is still buffered to its own output).
    void WriteTo(table::Output& out);

  private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void Drain();

    table::Output* direct_ = nullptr;
    std::string buffer_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

} // namespace batch

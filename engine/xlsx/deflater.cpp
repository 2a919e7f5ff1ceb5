#include "engine/xlsx/deflater.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace engine::xlsx {

namespace {

std::uint8_t* bytes(std::string_view s) {
  return reinterpret_cast<std::uint8_t*>(const_cast<char*>(s.data()));
}

[[noreturn]] void failed() { throw std::runtime_error("deflating a part of the workbook failed"); }

// Room for the worst case, stored blocks, so that one call almost always does it all.
std::size_t room(std::string_view data) { return data.size() + data.size() / 8 + 1024; }

class IsalDeflater final : public Deflater {
public:
  explicit IsalDeflater(int level)
      : levelBuffer_(level == 1   ? ISAL_DEF_LVL1_DEFAULT
                     : level == 2 ? ISAL_DEF_LVL2_DEFAULT
                                  : ISAL_DEF_LVL3_DEFAULT) {
    isal_deflate_init(&z_);
    z_.level = static_cast<std::uint32_t>(level);
    z_.level_buf = levelBuffer_.data();
    z_.level_buf_size = static_cast<std::uint32_t>(levelBuffer_.size());
    z_.gzip_flag = IGZIP_DEFLATE;
  }

  void deflate(std::string_view primer, std::string_view data, bool last, std::string& out) override {
    isal_deflate_reset(&z_);
    if (!primer.empty() &&
        isal_deflate_set_dict(&z_, bytes(primer), static_cast<std::uint32_t>(primer.size())) != COMP_OK)
      failed();
    z_.next_in = bytes(data);
    z_.avail_in = static_cast<std::uint32_t>(data.size());
    z_.end_of_stream = last ? 1 : 0;
    z_.flush = last ? NO_FLUSH : SYNC_FLUSH;
    const std::size_t start = out.size();
    out.resize(start + room(data));
    std::size_t used = start;
    for (;;) {
      z_.next_out = reinterpret_cast<std::uint8_t*>(out.data() + used);
      z_.avail_out = static_cast<std::uint32_t>(out.size() - used);
      if (isal_deflate(&z_) != COMP_OK) failed();
      used = out.size() - z_.avail_out;
      const bool finished =
          last ? z_.internal_state.state == ZSTATE_END : z_.avail_in == 0 && z_.avail_out != 0;
      if (finished) break;
      out.resize(out.size() * 2);
    }
    out.resize(used);
  }

private:
  isal_zstream z_{};
  std::vector<std::uint8_t> levelBuffer_;
};

class ZlibDeflater final : public Deflater {
public:
  explicit ZlibDeflater(int level) {
    if (deflateInit2(&z_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) failed();
  }
  ~ZlibDeflater() override { deflateEnd(&z_); }
  ZlibDeflater(const ZlibDeflater&) = delete;
  ZlibDeflater& operator=(const ZlibDeflater&) = delete;

  void deflate(std::string_view primer, std::string_view data, bool last, std::string& out) override {
    if (deflateReset(&z_) != Z_OK) failed();
    if (!primer.empty() && deflateSetDictionary(&z_, bytes(primer), static_cast<uInt>(primer.size())) != Z_OK)
      failed();
    z_.next_in = bytes(data);
    z_.avail_in = static_cast<uInt>(data.size());
    const std::size_t start = out.size();
    out.resize(start + room(data));
    std::size_t used = start;
    for (;;) {
      z_.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z_.avail_out = static_cast<uInt>(out.size() - used);
      const int r = ::deflate(&z_, last ? Z_FINISH : Z_SYNC_FLUSH);
      if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) failed();
      used = out.size() - z_.avail_out;
      const bool finished = last ? r == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out != 0;
      if (finished) break;
      out.resize(out.size() * 2);
    }
    out.resize(used);
  }

private:
  z_stream z_{};
};

}  // namespace

std::unique_ptr<Deflater> makeDeflater(const DeflateOptions& options) {
  switch (options.backend) {
    case DeflateBackend::Isal:
      if (options.level < 1 || options.level > ISAL_DEF_MAX_LEVEL)
        throw std::invalid_argument("no such deflate level of ISA-L");
      return std::make_unique<IsalDeflater>(options.level);
    case DeflateBackend::Zlib:
      if (options.level < 1 || options.level > 9)
        throw std::invalid_argument("no such deflate level of zlib");
      return std::make_unique<ZlibDeflater>(options.level);
  }
  throw std::invalid_argument("no such deflate backend");
}

}  // namespace engine::xlsx

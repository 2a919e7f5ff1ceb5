#include "engine/xlsx/zip_writer.h"

#include <libdeflate.h>

#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/xlsx/zip_format.h"

namespace engine::xlsx {

using namespace zipfmt;

namespace {
constexpr std::uint16_t kVersion = 20;      // 2.0: deflate, no zip64
constexpr std::uint16_t kDosTime = 0;       // 00:00:00
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01, the earliest DOS date
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

void tooLarge() {
  // Beyond 4 GiB the container would need zip64; no workbook the model can hold in memory
  // comes near that in compressed form, so refusing is safer than a half-supported format.
  throw std::length_error("the workbook is too large for the zip container (over 4 GiB)");
}
}  // namespace

ZipWriter::ZipWriter(int level) : compressor_(libdeflate_alloc_compressor(level)) {
  if (!compressor_) throw std::bad_alloc();
}

ZipWriter::~ZipWriter() {
  if (worker_.joinable()) worker_.join();
  libdeflate_free_compressor(compressor_);
}

ZipWriter::Deflated ZipWriter::deflate(std::string_view data) {
  if (data.size() >= kMax32) tooLarge();
  Deflated d;
  d.crc = libdeflate_crc32(0, data.data(), data.size());
  std::size_t bound = libdeflate_deflate_compress_bound(compressor_, data.size());
  if (bound > scratchSize_) {
    scratch_.reset(new char[bound]);
    scratchSize_ = bound;
  }
  d.size = libdeflate_deflate_compress(compressor_, data.data(), data.size(), scratch_.get(), bound);
  // Incompressible data (n == 0 or no gain) is stored as it is.
  if (d.size >= data.size()) d.size = 0;
  return d;
}

void ZipWriter::append(std::string_view name, std::string_view data, const Deflated& deflated) {
  if (out_.size() >= kMax32) tooLarge();
  Central c;
  c.name.assign(name);
  c.crc = deflated.crc;
  c.uncompressedSize = static_cast<std::uint32_t>(data.size());
  c.offset = static_cast<std::uint32_t>(out_.size());
  c.method = deflated.size ? 8 : 0;
  c.compressedSize = deflated.size ? static_cast<std::uint32_t>(deflated.size) : c.uncompressedSize;

  put32(out_, kLocalHeader);
  put16(out_, kVersion);
  put16(out_, 0);  // flags
  put16(out_, c.method);
  put16(out_, kDosTime);
  put16(out_, kDosDate);
  put32(out_, c.crc);
  put32(out_, c.compressedSize);
  put32(out_, c.uncompressedSize);
  put16(out_, static_cast<std::uint16_t>(name.size()));
  put16(out_, 0);
  out_.append(name);
  if (deflated.size) out_.append(scratch_.get(), deflated.size);
  else out_.append(data);
  if (out_.size() >= kMax32) tooLarge();
  central_.push_back(std::move(c));
}

void ZipWriter::settle() {
  if (!worker_.joinable()) return;
  worker_.join();
  std::string data = std::move(pendingData_);
  if (pendingError_) std::rethrow_exception(std::exchange(pendingError_, nullptr));
  append(pendingName_, data, pendingDeflated_);
}

void ZipWriter::add(std::string_view name, std::string_view data) {
  settle();
  append(name, data, deflate(data));
}

void ZipWriter::addOwned(std::string_view name, std::string data) {
  settle();
  pendingName_.assign(name);
  pendingData_ = std::move(data);
  worker_ = std::thread([this] {
    try {
      pendingDeflated_ = deflate(pendingData_);
    } catch (...) {
      pendingError_ = std::current_exception();
    }
  });
}

std::string ZipWriter::finish() {
  settle();
  if (central_.size() > 0xffff) tooLarge();
  std::size_t dirAt = out_.size();
  for (const Central& c : central_) {
    put32(out_, kCentralHeader);
    put16(out_, kVersion);  // made by: MS-DOS attributes, version 2.0
    put16(out_, kVersion);
    put16(out_, 0);
    put16(out_, c.method);
    put16(out_, kDosTime);
    put16(out_, kDosDate);
    put32(out_, c.crc);
    put32(out_, c.compressedSize);
    put32(out_, c.uncompressedSize);
    put16(out_, static_cast<std::uint16_t>(c.name.size()));
    put16(out_, 0);  // extra
    put16(out_, 0);  // comment
    put16(out_, 0);  // disk
    put16(out_, 0);  // internal attributes
    put32(out_, 0);  // external attributes
    put32(out_, c.offset);
    out_.append(c.name);
  }
  std::size_t dirSize = out_.size() - dirAt;
  if (out_.size() >= kMax32) tooLarge();
  put32(out_, kEndOfCentralDir);
  put16(out_, 0);
  put16(out_, 0);
  put16(out_, static_cast<std::uint16_t>(central_.size()));
  put16(out_, static_cast<std::uint16_t>(central_.size()));
  put32(out_, static_cast<std::uint32_t>(dirSize));
  put32(out_, static_cast<std::uint32_t>(dirAt));
  put16(out_, 0);
  central_.clear();
  return std::move(out_);
}

}  // namespace engine::xlsx

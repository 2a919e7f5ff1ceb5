/*
 * Opens a zip package held in memory. The constructor checks its central directory against count,
 * size and compression-ratio limits and against entries whose bytes overlap, then indexes the
 * entries by a case-insensitive name. compressedData checks an entry's local header and locates
 * its data. read inflates the data whole with libdeflate into a buffer of exactly the declared
 * size, while readInPieces streams it through zlib to a consumer in 1 MiB pieces. Both methods
 * compare the data's CRC-32 with the recorded one, and every failure throws FileError naming the
 * entry.
 */
#include "engine/xlsx/zip_reader.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "engine/xlsx/zip_format.h"

namespace engine::xlsx {

using namespace zipfmt;

namespace {

// The end record sits in the last 22 bytes plus at most a 65535-byte archive comment.
constexpr std::size_t kMaxEndSearch = kEndRecordSize + 0xffff;
// Below this size an entry's compression ratio says nothing: a few kilobytes of repeated
// markup legitimately deflate by more than any sane ratio limit.
constexpr std::uint64_t kRatioCheckFloor = 1 << 20;

// A leading slash is dropped and only ASCII A to Z is lowered, so "/xl/Workbook.xml" and
// "xl/workbook.xml" give the same key.
std::string normalized(std::string_view name) {
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Gives two uppercase hex digits of the low byte: 0xAB gives "AB".
std::string hexByte(unsigned v) {
  const char* digits = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

}  // namespace

// Always throws. The line is 0 because a zip problem has no line within a part.
void ZipReader::fail(const std::string& part, const std::string& what) const {
  throw FileError(file_, part, 0, what);
}

ZipReader::ZipReader(std::string_view bytes, std::string file, const Limits& limits)
    : bytes_(bytes), file_(std::move(file)), limits_(limits) {
  // Checked before the zip signature so that such files get the specific message.
  if (bytes_.size() >= 8 && bytes_.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
    fail("",
         "the file is a password-encrypted workbook or a legacy binary spreadsheet; "
         "only unencrypted OOXML workbooks can be opened");
  if (bytes_.size() < 4 || get32(bytes_, 0) != kLocalHeader) {
    if (bytes_.size() >= 4 && get32(bytes_, 0) == kEndOfCentralDir)
      fail("", "the file is an empty zip archive, not a workbook");
    fail("", "not a workbook: the file is not a zip package");
  }
  // Below 22 bytes not even the end record fits; this also keeps the search below from starting
  // before offset 0.
  if (bytes_.size() < kEndRecordSize) fail("", "truncated zip package: no end of central directory");

  std::size_t searchFrom = bytes_.size() > kMaxEndSearch ? bytes_.size() - kMaxEndSearch : 0;
  std::size_t end = std::string_view::npos;
  // Scans backwards from the last offset where a whole record fits, so the record nearest the end
  // wins. For a 100-byte file the scan runs from offset 78 down to 0.
  for (std::size_t at = bytes_.size() - kEndRecordSize + 1; at-- > searchFrom;) {
    if (get32(bytes_, at) == kEndOfCentralDir) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos)
    fail("", "truncated or damaged zip package: no end of central directory record");
  // The zip64 locator is 20 bytes long and sits immediately before the end record.
  if (end >= 20 && get32(bytes_, end - 20) == kZip64EndLocator)
    fail("", "the zip package uses the zip64 extension, which is not supported");

  std::uint64_t count = get16(bytes_, end + 10);
  std::uint64_t dirSize = get32(bytes_, end + 12);
  std::uint64_t dirOffset = get32(bytes_, end + 16);
  if (count > limits_.maxEntries)
    fail("", "the package has " + std::to_string(count) + " entries, more than the limit of " +
                 std::to_string(limits_.maxEntries));
  // Both values are 32-bit held in 64 bits, so the sum cannot wrap.
  if (dirOffset + dirSize > end)
    fail("", "truncated or damaged zip package: the central directory lies outside the file");

  std::uint64_t total = 0;
  std::size_t at = dirOffset;
  entries_.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (at + kCentralHeaderSize > end || get32(bytes_, at) != kCentralHeader)
      fail("", "damaged zip package: central directory entry " + std::to_string(i + 1) + " is broken");
    ZipEntry e;
    e.flags = get16(bytes_, at + 8);
    e.method = get16(bytes_, at + 10);
    e.crc = get32(bytes_, at + 16);
    e.compressedSize = get32(bytes_, at + 20);
    e.uncompressedSize = get32(bytes_, at + 24);
    std::size_t nameLen = get16(bytes_, at + 28);
    std::size_t extraLen = get16(bytes_, at + 30);
    std::size_t commentLen = get16(bytes_, at + 32);
    e.localHeaderOffset = get32(bytes_, at + 42);
    // Checked before the name is read, so that a name length cannot reach past the directory.
    if (at + kCentralHeaderSize + nameLen + extraLen + commentLen > end)
      fail("", "damaged zip package: central directory entry " + std::to_string(i + 1) + " is cut short");
    e.name.assign(bytes_.substr(at + kCentralHeaderSize, nameLen));
    at += kCentralHeaderSize + nameLen + extraLen + commentLen;

    // An all-ones field means that its real value is in a zip64 extra field.
    if (e.compressedSize == 0xffffffff || e.uncompressedSize == 0xffffffff ||
        e.localHeaderOffset == 0xffffffff)
      fail(e.name, "the entry uses the zip64 extension, which is not supported");
    if (e.uncompressedSize > limits_.maxEntryUncompressed)
      fail(e.name, "the entry unpacks to " + std::to_string(e.uncompressedSize) +
                       " bytes, more than the limit of " + std::to_string(limits_.maxEntryUncompressed));
    // The limits trust the declared sizes; read and readInPieces refuse any entry that inflates to
    // a different size, so these sizes bound the real output.
    total += e.uncompressedSize;
    if (total > limits_.maxTotalUncompressed)
      fail(e.name, "the package unpacks to more than the limit of " +
                       std::to_string(limits_.maxTotalUncompressed) + " bytes");
    // With a ratio limit of 100, a 2 MiB entry stored in 10 KiB (about 205 to 1) is refused. A
    // compressed size of 0 counts as 1.
    if (e.uncompressedSize >= kRatioCheckFloor &&
        static_cast<double>(e.uncompressedSize) >
            limits_.maxCompressionRatio * static_cast<double>(std::max<std::uint64_t>(e.compressedSize, 1)))
      fail(e.name, "the entry's compression ratio exceeds " +
                       std::to_string(static_cast<long long>(limits_.maxCompressionRatio)) +
                       " to 1 (a zip bomb?)");
    byName_.emplace(normalized(e.name), entries_.size());  // a duplicate name keeps the first
    entries_.push_back(std::move(e));
  }
  // Runs only after every entry is known, because overlap is a relation between entries.
  refuseSharedBytes();
}

// Two entries pointing into the same bytes inflate one stream twice while the limits count
// it once each; no producer writes that, a bomb does.
void ZipReader::refuseSharedBytes() const {
  struct Span {
    std::uint64_t from, to;
    const ZipEntry* entry;
  };
  std::vector<Span> spans;
  spans.reserve(entries_.size());
  for (const ZipEntry& e : entries_) {
    std::uint64_t names = 0;
    // Without a valid local header the span covers only the fixed header and the declared data;
    // compressedData refuses such an entry later.
    if (e.localHeaderOffset + kLocalHeaderSize <= bytes_.size() &&
        get32(bytes_, e.localHeaderOffset) == kLocalHeader)
      names = get16(bytes_, e.localHeaderOffset + 26) + get16(bytes_, e.localHeaderOffset + 28);
    spans.push_back(
        {e.localHeaderOffset, e.localHeaderOffset + kLocalHeaderSize + names + e.compressedSize, &e});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  // Spans are sorted by start, so any overlap appears between neighbours: a span that starts
  // between two overlapping spans overlaps the first of them as well.
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].from < spans[i - 1].to)
      fail(spans[i].entry->name,
           "the entry shares its bytes with the entry " + spans[i - 1].entry->name + " (a zip bomb?)");
}

// Returns null when no entry has the normalized name.
const ZipEntry* ZipReader::find(std::string_view name) const {
  auto it = byName_.find(normalized(name));
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::string_view ZipReader::compressedData(const ZipEntry& e) const {
  if (e.flags & (kFlagEncrypted | kFlagStrongEncryption))
    fail(e.name, "the entry is encrypted; encrypted zip entries are not supported");
  if (e.method != 0 && e.method != 8)
    fail(e.name, "the entry uses compression method " + std::to_string(e.method) +
                     "; only stored and deflated entries are supported");
  if (e.method == 0 && e.compressedSize != e.uncompressedSize)
    fail(e.name, "damaged zip package: a stored entry's sizes disagree");
  std::uint64_t at = e.localHeaderOffset;
  if (at + kLocalHeaderSize > bytes_.size() || get32(bytes_, at) != kLocalHeader)
    fail(e.name, "damaged zip package: the entry's local header is missing");
  // The offset uses the local header's own name and extra lengths, which can differ from those in
  // the central directory.
  std::uint64_t dataAt = at + kLocalHeaderSize + get16(bytes_, at + 26) + get16(bytes_, at + 28);
  if (dataAt + e.compressedSize > bytes_.size())
    fail(e.name, "truncated zip package: the entry's data runs past the end of the file");
  return bytes_.substr(dataAt, e.compressedSize);
}

void ZipReader::checkCrc(const ZipEntry& e, std::uint32_t crc) const {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  crc = e.crc;  // lets the fuzzer edit stored XML without recomputing checksums
#endif
  if (crc != e.crc) {
    std::string got, want;
    // Bytes are printed most significant first: 0x1234ABCD appears as "1234ABCD".
    for (int s = 24; s >= 0; s -= 8) got += hexByte(crc >> s), want += hexByte(e.crc >> s);
    fail(e.name, "damaged zip package: CRC " + got + " where " + want + " was recorded");
  }
}

ZipData ZipReader::read(const ZipEntry& e) const {
  std::string_view data = compressedData(e);
  ZipData out(e.uncompressedSize);
  // compressedData has already made a stored entry's two sizes equal, so the copy fits out
  // exactly.
  if (e.method == 0) {
    std::copy(data.begin(), data.end(), out.data());
  } else {
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!d) throw std::bad_alloc();
    // Exactly the declared size: a stream that unpacks to more (or less) than its header
    // says is refused rather than followed.
    libdeflate_result r = libdeflate_deflate_decompress(d.get(), data.data(), data.size(), out.data(),
                                                        e.uncompressedSize, nullptr);
    // With no actual-size pointer, libdeflate must fill exactly the declared size, and it reports
    // any other outcome as one of these results.
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE)
      fail(e.name, "damaged zip package: the entry unpacks to more than its declared size");
    if (r == LIBDEFLATE_SHORT_OUTPUT)
      fail(e.name, "damaged zip package: the entry unpacks to less than its declared size");
    if (r != LIBDEFLATE_SUCCESS) fail(e.name, "damaged zip package: the entry's compressed data is corrupt");
  }
  checkCrc(e, libdeflate_crc32(0, out.data(), e.uncompressedSize));
  return out;
}

// If the consumer returns false, reading stops with no CRC check. A stored entry is handed out
// directly in slices of 1 MiB.
void ZipReader::readInPieces(const ZipEntry& e, const std::function<bool(std::string_view)>& consume) const {
  constexpr std::size_t kPiece = 1 << 20;
  std::string_view data = compressedData(e);
  std::uint32_t crc = 0;
  if (e.method == 0) {
    for (std::size_t at = 0; at < data.size(); at += kPiece) {
      std::string_view piece = data.substr(at, kPiece);
      crc = libdeflate_crc32(crc, piece.data(), piece.size());
      if (!consume(piece)) return;
    }
    checkCrc(e, crc);
    return;
  }
  // libdeflate inflates only whole buffers; zlib streams.
  z_stream z{};
  // A negative window size selects raw deflate, since zip entries carry no zlib header.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  // Calls inflateEnd on every exit, including a throw from fail or from the consumer.
  std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
  std::unique_ptr<char[]> buffer(new char[kPiece]);
  std::uint64_t total = 0;
  int r = Z_OK;
  std::size_t fed = 0;
  while (r != Z_STREAM_END) {
    if (z.avail_in == 0 && fed < data.size()) {
      // Input goes in slices of at most 1 GiB because avail_in is a 32-bit uInt.
      std::size_t n = std::min<std::size_t>(data.size() - fed, 1u << 30);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
      z.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    // The same buffer is reused on every round, so a piece's view is valid only until consume
    // returns.
    z.next_out = reinterpret_cast<Bytef*>(buffer.get());
    z.avail_out = static_cast<uInt>(kPiece);
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) {
      // A buffer error after all input has been given means the stream ended before its end
      // marker.
      if (r == Z_BUF_ERROR && z.avail_in == 0 && fed == data.size())
        fail(e.name, "truncated zip package: the entry's compressed data ends too soon");
      if (r == Z_MEM_ERROR) throw std::bad_alloc();
      fail(e.name, "damaged zip package: the entry's compressed data is corrupt");
    }
    std::size_t produced = kPiece - z.avail_out;
    total += produced;
    // Checked before the piece is handed over, so no byte beyond the declared size reaches the
    // consumer.
    if (total > e.uncompressedSize)
      fail(e.name, "damaged zip package: the entry unpacks to more than its declared size");
    crc = libdeflate_crc32(crc, buffer.get(), produced);
    if (produced > 0 && !consume(std::string_view(buffer.get(), produced))) return;
  }
  // The stream may end properly yet produce fewer bytes than declared, which is refused here.
  if (total < e.uncompressedSize)
    fail(e.name, "damaged zip package: the entry unpacks to less than its declared size");
  checkCrc(e, crc);
}

}  // namespace engine::xlsx

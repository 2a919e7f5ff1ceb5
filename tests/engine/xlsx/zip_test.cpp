// The zip container on its own: what we write reads back, and damaged or hostile archives
// are refused with an error that says what is wrong.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/xlsx/zip_format.h"
#include "engine/xlsx/zip_reader.h"
#include "engine/xlsx/zip_writer.h"

namespace engine::xlsx {
namespace {

// How the sample's large part reaches the writer.
enum class Handed { Copied, Owned, InPieces, InOddPieces };

std::string sampleArchive(Handed how = Handed::Copied, const DeflateOptions& deflate = {}) {
  ZipWriter w(deflate);
  w.add("a.xml", "<a/>");
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "<row r=\"" + std::to_string(i) + "\"/>";
  switch (how) {
    case Handed::Copied:
      w.add("xl/worksheets/sheet1.xml", big);
      break;
    case Handed::Owned:
      w.addOwned("xl/worksheets/sheet1.xml", std::move(big));
      break;
    case Handed::InPieces:
    case Handed::InOddPieces: {
      // More pieces than the writer queues, so the maker waits on the deflating thread.
      const std::size_t step = how == Handed::InPieces ? 4096 : 997;
      w.begin("xl/worksheets/sheet1.xml");
      std::size_t at = 0;
      for (; at + step < big.size(); at += step) {
        std::string piece = big.substr(at, step);
        w.take(piece);
        EXPECT_TRUE(piece.empty());
      }
      w.end(big.substr(at));
      break;
    }
  }
  w.add("empty", "");
  return w.finish();
}

// The first error reading every entry, whole (`inPieces` false) or streamed.
std::string errorOf(std::string_view bytes, const Limits& limits = {}, bool inPieces = false) {
  try {
    ZipReader r(bytes, "book.xlsx", limits);
    for (const ZipEntry& e : r.entries()) {
      if (inPieces) r.readInPieces(e, [](std::string_view) { return true; });
      else r.read(e);
    }
  } catch (const FileError& e) {
    EXPECT_EQ(e.file(), "book.xlsx");
    return e.what();
  }
  return "";
}

TEST(Zip, WrittenArchiveReadsBackAndIsDeterministic) {
  std::string zip = sampleArchive();
  EXPECT_EQ(zip, sampleArchive());
  EXPECT_EQ(zip, sampleArchive(Handed::Owned));
  // Pieces are deflated apart and joined: the same cut gives the same bytes, and every cut
  // the same part.
  for (Handed how : {Handed::InPieces, Handed::InOddPieces}) {
    SCOPED_TRACE(static_cast<int>(how));
    const std::string pieces = sampleArchive(how);
    EXPECT_EQ(pieces, sampleArchive(how));
    ZipReader r(pieces, "book.xlsx", {});
    ZipReader whole(zip, "book.xlsx", {});
    EXPECT_EQ(r.read(*r.find("xl/worksheets/sheet1.xml")).view(),
              whole.read(*whole.find("xl/worksheets/sheet1.xml")).view());
    EXPECT_LT(r.find("xl/worksheets/sheet1.xml")->compressedSize,
              r.find("xl/worksheets/sheet1.xml")->uncompressedSize / 5);
  }
  ZipReader r(zip, "book.xlsx", {});
  ASSERT_EQ(r.entries().size(), 3u);
  EXPECT_EQ(r.read(*r.find("a.xml")).view(), "<a/>");
  EXPECT_EQ(r.read(*r.find("/XL/Worksheets/Sheet1.xml")).view().substr(0, 13), "<row r=\"0\"/><");
  EXPECT_EQ(r.find("xl/worksheets/sheet1.xml")->method, 8);
  EXPECT_LT(r.find("xl/worksheets/sheet1.xml")->compressedSize,
            r.find("xl/worksheets/sheet1.xml")->uncompressedSize / 5);
  EXPECT_EQ(r.read(*r.find("empty")).view(), "");
  EXPECT_EQ(r.find("missing"), nullptr);
}

// Each library the writer can deflate with, at its lowest and highest level, gives the same
// parts, whole and cut into pieces primed with what came before them.
TEST(Zip, EveryDeflateBackendWritesWhatReadsBack) {
  const std::string byDefault = sampleArchive();
  ZipReader first(byDefault, "book.xlsx", {});
  const std::string expected(first.read(*first.find("xl/worksheets/sheet1.xml")).view());
  const struct {
    DeflateBackend backend;
    int level;
  } cases[] = {{DeflateBackend::Isal, 1},
               {DeflateBackend::Isal, 3},
               {DeflateBackend::Zlib, 1},
               {DeflateBackend::Zlib, 9}};
  for (const auto& c : cases) {
    for (Handed how : {Handed::Copied, Handed::InPieces, Handed::InOddPieces}) {
      SCOPED_TRACE(testing::Message() << "backend " << static_cast<int>(c.backend) << " level " << c.level
                                      << " handed " << static_cast<int>(how));
      const std::string zip = sampleArchive(how, {c.backend, c.level});
      EXPECT_EQ(zip, sampleArchive(how, {c.backend, c.level}));
      ZipReader r(zip, "book.xlsx", {});
      ASSERT_EQ(r.entries().size(), 3u);
      EXPECT_EQ(r.read(*r.find("a.xml")).view(), "<a/>");
      const ZipEntry& sheet = *r.find("xl/worksheets/sheet1.xml");
      EXPECT_EQ(r.read(sheet).view(), expected);
      std::string streamed;
      r.readInPieces(sheet, [&](std::string_view p) {
        streamed += p;
        return true;
      });
      EXPECT_EQ(streamed, expected);
      EXPECT_LT(sheet.compressedSize, sheet.uncompressedSize / 5);
    }
  }
  EXPECT_THROW(ZipWriter({DeflateBackend::Isal, 4}), std::invalid_argument);
  EXPECT_THROW(ZipWriter({DeflateBackend::Zlib, 0}), std::invalid_argument);
}

TEST(Zip, DamagedArchivesAreRefusedWithAReason) {
  std::string zip = sampleArchive();
  std::string flipped = zip;
  flipped[zipfmt::kLocalHeaderSize + 5 + 2] ^= 0x55;  // inside the first entry's data ("<a/>" is stored)
  std::size_t dir = zip.size() - zipfmt::kEndRecordSize;
  std::size_t dirOffset = zipfmt::get32(zip, dir + 16);
  std::string badCrc = zip;  // the central directory's CRC is the one checked
  badCrc[dirOffset + 16] ^= 1;
  std::string encrypted = zip;
  encrypted[dirOffset + 8] |= 1;

  struct Case {
    const char* label;
    std::string bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"text file", "hello, this is not a workbook", "not a zip package"},
      {"empty file", "", "not a zip package"},
      {"legacy/encrypted container", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "xxxxxxxx",
       "password-encrypted"},
      {"cut in half", zip.substr(0, zip.size() / 2), "no end of central directory"},
      {"last bytes missing", zip.substr(0, zip.size() - 5), "no end of central directory"},
      {"corrupt data", flipped, "CRC"},
      {"wrong CRC", badCrc, "CRC"},
      {"encrypted entry", encrypted, "encrypted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (bool inPieces : {false, true}) {
      std::string what = errorOf(c.bytes, {}, inPieces);
      EXPECT_NE(what.find(c.expected), std::string::npos) << what << (inPieces ? " (in pieces)" : "");
    }
  }
}

// Two entries pointing into one stream: the limits count each entry, so a stream shared by
// many would inflate many times what the limits allow.
TEST(Zip, EntriesSharingTheirBytesAreRefused) {
  std::string zip = sampleArchive();
  const std::size_t dir = zip.size() - zipfmt::kEndRecordSize;
  const std::size_t dirOffset = zipfmt::get32(zip, dir + 16);
  // The second central entry (after "a.xml"'s) points at the first entry's local header.
  const std::size_t second = dirOffset + zipfmt::kCentralHeaderSize + 5;
  ASSERT_EQ(zipfmt::get32(zip, second), zipfmt::kCentralHeader);
  for (int i = 0; i < 4; ++i) zip[second + 42 + i] = 0;
  const std::string what = errorOf(zip);
  EXPECT_NE(what.find("shares its bytes with the entry a.xml (a zip bomb?)"), std::string::npos) << what;
}

TEST(Zip, LargeEntryReadsTheSameInPieces) {
  std::string big;
  for (int i = 0; big.size() < (5u << 20); ++i)
    big += "<c r=\"A" + std::to_string(i) + "\"><v>" + std::to_string(i * 7) + "</v></c>";
  ZipWriter w;
  w.add("big.xml", big);
  std::string zip = w.finish();
  ZipReader r(zip, "book.xlsx", {});
  std::string joined;
  int pieces = 0;
  r.readInPieces(*r.find("big.xml"), [&](std::string_view p) {
    joined += p;
    ++pieces;
    return true;
  });
  EXPECT_EQ(joined, big);
  EXPECT_GT(pieces, 1);
}

TEST(Zip, BombsAreRefusedBeforeInflating) {
  ZipWriter w;
  w.add("xl/worksheets/sheet1.xml", std::string(50 << 20, ' '));  // deflates ~1000:1
  std::string bomb = w.finish();

  Limits ratio;
  ratio.maxCompressionRatio = 100;
  EXPECT_NE(errorOf(bomb, ratio).find("compression ratio"), std::string::npos);

  Limits entry;
  entry.maxEntryUncompressed = 10 << 20;
  std::string what = errorOf(bomb, entry);
  EXPECT_NE(what.find("xl/worksheets/sheet1.xml"), std::string::npos) << what;
  EXPECT_NE(what.find("limit"), std::string::npos) << what;

  Limits total;
  total.maxTotalUncompressed = 1 << 20;
  EXPECT_NE(errorOf(bomb, total).find("more than the limit"), std::string::npos);

  Limits entries;
  entries.maxEntries = 2;
  EXPECT_NE(errorOf(sampleArchive(), entries).find("3 entries"), std::string::npos);
}

TEST(Zip, SizeThatLiesIsRefused) {
  ZipWriter w;
  w.add("a.xml", std::string(1000, 'a') + std::string(1000, 'b'));
  std::string zip = w.finish();
  std::size_t dir = zipfmt::get32(zip, zip.size() - zipfmt::kEndRecordSize + 16);
  zip[dir + 24] = static_cast<char>(0xE8);  // declared 2000 -> 1000 bytes
  zip[dir + 25] = 0x03;
  EXPECT_NE(errorOf(zip).find("more than its declared size"), std::string::npos);
  EXPECT_NE(errorOf(zip, {}, true).find("more than its declared size"), std::string::npos);
  zip[dir + 24] = static_cast<char>(0xE9);  // 2000 -> 3049: the stream ends before that
  zip[dir + 25] = 0x0B;
  EXPECT_NE(errorOf(zip).find("less than its declared size"), std::string::npos);
  EXPECT_NE(errorOf(zip, {}, true).find("less than its declared size"), std::string::npos);
}

}  // namespace
}  // namespace engine::xlsx

// Input token streams of SAT (text) and SAB (binary) model data. Records ask for a pointer, a
// logical of a given kind and so on; the stream picks the encoding from its form and from the
// model's version. Every malformed token throws ABException 2; reading past the end of the data
// raises the kernel's end-of-data error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "modeler/model/stream/AcisByteSource.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

namespace ACIS {

class AUXPointer;

// SAB tags of the token kinds.
enum TokenTag : std::uint8_t {
  kTagInteger = 4,
  kTagReal = 6,
  kTagString8 = 7,
  kTagString16 = 8,
  kTagString32 = 9,
  kTagTrue = 10,
  kTagFalse = 11,
  kTagPointer = 12,
  kTagIdentifier = 13,
  kTagIdentifierPiece = 14,
  kTagSubtypeOpen = 15,
  kTagSubtypeClose = 16,
  kTagRecordEnd = 17,
  kTagLiteral = 18,
  kTagPosition = 19,
  kTagVector = 20,
  kTagEnum = 21,
  kTagLong = 23,
};

// One token of a record whose type the model does not know: its text as SAT shows it and the
// SAB tag of its kind.
struct KeptToken {
  std::string text;
  std::uint8_t tag = kTagLiteral;
  bool operator==(const KeptToken&) const = default;
};
using KeptTokens = std::vector<KeptToken>;

// The three strings of a header, which name the writer, its version and the time of writing.
struct AcisHeaderTexts {
  std::string product;
  std::string acisVersion;
  std::string date;
  bool operator==(const AcisHeaderTexts&) const = default;
};

// The header values of a model.
struct AcisHeader {
  std::int32_t version = 400;
  std::int32_t recordCount = 0;
  std::int32_t bodyCount = 1;
  std::int32_t fourth = 0;
  // Null for none (every string empty). Never changed once made, so that the models of a
  // drawing, whose headers nearly all repeat one writer's strings, hold one copy between them.
  std::shared_ptr<const AcisHeaderTexts> texts;
  // Significant digits of the reals in SAT text: 17 ours, 19 of some other writers.
  int realDigits = 17;
  // True when the header came from the data read (not from a template): a model written again
  // at its own version keeps its three strings and the layout of its lines below.
  bool stringsRead = false;
  // How SAT text laid the header out: which of its three lines end in a blank (bits 0 to 2), and
  // whether its strings carry the '@' mark (from version 700 on). Our own writer's by default.
  std::uint8_t lineBlanks = 7;
  bool stringsMarked = true;
  // False when SAT text ended after its counted records without an end marker.
  bool endMarker = true;
  double units = 1.0;
  double absoluteResolution = 1e-7;
  double normalResolution = 1e-10;
};

// Subtypes nested deeper than this fail the model (ABException 2).
constexpr int kMaxSubtypeDepth = 64;

class AUXStreamIn {
 public:
  explicit AUXStreamIn(AUXStreamBufODInImpl& source) : m_source(source) {}
  virtual ~AUXStreamIn() = default;
  AUXStreamIn(const AUXStreamIn&) = delete;
  AUXStreamIn& operator=(const AUXStreamIn&) = delete;

  int version() const { return m_version; }
  void setVersion(int version) { m_version = version; }
  virtual bool binary() const = 0;
  // False when curve, surface, pcurve and point records carry one more integer.
  bool standardForm() const { return m_standardForm; }
  void setStandardForm(bool value) { m_standardForm = value; }
  AUXStreamBufODInImpl& source() { return m_source; }

  virtual AUXStreamIn& readLong(std::int64_t& value) = 0;
  virtual AUXStreamIn& readInt64(std::int64_t& value) = 0;
  AUXStreamIn& readInterval(OdGeInterval& interval);
  AUXStreamIn& readHeaderStrings(AcisHeader& header);
  // SAT text only: whether the line just read ends in a blank, whether the next string carries
  // its '@' mark. The binary form lays out no lines: it answers as our own writer lays them.
  virtual bool blankFollows() { return true; }
  virtual bool markFollows() { return true; }
  // The most significant digits a real on the rest of the line shows (17 when none shows more).
  virtual int realDigitsAhead() { return 17; }
  // SAT text only: whether nothing but blanks is left (the data ends without an end marker).
  virtual bool nothingFollows() { return false; }
  // SAT text only: where a record's text starts (blanks skipped), and its text from there on
  // (a view of the source's bytes).
  virtual std::uint64_t recordTextStart() { return 0; }
  virtual std::string_view recordTextSince(std::uint64_t /*start*/) { return {}; }
  virtual AUXStreamIn& readHeaderCounts(AcisHeader& header) = 0;
  [[noreturn]] virtual void abandonSubtype() = 0;
  // Matrix, scale, then the rotate, reflect and shear logicals.
  AUXStreamIn& readTransform(OdGeMatrix3d& matrix, double& scale, AUXLogicalRotate& rotate,
                             AUXLogicalReflect& reflect, AUXLogicalShear& shear);
  // Four vectors: the x, y and z axes and the translation.
  AUXStreamIn& readMatrix(OdGeMatrix3d& matrix);
  AUXStreamIn& closeSubtype();
  AUXStreamIn& openSubtype();
  int subtypeDepth() const { return m_subtypeDepth; }
  // Appends the rest of the record (up to, not including, its end) as kept tokens.
  virtual AUXStreamIn& readRestAsTokens(KeptTokens& tokens) = 0;
  // Appends the rest of the current subtype block (up to, not including, its close) as kept
  // tokens, nested blocks included.
  AUXStreamIn& readSubtypeRestAsTokens(KeptTokens& tokens);
  virtual AUXStreamIn& readLiteral(std::string& value) = 0;
  virtual AUXStreamIn& readCountedString(std::string& value) = 0;
  virtual AUXStreamIn& readVector(OdGeVector3d& value) = 0;
  virtual AUXStreamIn& readPosition(OdGePoint3d& value) = 0;
  virtual AUXStreamIn& readPointer(AUXPointer& pointer) = 0;
  // The SAT record number before a record; -1 when there is none (always in SAB).
  virtual AUXStreamIn& readRecordNumber(int& number) = 0;
  virtual AUXStreamIn& readIdentifier(std::string& name) = 0;
  // The same identifier as a view: of the source's bytes in SAT text (valid while the source
  // lives), else of `held`, which the binary form reads it into.
  virtual std::string_view readIdentifierInPlace(std::string& held) {
    readIdentifier(held);
    return held;
  }
  virtual AUXStreamIn& readEnum(Enum::Base& value) = 0;
  virtual AUXStreamIn& readLogical(AUXLogical& value) = 0;
  virtual AUXStreamIn& skipToRecordEnd() = 0;
  virtual AUXStreamIn& readDouble(double& value) = 0;
  virtual AUXStreamIn& readInteger(std::int32_t& value) = 0;
  AUXStreamIn& readInt32(std::int32_t& value) { return readInteger(value); }
  std::uint64_t tell() const { return m_source.position(); }
  void seek(std::int64_t position, int origin) { m_source.moveTo(position, origin); }

 protected:
  virtual void openSubtypeToken() = 0;
  virtual void closeSubtypeToken() = 0;

  AUXStreamBufODInImpl& m_source;
  int m_version = 400;
  bool m_standardForm = true;
  int m_subtypeDepth = 0;
  // Set while readSubtypeRestAsTokens runs: the token reader stops at the close of the block.
  bool m_stopAtSubtypeClose = false;
};

class AUXStreamInTextOD : public AUXStreamIn {
 public:
  explicit AUXStreamInTextOD(AUXStreamBufODInImpl& source) : AUXStreamIn(source) {
    m_version = 400;
  }
  bool binary() const override { return false; }

  AUXStreamIn& readLong(std::int64_t& value) override;
  AUXStreamIn& readInt64(std::int64_t& value) override;
  AUXStreamIn& readHeaderCounts(AcisHeader& header) override;
  bool blankFollows() override;
  bool markFollows() override;
  int realDigitsAhead() override;
  bool nothingFollows() override;
  std::uint64_t recordTextStart() override;
  std::string_view recordTextSince(std::uint64_t start) override {
    return m_source.bytesSince(start);
  }
  [[noreturn]] void abandonSubtype() override;
  AUXStreamIn& readRestAsTokens(KeptTokens& tokens) override;
  AUXStreamIn& readLiteral(std::string& value) override;
  AUXStreamIn& readCountedString(std::string& value) override;
  AUXStreamIn& readVector(OdGeVector3d& value) override;
  AUXStreamIn& readPosition(OdGePoint3d& value) override;
  AUXStreamIn& readPointer(AUXPointer& pointer) override;
  AUXStreamIn& readRecordNumber(int& number) override;
  AUXStreamIn& readIdentifier(std::string& name) override;
  std::string_view readIdentifierInPlace(std::string& /*held*/) override {
    return textWord(m_source);
  }
  AUXStreamIn& readEnum(Enum::Base& value) override;
  AUXStreamIn& readLogical(AUXLogical& value) override;
  AUXStreamIn& skipToRecordEnd() override;
  AUXStreamIn& readDouble(double& value) override;
  AUXStreamIn& readInteger(std::int32_t& value) override;

  // SAT lexing, shared with the literal sections of SAB.
  static void skipBlanks(AUXStreamBufODInImpl& source);
  // The tokens are views of the source's bytes, valid while it lives and is not moved back.
  static std::string_view readNumberToken(AUXStreamBufODInImpl& source, std::size_t limit);
  static std::int32_t textInt32(AUXStreamBufODInImpl& source);
  static std::int64_t textInt64(AUXStreamBufODInImpl& source);
  static double textReal(AUXStreamBufODInImpl& source);
  static std::string_view textWord(AUXStreamBufODInImpl& source);
  static void textCountedString(AUXStreamBufODInImpl& source, int version, std::string& value);

 protected:
  void openSubtypeToken() override;
  void closeSubtypeToken() override;
};

class AUXStreamInBinaryOD : public AUXStreamIn {
 public:
  explicit AUXStreamInBinaryOD(AUXStreamBufODInImpl& source) : AUXStreamIn(source) {
    m_version = 0;
  }
  bool binary() const override { return true; }

  AUXStreamIn& readLong(std::int64_t& value) override;
  AUXStreamIn& readInt64(std::int64_t& value) override;
  AUXStreamIn& readHeaderCounts(AcisHeader& header) override;
  [[noreturn]] void abandonSubtype() override;
  AUXStreamIn& readRestAsTokens(KeptTokens& tokens) override;
  AUXStreamIn& readLiteral(std::string& value) override;
  AUXStreamIn& readCountedString(std::string& value) override;
  AUXStreamIn& readVector(OdGeVector3d& value) override;
  AUXStreamIn& readPosition(OdGePoint3d& value) override;
  AUXStreamIn& readPointer(AUXPointer& pointer) override;
  AUXStreamIn& readRecordNumber(int& number) override;
  AUXStreamIn& readIdentifier(std::string& name) override;
  AUXStreamIn& readEnum(Enum::Base& value) override;
  AUXStreamIn& readLogical(AUXLogical& value) override;
  AUXStreamIn& skipToRecordEnd() override;
  AUXStreamIn& readDouble(double& value) override;
  AUXStreamIn& readInteger(std::int32_t& value) override;

 protected:
  void openSubtypeToken() override;
  void closeSubtypeToken() override;

 private:
  // In a literal section (a tag 18 block of SAT text inside SAB): the bytes it has left.
  bool inText() const { return m_source.mode() == 0; }
  void enterLiteral();
  void consumedText(std::uint64_t start);
  // A token given as SAT text in the literal section the stream is in: `readText` reads it and
  // its bytes count against the section.
  template <typename ReadText>
  AUXStreamIn& readTextToken(ReadText&& readText) {
    const std::uint64_t start = m_source.position();
    readText();
    consumedText(start);
    return *this;
  }
  // The same for a token whose binary tag, `tag`, is none of the binary forms it may take: only
  // a literal section may follow; any other tag fails the model.
  template <typename ReadText>
  AUXStreamIn& readLiteralToken(std::uint8_t tag, ReadText&& readText) {
    if (tag != kTagLiteral) throw ABException(2);
    enterLiteral();
    return readTextToken(readText);
  }
  std::int64_t m_literalLeft = 0;
};

}  // namespace ACIS

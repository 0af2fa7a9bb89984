// Output token streams of SAT (text) and SAB (binary) model data. The stream chooses every
// token's form from its encoding and from the version it writes; the bytes collect in a
// string that the model file hands to the kernel stream at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/stream/AcisStreamIn.h"

namespace ACIS {

class AUXPointer;
class File;

class AUXStreamOut {
 public:
  // number factor: the model's absolute resolution; it decides which reals SAT writes as
  // integers.
  AUXStreamOut(int version, double numberFactor)
      : m_version(version), m_numberFactor(numberFactor) {}
  virtual ~AUXStreamOut() = default;
  AUXStreamOut(const AUXStreamOut&) = delete;
  AUXStreamOut& operator=(const AUXStreamOut&) = delete;

  int version() const { return m_version; }
  double numberFactor() const { return m_numberFactor; }
  virtual bool binary() const = 0;
  bool standardForm() const { return m_standardForm; }
  void setStandardForm(bool value) { m_standardForm = value; }
  // Whether the model is written as it was read (File::writesAsRead at the stream's version):
  // its records and definitions then keep the values they were read with.
  bool writesAsRead() const { return m_writesAsRead; }
  void setWritesAsRead(bool value) { m_writesAsRead = value; }
  // The bytes written so far.
  virtual const std::string& bytes() = 0;

  virtual bool writesText() const = 0;
  virtual AUXStreamOut& beginLiteral() = 0;
  virtual AUXStreamOut& endLiteral() = 0;
  virtual AUXStreamOut& writeInt64(std::int64_t value) = 0;
  AUXStreamOut& writeInterval(const OdGeInterval& interval);
  AUXStreamOut& writeKeptTokens(const KeptTokens& tokens);
  AUXStreamOut& writeAsmEnd() { return writeIdentifier("End-of-ASM-data").newLine(); }
  AUXStreamOut& writeAcisEnd() { return writeIdentifier("End-of-ACIS-data").newLine(); }
  // "End-of-ASM-data" from version 21800, "End-of-ACIS-data" below.
  AUXStreamOut& writeEndMarker() { return m_version >= 21800 ? writeAsmEnd() : writeAcisEnd(); }
  AUXStreamOut& writeHeaderStrings(const AcisHeader& header);
  // Version, record and body counts as given; the fourth integer from the version.
  virtual AUXStreamOut& writeHeaderCounts(const AcisHeader& header) = 0;
  // SAT text only: drops the blanks the last items left at the end of the line, and writes
  // counted strings with or without their '@' mark (from version 700 on).
  virtual AUXStreamOut& dropTrailingBlank() { return *this; }
  virtual void setStringMarks(bool /*marked*/) {}
  // SAT text only: the significant digits of the reals that follow.
  virtual void setRealDigits(int /*digits*/) {}
  // SAT text only: reals whose value was read are spelt as read (null: as this writer does).
  virtual void setRealSpellings(const AcisRealSpellings* /*spellings*/) {}
  // SAT text only: the size of the text written so far, and after a record written from `mark`
  // on, its text replaced by `read` when the two hold the same tokens.
  virtual std::size_t textMark() const { return 0; }
  virtual void keepReadText(std::size_t /*mark*/, const std::string& /*read*/) {}
  AUXStreamOut& writeTransform(const OdGeMatrix3d& matrix, double scale,
                               const AUXLogicalRotate& rotate, const AUXLogicalReflect& reflect,
                               const AUXLogicalShear& shear);
  AUXStreamOut& writeMatrix(const OdGeMatrix3d& matrix);
  virtual AUXStreamOut& closeSubtype() = 0;
  virtual AUXStreamOut& openSubtype() = 0;
  virtual AUXStreamOut& writeLiteral(const std::string& value) = 0;
  AUXStreamOut& writeCountedString(const std::string& value) { return writeCountedChars(value); }
  virtual AUXStreamOut& writeRecordNumber(int number) = 0;
  virtual AUXStreamOut& endRecord() = 0;
  virtual AUXStreamOut& writeVector(const OdGeVector3d& value) = 0;
  virtual AUXStreamOut& writePosition(const OdGePoint3d& value) = 0;
  virtual AUXStreamOut& writeEnum(const Enum::Base& value) = 0;
  virtual AUXStreamOut& writeLogical(const AUXLogical& value) = 0;
  // The link of a record of the file: its target's number.
  AUXStreamOut& writePointer(const AUXPointer& pointer, const File* file);
  virtual AUXStreamOut& writePointerIndex(std::int32_t index) = 0;
  virtual AUXStreamOut& writeIdentifier(const std::string& name) = 0;
  virtual AUXStreamOut& newLine() = 0;
  virtual AUXStreamOut& writeDouble(double value) = 0;
  virtual AUXStreamOut& writeInteger(std::int32_t value) = 0;
  AUXStreamOut& writeInt32(std::int32_t value) { return writeInteger(value); }
  virtual AUXStreamOut& writeCountedChars(const std::string& value) = 0;

  // The fourth header integer for a version.
  static std::int32_t fourthHeaderInteger(int version);

 protected:
  int m_version;
  double m_numberFactor;
  bool m_standardForm = true;
  bool m_writesAsRead = false;
};

class AUXStreamOutTextOD : public AUXStreamOut {
 public:
  // Writes into `sink` (the stream's own buffer when none is given).
  AUXStreamOutTextOD(int version, double numberFactor, std::string* sink = nullptr)
      : AUXStreamOut(version, numberFactor), m_out(sink ? *sink : m_own) {}
  bool binary() const override { return false; }
  const std::string& bytes() override { return m_out; }

  bool writesText() const override { return true; }
  AUXStreamOut& beginLiteral() override { return *this; }
  AUXStreamOut& endLiteral() override { return *this; }
  AUXStreamOut& writeInt64(std::int64_t value) override;
  AUXStreamOut& writeHeaderCounts(const AcisHeader& header) override;
  AUXStreamOut& closeSubtype() override;
  AUXStreamOut& openSubtype() override;
  AUXStreamOut& writeLiteral(const std::string& value) override;
  AUXStreamOut& writeRecordNumber(int number) override;
  AUXStreamOut& endRecord() override;
  AUXStreamOut& writeVector(const OdGeVector3d& value) override;
  AUXStreamOut& writePosition(const OdGePoint3d& value) override;
  AUXStreamOut& writeEnum(const Enum::Base& value) override;
  AUXStreamOut& writeLogical(const AUXLogical& value) override;
  AUXStreamOut& writePointerIndex(std::int32_t index) override;
  AUXStreamOut& writeIdentifier(const std::string& name) override;
  AUXStreamOut& newLine() override;
  AUXStreamOut& writeDouble(double value) override;
  AUXStreamOut& writeInteger(std::int32_t value) override;
  AUXStreamOut& writeCountedChars(const std::string& value) override;
  AUXStreamOut& dropTrailingBlank() override;
  void setStringMarks(bool marked) override { m_stringMarks = marked; }
  void setRealDigits(int digits) override { m_realDigits = digits; }
  void setRealSpellings(const AcisRealSpellings* spellings) override { m_spellings = spellings; }
  std::size_t textMark() const override { return m_out.size(); }
  void keepReadText(std::size_t mark, const std::string& read) override;

 private:
  void putNumber(long long value);
  std::string m_own;
  std::string& m_out;
  int m_depth = 0;
  bool m_stringMarks = true;
  int m_realDigits = 17;
  const AcisRealSpellings* m_spellings = nullptr;
};

class AUXStreamOutBinaryOD : public AUXStreamOut {
 public:
  AUXStreamOutBinaryOD(int version, double numberFactor) : AUXStreamOut(version, numberFactor) {}
  bool binary() const override { return true; }
  const std::string& bytes() override { return m_out; }

  bool writesText() const override { return m_text != nullptr; }
  AUXStreamOut& beginLiteral() override;
  AUXStreamOut& endLiteral() override;
  AUXStreamOut& writeInt64(std::int64_t value) override;
  AUXStreamOut& writeHeaderCounts(const AcisHeader& header) override;
  AUXStreamOut& closeSubtype() override;
  AUXStreamOut& openSubtype() override;
  AUXStreamOut& writeLiteral(const std::string& value) override;
  AUXStreamOut& writeRecordNumber(int) override { return *this; }
  AUXStreamOut& endRecord() override;
  AUXStreamOut& writeVector(const OdGeVector3d& value) override;
  AUXStreamOut& writePosition(const OdGePoint3d& value) override;
  AUXStreamOut& writeEnum(const Enum::Base& value) override;
  AUXStreamOut& writeLogical(const AUXLogical& value) override;
  AUXStreamOut& writePointerIndex(std::int32_t index) override;
  AUXStreamOut& writeIdentifier(const std::string& name) override;
  AUXStreamOut& newLine() override;
  AUXStreamOut& writeDouble(double value) override;
  AUXStreamOut& writeInteger(std::int32_t value) override;
  AUXStreamOut& writeCountedChars(const std::string& value) override;

  // The 15-byte magic that opens SAB data of a version.
  static const char* magic(int version) {
    return version >= 22300 ? "ASM BinaryFile4" : "ACIS BinaryFile";
  }
  void writeRaw(const void* data, std::size_t count) {
    m_out.append(static_cast<const char*>(data), count);
  }

 private:
  void putByte(std::uint8_t value) { m_out.push_back(char(value)); }
  void putInt32(std::int32_t value);
  void putReal(double value);
  std::string m_out;
  std::string m_literal;
  std::unique_ptr<AUXStreamOutTextOD> m_text;
};

}  // namespace ACIS

/*
 * Checks the kernel's errors from the message table up: a code gives a text or a template,
 * formatting fills the template, and an OdError carries code and text in a context that its copies
 * share and that may lead on to the error that caused it. Typed errors add names, handles or file
 * names, and the tests also catch or store them as a base type, where code and text must hold. The
 * last test turns to console printing, whose output function is replaced for the test and then put
 * back.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

// A code inside the table without wording of its own still gives a numbered text, such as "Error
// 6" or "Message 460"; outside it, as with 856 or -1, the text is "Unknown message". Placeholders
// come back unfilled: 459 gives "Layout%d".
TEST(OdMessageTable, TextsOfTheTable) {
  const std::pair<int, const char*> texts[] = {
      {0, "No error"},
      {3, "Not implemented yet"},
      {5, "Invalid input"},
      {6, "Error 6"},
      {12, "Invalid open state"},
      {20, "Null object pointer"},
      {21, "Null object Id"},
      {28, "Invalid index"},
      {39, "Wrong object type"},
      {46, "Unexpected end of file"},
      {48, "Can't open file"},
      {63, "Not that kind of class"},
      {88, "Object was erased"},
      {104, "Duplicate Record name"},
      {137, "Cannot transform by non-uniform scaling matrix"},
      {147, "Degenerate geometry"},
      {235, "Model Space Layout can't be renamed"},
      {255, "Not initialized yet"},
      {313, "Extended error"},
      {417, "Null Ptr"},
      {448, "Hidden Layer not allowed"},
      {459, "Layout%d"},
      {460, "Message 460"},
      {487, "System Variable \"%ls\""},
      {655, "Unknown System Variable %ls"},
      {743, "Audit recovered Database."},
      {840, "Duplicate ownership of reference %ls"},
      {848, "Modeling operation error:\n%ls"},  // the last text of the table
      {855, "Message 855"},
      {856, "Unknown message (code: 856)"},
      {-1, "Unknown message (code: -1)"},
  };
  for (const auto& [code, text] : texts) EXPECT_EQ(odResultText(code).toUtf8(), text) << code;
  // Every code of the table has a text.
  for (int code = 0; code < kOdMessageCount; ++code) EXPECT_FALSE(odResultText(code).isEmpty()) << code;
  EXPECT_EQ(odMessageTemplate(kOdMessageCount), nullptr);
}

TEST(OdMessageTable, FormattedMessages) {
  EXPECT_EQ(odFormatMessage(459, 3).toUtf8(), "Layout3");
  EXPECT_EQ(odFormatMessage(716, 0.0, 0.5, 1.0).toUtf8(), "Normal direction (0 0.5 1)");
  EXPECT_EQ(odFormatMessage(844, u"romans", u"simplex").toUtf8(), "Substituting font \"romans\" by font \"simplex\"");
  // Arguments for a code without a template are left aside rather than printed.
  EXPECT_EQ(odFormatMessage(900, 1, 2).toUtf8(), "Unknown message (code: 900)");
}

TEST(OdError, CodeTextAndStdException) {
  try {
    throw OdError(eNotOpenForWrite);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Not opened for write");
    const auto* od = dynamic_cast<const OdError*>(&e);
    ASSERT_NE(od, nullptr);
    EXPECT_EQ(od->code(), eNotOpenForWrite);
  }
  EXPECT_EQ(OdError(OdString(u"custom \u00E9")).code(), eExtendedError);
  // The text of what() is UTF-8: U+00E9 becomes the two bytes C3 A9.
  EXPECT_STREQ(OdError(OdString(u"custom \u00E9")).what(), "custom \xC3\xA9");
  EXPECT_EQ(OdError(eInvalidInput, OdString(u"why")).description(), u"why");
  // Without a context there is no code to read, so a null one gives eNullPtr.
  EXPECT_EQ(OdError(std::shared_ptr<const OdErrorContext>()).code(), eNullPtr);
}

TEST(OdError, WhatIsMadeOnceForAnErrorAndItsCopies) {
  // The text is made on the first call, from whichever thread asks first.
  const OdError error(eInvalidInput, OdError(eFileNotFound));
  const OdError copy = error;
  std::vector<const char*> texts(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < texts.size(); ++i)
    threads.emplace_back([&, i] { texts[i] = (i % 2 ? copy : error).what(); });
  for (std::thread& thread : threads) thread.join();
  // Compares the pointers, not the characters: all eight threads, half of them asking the copy,
  // must get the one buffer.
  for (const char* text : texts) EXPECT_EQ(text, texts[0]);
  EXPECT_EQ(std::string(texts[0]), error.describe().toUtf8());
}

TEST(OdError, ContextChainIsDescribedInOrder) {
  const OdError cause(eFileNotFound);
  const OdError error(eCantOpenFile, cause);
  EXPECT_EQ(error.code(), eCantOpenFile);
  // The description is the error's own text alone, while describe adds that of the cause on a line
  // after it.
  EXPECT_EQ(error.description(), u"Can't open file");
  EXPECT_EQ(error.describe(), u"Can't open file\nFile not found");
  ASSERT_TRUE(error.context()->previous());
  EXPECT_EQ(error.context()->previous()->code(), eFileNotFound);
  const OdError copy = error;  // copies share the context
  EXPECT_EQ(copy.context(), error.context());
}

TEST(OdError, ErrorsNamingAnObject) {
  const OdError_WithId named(eNotOpenForWrite, 0x2A1F, OdString(u"AcDbLine"));
  // The handle is written in capital hex without leading zeros; where no class name is given, the
  // word "object" takes its place.
  EXPECT_EQ(named.description(), u"Not opened for write: <AcDbLine> (2A1F)");
  EXPECT_EQ(named.handle(), 0x2A1Fu);
  EXPECT_EQ(OdError_WithId(eNullObjectId, 0).description(), u"Null object Id: <object> (0)");
  EXPECT_EQ(OdError_WithId(eWasOpenForWrite, 0xFFFFFFFFFFFFFFFFull).description(),
            u"Was open for write: <object> (FFFFFFFFFFFFFFFF)");
  try {
    throw OdError_DuplicateRecordName(0x10);
  } catch (const OdError_WithId& e) {
    EXPECT_EQ(e.code(), eDuplicateRecordName);
    EXPECT_EQ(e.handle(), 0x10u);
  }
}

TEST(OdError, TypedErrors) {
  const OdError_NotThatKindOfClass cast(OdString(u"AcDbCircle"), OdString(u"AcDbLine"));
  EXPECT_EQ(cast.code(), eNotThatKindOfClass);
  // With both class names the error builds a sentence; without them it falls back on the table's
  // text.
  EXPECT_EQ(cast.description(), u"Object of class AcDbCircle can't be cast to AcDbLine.");
  EXPECT_EQ(OdError_NotThatKindOfClass().description(), u"Not that kind of class");
  EXPECT_EQ(OdError_InvalidIndex().code(), eInvalidIndex);
  EXPECT_EQ(OdError_InvalidResBuf().description(), u"Invalid ResBuf");

  const OdError_FileException file(eFileWriteError, OdString(u"/tmp/out.dwg"));
  EXPECT_EQ(file.fileName(), u"/tmp/out.dwg");
  EXPECT_EQ(file.description(), u"File write error: /tmp/out.dwg");
  EXPECT_EQ(OdError_EndOfFile().description(), u"Unexpected end of file");
  EXPECT_EQ(OdError_CantOpenFile(OdString(u"a.dxf")).code(), eCantOpenFile);
}

TEST(OdError, SystemVariableErrors) {
  // Holds a plain OdError, so code and text have to survive the copy from the typed error; the
  // variable's name is asked of the typed error itself further down.
  struct Case {
    OdError error;
    const char* text;
  };
  const Case cases[] = {
      {makeInvalidSysvarIntRangeError(u"LUNITS", 1, 5), "Requires an integer between 1 and 5."},
      {makeInvalidSysvarIntRangeError(u"MIRRTEXT", 0, 1), "Requires 0 or 1 only."},
      {makeInvalidSysvarRealRangeError(u"DIMJOGANG", 0.0872664626, 1.5707963268),
       "Requires a real between 0.0872665 and 1.5708."},
      {makeInvalidSysvarValueError(u"CANNOSCALE"), "Cannot set CANNOSCALE to that value."},
      {makeUnknownSysvarError(u"FOO"), "Unknown System Variable FOO"},
  };
  for (const Case& c : cases) {
    // The code is eInvalidInput whichever text is used, even for an unknown variable, whose
    // wording is that of message 655.
    EXPECT_EQ(c.error.code(), eInvalidInput);
    EXPECT_STREQ(c.error.what(), c.text);
  }
  EXPECT_EQ(makeInvalidSysvarValueError(u"LTSCALE").name(), u"LTSCALE");
  // Limits at the ends of the 32-bit range do not overflow the "or" test.
  EXPECT_STREQ(makeInvalidSysvarIntRangeError(u"X", INT32_MAX, INT32_MIN).what(),
               "Requires an integer between 2147483647 and -2147483648.");
}

TEST(OdConsole, PrintGoesToTheSetFunction) {
  std::vector<std::string> lines;
  // The function captures a local vector by reference, so the previous one must be put back before
  // the test returns.
  const OdPrintConsoleFunc previous = odSetPrintConsoleFunc([&lines](const OdString& s) { lines.push_back(s.toUtf8()); });
  odPrintConsoleString(u"%ls: %d%%\n", u"done", 100);
  // Text goes out as it stands: a %d in it is no placeholder, unlike in odPrintConsoleString.
  odPrintConsoleText(OdString(u"%d as text"));
  odSetPrintConsoleFunc(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{"done: 100%\n", "%d as text"}));
}

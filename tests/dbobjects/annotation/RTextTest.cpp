// Reactive text: the macro language it evaluates (bounded on hostile expressions), what it
// draws from an expression or a file, its fields and its transform.
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbRText.h"
#include "db/annotation/fields/OdDieselEvaluator.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Variables and clock are fixed, so the expected strings depend neither on a drawing nor on the
// day of the run. LTSCALE is the one name it knows; for another name value() returns false, which
// $(getvar,...) shows as nothing.
class FixedVariables : public OdDieselVariables {
 public:
  bool value(const OdString& name, OdString& text) const override {
    // The comparison works on an upper-case copy, since the name comes in const, so an expression
    // may write ltscale.
    if (OdString(name).makeUpper() != u"LTSCALE") return false;
    text = u"2.5";
    return true;
  }
  // Tuesday, 15 December 2026, 14:05:09.250.
  double julianNow() const override { return 2461390.0 + 50709250.0 / 86400000.0; }
};

std::string eval(const std::u16string& expression) {
  FixedVariables variables;
  return odEvaluateDiesel(OdString(expression.c_str(), int(expression.size())), &variables)
      .toUtf8()
      .c_str();
}

// Several rows chain calls so that their results run together: $(and,7,2)$(or,1,4)$(xor,3,1) gives
// 2, 5 and 2, read as "252". Positions differ by function: substr counts from 1, so 2,3 of
// "drawing" is "raw", while index and nth count from 0. Quotes group an argument inside a call but
// are plain characters outside one.
TEST(Diesel, EvaluatesCallsInsideLiteralText) {
  struct Case {
    const char16_t* expression;
    const char* result;
  } cases[] = {
      {u"plain text", "plain text"},
      {u"a $(+,1,2) b", "a 3 b"},
      {u"$(-,10,2,3)", "5"},
      {u"$(/,1,4)", "0.25"},
      {u"$(*,$(+,1,1),$(+,2,1))", "6"},
      {u"$(=,2,2.0)$(<,1,2)$(>=,1,2)", "110"},
      {u"$(and,7,2)$(or,1,4)$(xor,3,1)", "252"},
      {u"$(eq,abc,abc)$(eq,abc,ABC)", "10"},
      {u"$(if,1,yes,no)$(if,0,yes,no)$(if,0,yes)", "yesno"},
      {u"$(strlen,hello)$(upper,hello)", "5HELLO"},
      {u"$(substr,drawing,2,3)$(substr,drawing,99)", "raw"},
      {u"$(index,1,\"a,b,c\")$(nth,2,x,y,z)", "bz"},
      {u"$(fix,3.9)$(rtos,2.5,2,2)", "32.50"},
      {u"$(angtos,3.141592653589793,0,0)", "180"},
      {u"$(getvar,ltscale)$(getvar,nosuch)", "2.5"},
      {u"$(eval,\"$(+,2,2)\")", "4"},
      {u"\"quoted \"\"text\"\"\"", "\"quoted \"\"text\"\"\""},
      {u"$(upper,\"a,\"\"b\")", "A,\"B"},
      {u"$(getenv,HOME)", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eval(c.expression), c.result) << OdString(c.expression).toUtf8().c_str();
}

// Date 0 stands for julianNow(). The fraction of a day counts from midnight, not noon: 0.25 in
// 2451034.25 is 6 o'clock, and 0.58691262 is 14:05:09.250. A date that is no number, negative or
// out of range marks the call as an error instead of printing a wrong day.
TEST(Diesel, DatesShowThroughPicturesAndTheMachineStaysPrivate) {
  struct Case {
    // The error marks are written as two adjacent literals, which the compiler joins: "$(edtime,?"
    // and "?)". In one piece, the two question marks and the parenthesis would form a trigraph
    // wherever those are still replaced.
    std::u16string expression;
    const char* result;
  } cases[] = {
      {u"$(edtime,0,DDDD DD MONTH YYYY HH:MM:SS.MSEC)", "Tuesday 15 December 2026 14:05:09.250"},
      {u"$(edtime,0,ddd d mon m mo yy h:mm am/pm)", "Tue 15 Dec 12 12 26 2:05 pm"},
      {u"$(edtime,0,H A/P)", "2 P"},
      {u"$(edtime,2451034.25,DDDD D.M.YYYY H \"at\" HH)", "Saturday 8.8.1998 6 at 06"},
      {u"$(edtime,$(getvar,date),YYYY)", "2026"},
      {u"$(getvar,DATE)", "2461390.58691262"},
      {u"$(linelen)", "80"},
      {u"$(edtime,soon,YYYY)",
       "$(edtime,?"
       "?)"},
      {u"$(edtime,1e300,YYYY)",
       "$(edtime,?"
       "?)"},
      {u"$(edtime,-5,YYYY)",
       "$(edtime,?"
       "?)"},
      {u"$(edtime,0)",
       "$(edtime,?"
       "?)"},
      {u"$(linelen,1)",
       "$(linelen,?"
       "?)"},
      {u"$(edtime,0," + std::u16string(800, u'D') + u")", "$(++)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eval(c.expression), c.result) << OdString(c.expression.c_str()).toUtf8().c_str();
}

// Four marks are told apart: $? for an expression that breaks off or is stopped, the name followed
// by two question marks for an unknown function, two question marks in the argument place for bad
// arguments, and $(++) for text that is too long. The last one replaces the whole result and
// counts the sum: 200 and 100 characters from two calls overflow together.
TEST(Diesel, MalformedAndHostileExpressionsGiveErrorMarks) {
  struct Case {
    std::u16string expression;
    const char* result;
  } cases[] = {
      {u"before $(+,1", "before $?"},
      {u"$(upper,\"open", "$?"},
      {u"$(nosuch,1)",
       "$(nosuch)?"
       "?"},
      {u"$(/,1,0)",
       "$(/,?"
       "?)"},
      {u"$(+)",
       "$(+,?"
       "?)"},
      {u"$(if)",
       "$(if,?"
       "?)"},
      {std::u16string(300, u'x'), "$(++)"},
      {u"$(upper," + std::u16string(200, u'a') + u")$(upper," + std::u16string(100, u'b') + u")",
       "$(++)"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expression), c.result);

  // Deep nesting stops at the depth limit instead of exhausting the stack.
  std::u16string deep;
  // None of these calls is closed, and the answer is still a single mark, not one for each level.
  for (int i = 0; i < 100000; ++i) deep += u"$(+,1,";
  EXPECT_EQ(eval(deep), "$?");
  std::u16string nested = u"1";
  // Each call is closed here, so the missing parenthesis of the case above cannot be what gives
  // the mark; the depth alone does.
  for (int i = 0; i < kDieselDepthLimit + 5; ++i) nested = u"$(+," + nested + u")";
  EXPECT_EQ(eval(nested), "$?");
  // Expressions that evaluate themselves over and over stop at the call limit.
  std::u16string repeated;
  // The quotes hold the inner text back until the outer eval runs it, so a short expression causes
  // more calls than its nesting shows.
  for (int i = 0; i < 400; ++i) repeated += u"$(eval,\"$(eval,$(+,1,1))\")";
  const std::string stopped = eval(repeated);
  // The calls made before the limit leave their 2s in the result, so just the tail is compared.
  // The length may exceed the limit by the two characters of the mark.
  EXPECT_EQ(stopped.substr(stopped.size() - 2), "$?");
  EXPECT_LE(stopped.size(), size_t(kDieselResultLimit) + 2);
}

class RTextEntity : public AnnotationDrawingTest {
 protected:
  // Adds a text to model space.
  RTextPtr add(const OdString& contents, OdInt16 flags) {
    RTextPtr text = RText::createObject();
    text->setContents(contents);
    text->setFlags(flags);
    text->setHeight(1.0);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(text.get());
    return text;
  }
  // The characters drawn, one string per text primitive.
  static std::vector<std::string> drawn(const RText* text, KxDrawLog& log) {
    // The caller owns the log and passes a fresh one for each drawing, so the strings returned
    // belong to that drawing. The monospace context makes the layout independent of installed
    // fonts.
    KxRecordingWorldDraw worldDraw(log);
    OdStaticRxObject<MonospaceContext> context;
    worldDraw.setContext(&context);
    text->drawInWorld(&worldDraw);
    std::vector<std::string> out;
    for (const std::string& line : log.only({"drawText"})) {
      // The text lies between the first and the last quote of the log line, so a quote within the
      // text itself is kept.
      const size_t a = line.find('"'), b = line.rfind('"');
      out.push_back(line.substr(a + 1, b - a - 1));
    }
    return out;
  }
};

TEST_F(RTextEntity, ExpressionsAreEvaluatedAtEveryDrawingAndMissingFilesSaySo) {
  RTextPtr text = add(u"scale $(getvar,ltscale)", RText::kExpression);
  KxDrawLog first, second;
  EXPECT_EQ(drawn(text.get(), first), (std::vector<std::string>{"scale ", "1"}));
  // Nothing on the text is touched between the two drawings; the change from "1" to "3" can come
  // only from evaluating the expression again.
  m_db->setLTSCALE(3.0);
  EXPECT_EQ(drawn(text.get(), second), (std::vector<std::string>{"scale ", "3"}));

  RTextPtr file = add(u"C:\\notes\\no-such-file.txt", 0);
  KxDrawLog missing;
  const std::vector<std::string> words = drawn(file.get(), missing);
  // The layout may draw the message in several pieces, as it splits "scale " from its value above,
  // so the pieces are joined before comparing.
  std::string joined;
  for (const std::string& w : words) joined += w;
  EXPECT_EQ(joined, "RTEXT: file open error");
  // A text on which nothing was set answers with the same message instead of failing.
  EXPECT_EQ(RText::createObject()->evaluateContents(), OdString(u"RTEXT: file open error"));
}

// The file is looked for by its bare name in the support folders, whatever folder the drawing
// wrote; its lines become lines of the text.
TEST_F(RTextEntity, AFileTextShowsTheFileFoundInTheSupportFolders) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("kx-rtext-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // text reads it. The line end is CR LF and the last line has none; neither may show in the drawn
  // lines.
  std::ofstream(folder / "note.txt") << "first\r\nsecond";
  const char* saved = std::getenv("ACAD");
  // The value is copied because setenv may invalidate the pointer getenv returned. That pointer is
  // later only tested for null, to tell an unset variable from an empty one.
  const std::string savedValue = saved ? saved : "";
  ::setenv("ACAD", folder.c_str(), 1);
  RTextPtr text = add(u"D:\\elsewhere\\note.txt", 0);
  KxDrawLog log;
  EXPECT_EQ(drawn(text.get(), log), (std::vector<std::string>{"first", "second"}));
  // A pipe of the name the drawing gives is no text file: opening it would wait for a writer.
  ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
  EXPECT_EQ(add(u"pipe.txt", 0)->evaluateContents(), OdString(u"RTEXT: file open error"));
  // Nor is a link there that leads out of the folders a drawing may name files in.
  const fs::path outside = folder.string() + "-outside";
  // This folder is a sibling whose path begins with the support folder's whole path, so comparing
  // the paths as plain strings would take it for a part of that folder.
  fs::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  fs::create_symlink(outside / "secret.txt", folder / "secret.txt");
  EXPECT_EQ(add(u"secret.txt", 0)->evaluateContents(), OdString(u"RTEXT: file open error"));
  fs::remove_all(outside);
  if (saved)
    ::setenv("ACAD", savedValue.c_str(), 1);
  else
    ::unsetenv("ACAD");
  fs::remove_all(folder);
}

TEST_F(RTextEntity, ExtentsAreTheLaidOutBoxBelowThePosition) {
  RTextPtr text = add(u"abcd", RText::kExpression);
  text->setPosition(OdGePoint3d(10, 20, 0));
  KxDrawLog log;
  KxRecordingWorldDraw worldDraw(log);
  OdStaticRxObject<MonospaceContext> context;
  worldDraw.setContext(&context);
  // The regen type has to be set before drawing: it makes the text declare its box. Four
  // characters of width 1 and height 1 from (10,20) reach right to 14 and down to 19.
  worldDraw.setRegenType(kOdGiForExtents);
  text->drawInWorld(&worldDraw);
  EXPECT_EQ(log.only({"declareExtents"}),
            (std::vector<std::string>{"declareExtents (10,19,0) (14,20,0)"}));
}

TEST_F(RTextEntity, FieldsRoundTripAndTransformScalesTheHeight) {
  // The evaluator turns 300 plain characters into $(++), but the fields have to carry the raw
  // contents whole, however long they are.
  const std::u16string long600(600, u'x');
  // Outside the database: the copies have no owner to take.
  RTextPtr text = RText::createObject();
  text->setContents(OdString(long600.c_str(), 600));
  text->setFlags(RText::kExpression);
  text->setHeight(1.0);
  text->setPosition(OdGePoint3d(1, 2, 3));
  text->setRotation(0.5);
  for (bool dwg : {false, true}) {
    RTextPtr copy = RText::createObject();
    if (dwg) {
      OdDbMemoryDwgFilerPtr filer =
          OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
      text->writeDwgFields(filer.get());
      // Writing leaves the filer at its end, so it goes back to the start before the copy reads.
      filer->rewind();
      ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
    } else {
      OdDbMemoryDxfFilerPtr filer =
          OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
      text->writeDxfFields(filer.get());
      filer->rewind();
      ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
    }
    EXPECT_EQ(copy->contents(), text->contents()) << dwg;
    EXPECT_EQ(copy->position(), text->position()) << dwg;
    EXPECT_NEAR(copy->rotation(), 0.5, 1e-12) << dwg;
    EXPECT_EQ(copy->flags(), RText::kExpression) << dwg;
  }
  // A uniform scaling about the origin doubles the height and moves the position from (1,2,3) to
  // (2,4,6); an angle is not changed by it.
  OdGeMatrix3d scale;
  scale.setToScaling(2.0);
  ASSERT_EQ(text->transformBy(scale), eOk);
  EXPECT_DOUBLE_EQ(text->height(), 2.0);
  EXPECT_DOUBLE_EQ(text->rotation(), 0.5);
  EXPECT_EQ(text->position(), OdGePoint3d(2, 4, 6));
}

}  // namespace

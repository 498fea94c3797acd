// The trace log: every record byte for byte as it stands in the file, the
// switch that is the file's existence, and the failure reports.
#include "log.h"

#include <limits.h>
#include <string.h>

#include <string>

#include "logcheck.h"
#include "logstream.h"
#include "testkit.h"

namespace {

using logcheck::Matches;
using testkit::LogTest;

// The write member is a plain function pointer, so the lambda in a row cannot capture anything;
// its arguments have to stand as literals in the call. The what member names the row when its
// comparison fails.
struct RecordCase {
  const char* what;
  void (*write)();
  const char* file;  // the log's bytes after the record, from an empty log
};

// Expected bytes have "\r\n" where the record writes a line feed. AVI codes are compared whole and
// print unsigned: 0x80044066 is 2147483648 + 278630 = 2147762278, while 0x00044065 shares its low
// bits with the unsupported code but lacks the top bit, so it has no name and prints as 278629.
// Message numbers without a name are padded to four hex digits and grow beyond that, as 0x0004 and
// 0x10000 show.
const RecordCase kRecords[] = {
    {"trace", [] { LOG_Trace("src\\demo0001.cpp", 12); }, "\r\n(\"src\\demo0001.cpp\" 12 trace)"},
    {"entry", [] { LOG_Entry("src\\demo0001.cpp", 0, "S_CreateWindow"); },
     "\r\n(\"src\\demo0001.cpp\" 0 S_CreateWindow entry)"},
    {"exit, negative line", [] { LOG_Exit("src\\demo0001.cpp", -2147483647 - 1, "S_CreateWindow"); },
     "\r\n(\"src\\demo0001.cpp\" -2147483648 S_CreateWindow exit)"},
    {"note: the label stands for the kind word", [] { LOG_Note("src\\a\\b.cpp", 2147483647, "WinMain"); },
     "\r\n(\"src\\a\\b.cpp\" 2147483647 WinMain)"},
    {"nothing is escaped or quoted", [] { LOG_Note("C:\\x \"y\".cpp", -1, "a \"b\" (c)"); },
     "\r\n(\"C:\\x \"y\".cpp\" -1 a \"b\" (c))"},
    {"a line feed inside a value ends a line too", [] { LOG_Note("p", 1, "two\nlines"); },
     "\r\n(\"p\" 1 two\r\nlines)"},
    {"xmalloc", [] { LOG_Xmalloc("p", 3, 4096); }, "\r\n(\"p\" 3 xmalloc 4096)"},
    {"xmalloc, negative size", [] { LOG_Xmalloc("p", 3, -5); }, "\r\n(\"p\" 3 xmalloc -5)"},
    {"AVI error unsupported", [] { LOG_AviError(0x80044065, "AVIFileOpen", "p", 4); },
     "\r\np:4: AVIFileOpen: AVIERR_UNSUPPORTED"},
    {"AVI error memory", [] { LOG_AviError(0x80044067, "AVIFileOpen", "p", 4); },
     "\r\np:4: AVIFileOpen: AVIERR_MEMORY"},
    {"AVI error no compressor", [] { LOG_AviError(0x80044071, "AVIStreamSetFormat", "p", -4); },
     "\r\np:-4: AVIStreamSetFormat: AVIERR_NOCOMPRESSOR"},
    {"AVI error without a name, never negative", [] { LOG_AviError(0x80044066, "AVIFileOpen", "p", 4); },
     "\r\np:4: AVIFileOpen: AVIERR(2147762278)"},
    {"AVI error, all 32 bits compared", [] { LOG_AviError(0x00044065, "AVIFileOpen", "p", 4); },
     "\r\np:4: AVIFileOpen: AVIERR(278629)"},
    {"AVI error, longest name", [] { LOG_AviError(0xFFFFFFFF, "AVIFileOpen", "p", 4); },
     "\r\np:4: AVIFileOpen: AVIERR(4294967295)"},
    {"window message with a name", [] { LOG_WindowMessage("p", 5, 0x0113); },
     "\r\n(\"p\" 5 WindowMessage WM_TIMER)"},
    {"window message zero", [] { LOG_WindowMessage("p", 5, 0x0000); }, "\r\n(\"p\" 5 WindowMessage WM_NULL)"},
    {"window message without a row", [] { LOG_WindowMessage("p", 5, 0x0004); },
     "\r\n(\"p\" 5 WindowMessage #x0004)"},
    {"window message in upper-case hex", [] { LOG_WindowMessage("p", -5, 0x020A); },
     "\r\n(\"p\" -5 WindowMessage #x020A)"},
    {"window message after WM_USER", [] { LOG_WindowMessage("p", 5, 0x0401); },
     "\r\n(\"p\" 5 WindowMessage #x0401)"},
    {"registered window message", [] { LOG_WindowMessage("p", 5, 0xC000); },
     "\r\n(\"p\" 5 WindowMessage #xC000)"},
    {"window message of five digits", [] { LOG_WindowMessage("p", 5, 0x10000); },
     "\r\n(\"p\" 5 WindowMessage #x10000)"},
    {"largest window message", [] { LOG_WindowMessage("p", 5, 0xFFFFFFFF); },
     "\r\n(\"p\" 5 WindowMessage #xFFFFFFFF)"},
    {"no message map: two line ends, two closing parentheses", [] { LOG_MsgMapNotFound("p", 6, 0x0113); },
     "\r\n(\"p\" 6 MsgMapNotFound\r\n(\"p\" 6 WindowMessage WM_TIMER))"},
    {"no message map, number without a row", [] { LOG_MsgMapNotFound("p", -6, 0x0109); },
     "\r\n(\"p\" -6 MsgMapNotFound\r\n(\"p\" -6 WindowMessage #x0109))"},
};

// The log is rewritten as an empty file before each row, since a missing file would switch logging
// off and leftovers from the row before would spoil the exact comparison.
TEST_F(LogTest, EachRecordIsAppendedAsItsOwnLine) {
  for (const RecordCase& c : kRecords) {
    sandbox.WriteLog("");
    c.write();
    EXPECT_TRUE(Matches(sandbox.Log(), c.file)) << c.what;
  }
}

// A record brings its line feed in front, not behind. That is why "kept", which has no line end,
// is still separated from the first record, and why the file ends right after a closing
// parenthesis.
TEST_F(LogTest, RecordsFollowWhatTheFileHeldAndTheLastLineHasNoLineEnd) {
  sandbox.WriteLog("kept");
  LOG_Note("p", 1, "first");
  LOG_Trace("p", 2);
  EXPECT_TRUE(Matches(sandbox.Log(), "kept\r\n(\"p\" 1 first)\r\n(\"p\" 2 trace)"));
}

TEST_F(LogTest, RecordsCarryThePathTheBuildRecorded) {
  sandbox.EnableLog();
  // This must stay directly above the LOG_Note call: it works out the number of the next line.
  // Anything put between the two, even a comment, moves the call down and leaves the expected
  // number too low.
  int line = __LINE__ + 1;
  LOG_Note(SOURCE_PATH, __LINE__, "here");
  EXPECT_EQ(sandbox.Log(), "\r\n(\"tests\\support\\log_test.cpp\" " + std::to_string(line) + " here)");
}

TEST_F(LogTest, WindowClassNamesTheClassOrNothing) {
  WNDCLASSA description = {};
  description.lpfnWndProc = DefWindowProcA;
  description.lpszClassName = "LogTest Class";
  ASSERT_NE(RegisterClassA(&description), 0);
  HWND window = CreateWindowExA(0, "LogTest Class", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  sandbox.EnableLog();
  LOG_WindowClass("p", 7, window);
  // The same handle is logged before and after the window is destroyed. A failed name lookup must
  // still give a complete record, with empty quotes in place of the name.
  DestroyWindow(window);
  LOG_WindowClass("p", 8, window);  // the handle names no window now
  EXPECT_TRUE(Matches(sandbox.Log(),
                      "\r\n(\"p\" 7 windowclass \"LogTest Class\")\r\n(\"p\" 8 windowclass \"\")"));
}

// Every operation that may write to the log, as a caller would use it.
void WriteOneOfEach() {
  LOG_Trace("p", 1);
  LOG_Entry("p", 1, "x");
  LOG_Exit("p", 1, "x");
  LOG_Note("p", 1, "x");
  // A null handle names no window, so this covers the record whose class name cannot be had.
  LOG_WindowClass("p", 1, nullptr);
  LOG_Xmalloc("p", 1, 1);
  LOG_AviError(0x80044065, "x", "p", 1);
  LOG_WindowMessage("p", 1, 0x0113);
  LOG_MsgMapNotFound("p", 1, 0x0113);
  // Of these ten calls this is the one that shows a box, log or no log. The tests calling this
  // function count exactly one box, so another reporting call added here changes their numbers,
  // and they set up a BoxWatcher first.
  LOG_SystemError(ERROR_INVALID_WINDOW_HANDLE, "x", "p", 1);
}

TEST_F(LogTest, WithoutTheFileNothingIsWrittenAndNoFileAppears) {
  testkit::BoxWatcher user;
  WriteOneOfEach();
  EXPECT_FALSE(sandbox.LogExists());
  // An ASSERT rather than an EXPECT, because the next line reads the first box and must not run on
  // an empty list.
  ASSERT_EQ(user.Boxes().size(), 1u) << "a failure report shows its box all the same";
  EXPECT_EQ(user.Boxes()[0].caption, "Error");
}

TEST_F(LogTest, ADirectoryAtTheLogPathTakesNoRecord) {
  logcheck::MakeLogDirectory();
  // Something exists at the path, so an existence test alone would pass; it is the failed open
  // that has to give null, and the record functions must cope with that.
  EXPECT_EQ(LOG_Open(), nullptr);
  testkit::BoxWatcher user;
  WriteOneOfEach();
  EXPECT_EQ(user.Boxes().size(), 1u);
  logcheck::RemoveLogDirectory();
  EXPECT_FALSE(sandbox.LogExists());
}

TEST_F(LogTest, AFileThatCannotBeWrittenTakesNoRecord) {
  sandbox.WriteLog("kept");
  // The lambda reports whether the open was refused, and the helper turns that into a verdict. The
  // dropped note has no result of its own: it is the file's content, still "kept" at the end, that
  // shows nothing was written.
  logcheck::Verdict verdict = logcheck::WithTheLogReadOnly([] {
    bool refused = LOG_Open() == nullptr;
    LOG_Note("p", 1, "dropped");
    return refused;
  });
  if (verdict == logcheck::Verdict::NotToBeHad) GTEST_SKIP() << "root under Wine may write a read-only file";
  EXPECT_EQ(verdict, logcheck::Verdict::Held) << "LOG_Open gave a stream on a read-only file";
  EXPECT_EQ(sandbox.Log(), "kept");
}

TEST_F(LogTest, AFileThatVanishedSinceItWasSeenIsNotCreated) {
  // What LOG_Open does once the file has passed its existence test.
  EXPECT_EQ(LOG_OpenStream(nullptr, "C:/temp/log.txt"), nullptr);
  // The open must take an existing file and never create one. Otherwise a log deleted between the
  // existence test and the open would come back, and its presence would switch logging on again.
  EXPECT_FALSE(sandbox.LogExists());
}

// The file appears and disappears between records with no other call to tell the log, so an answer
// remembered from an earlier record would fail here: of the three notes, just the second may
// arrive.
TEST_F(LogTest, TheFileSwitchesLoggingAtEveryRecord) {
  LOG_Note("p", 1, "dropped");
  sandbox.EnableLog();
  LOG_Note("p", 2, "kept");
  EXPECT_EQ(sandbox.Log(), "\r\n(\"p\" 2 kept)");
  sandbox.RemoveLog();
  LOG_Note("p", 3, "dropped");
  EXPECT_FALSE(sandbox.LogExists());
}

TEST_F(LogTest, ARecordIsInTheFileOnceFlushedAndWholeOnceClosed) {
  sandbox.EnableLog();
  LOG_STREAM* log = LOG_Open();
  ASSERT_NE(log, nullptr);
  LOG_Printf(log, "\n(\"p\" %d", 1);
  // Printf only collects text in the stream, so the file is still empty. Flush then writes what
  // has gathered and leaves the stream usable, and Close writes the remainder.
  EXPECT_EQ(sandbox.Log(), "");
  LOG_Flush(log);
  EXPECT_EQ(sandbox.Log(), "\r\n(\"p\" 1");
  LOG_Printf(log, " more)");
  LOG_Close(log);
  EXPECT_EQ(sandbox.Log(), "\r\n(\"p\" 1 more)");
}

// A label of `length` characters with line feeds here and there, and what
// it becomes in the file.
struct Lines {
  std::string text, inFile;
};
// Builds text and inFile from the same pieces, so they stay in step. For a length of 15, "line0\n"
// takes 6 characters and "line1x\n" 7, and the third piece, "line2xx\n", is cut to its first 2,
// "li". The cut comes before the translation, so inFile never holds a part that text lacks. A
// length of 0 gives two empty strings.
Lines LinesOf(size_t length) {
  Lines lines;
  for (int i = 0; lines.text.size() < length; ++i) {
    std::string piece = "line" + std::to_string(i) + std::string(i % 61, 'x') + "\n";
    piece.resize(std::min(piece.size(), length - lines.text.size()));
    lines.text += piece;
    lines.inFile += logcheck::InFile(piece);
  }
  return lines;
}

TEST_F(LogTest, ARecordOfAnyLengthArrivesWhole) {
  // About the stream's own room, and where the streams' 4096-byte buffers
  // of old tore a record.
  const size_t room = LOG_STREAM_ROOM;
  // The lengths are the label's alone. The frame around it adds 9 characters, so a label of room -
  // 12 makes a record of room - 3 before any carriage return is counted; the cases thus fall on
  // both sides of the stream's own room.
  for (size_t length : {room - 24, room - 16, room - 12, room, (size_t)4095, (size_t)4097, (size_t)100000}) {
    const Lines label = LinesOf(length);
    sandbox.EnableLog();
    LOG_Note("p", 1, label.text.c_str());
    EXPECT_EQ(sandbox.Log(), "\r\n(\"p\" 1 " + label.inFile + ")") << "a label of " << length;
    // The same through a stream, in pieces of all sizes.
    sandbox.EnableLog();
    LOG_STREAM* log = LOG_Open();
    ASSERT_NE(log, nullptr);
    // Piece sizes run 1, 3, 9, 27, 81, 243, 729, then 2187 % 1009 = 169, and so on. As 1009 is
    // prime and does not divide 3, the size never becomes 0, which would keep the loop from
    // ending. The old size is added to at before the new one is worked out, and substr shortens
    // the last piece.
    for (size_t at = 0, piece = 1; at < length; at += piece, piece = piece * 3 % 1009)
      LOG_Printf(log, "%s", label.text.substr(at, piece).c_str());
    // Even 100000 characters must stay out of the file until the close: a stream that wrote itself
    // out whenever it was full would show a partial record here.
    EXPECT_EQ(sandbox.Log(), "");
    LOG_Close(log);
    EXPECT_EQ(sandbox.Log(), label.inFile) << "pieces of " << length;
  }
}

// Each line feed takes two characters in the file: a record made mostly of
// them needs twice its length in room.
TEST_F(LogTest, ARecordOfLineFeedsKeepsRoomForEveryCarriageReturn) {
  // With 250 line feeds the record is 259 characters long but takes 510 bytes in the file: 500 for
  // the label and 10 for the frame. Room reckoned from the length before translation would be
  // about half of what is needed.
  for (size_t feeds : {(size_t)250, (size_t)2000, (size_t)100000}) {
    const std::string label(feeds, '\n');
    sandbox.EnableLog();
    LOG_Note("p", 1, label.c_str());
    const std::string log = sandbox.Log();
    EXPECT_EQ(log, "\r\n(\"p\" 1 " + logcheck::InFile(label) + ")") << feeds << " line feeds; ends in \""
                                                                     << logcheck::Visible(log.substr(log.size() - 8)) << "\"";
  }
}

TEST_F(LogTest, RecordsLeaveTheLastErrorAlone) {
  for (bool on : {false, true}) {
    if (on) sandbox.EnableLog();
    // Set afresh in both rounds, as the null window below makes a class-name query fail, and such
    // a failure sets the thread's last error. The record has to put 1234 back.
    SetLastError(1234);
    LOG_Note("p", 1, "x");
    LOG_WindowClass("p", 1, nullptr);
    EXPECT_EQ(GetLastError(), 1234u) << (on ? "log on" : "log off");
  }
}

// Failure reports.

TEST_F(LogTest, SystemErrorGoesToTheLogAndToABox) {
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  LOG_SystemError(ERROR_INVALID_WINDOW_HANDLE, "CreateWindow", "src\\demo0000.cpp", -9);
  // The system text ends in "\r\n" already, and the log adds a carriage return before every line
  // feed, hence "\r\r\n" in the file. The box gets the text untranslated.
  EXPECT_EQ(sandbox.Log(), "\r\nsrc\\demo0000.cpp:-9: CreateWindow failed (1400): Invalid window handle.\r\r\n");
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].caption, "Error");
  EXPECT_EQ(user.Boxes()[0].text, "\nsrc\\demo0000.cpp:-9: CreateWindow failed (1400): Invalid window handle.\r\n");
}

TEST_F(LogTest, ACodeWithoutSystemTextIsStillReportedByNumber) {
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  LOG_SystemError(0x80044065, "AVIFileOpen", "p", 1);
  // The code prints unsigned in the parentheses, 0x80044065 being 2147762277, and in hex in the
  // substitute sentence, which ends in "\r\n" like a system text.
  const char* text = "\np:1: AVIFileOpen failed (2147762277): No system text for code 0x80044065.\r\n";
  EXPECT_EQ(sandbox.Log(), logcheck::InFile(text));
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, text);
}

TEST_F(LogTest, LastErrorReportsTheThreadsLastErrorCode) {
  sandbox.EnableLog();
  testkit::BoxWatcher user;
  // Set last, right before the report, because enabling the log or setting up the watcher could
  // change the thread's last error.
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  LOG_LastError("GetClassName", "p", 2);
  EXPECT_EQ(sandbox.Log(), "\r\np:2: GetClassName failed (1400): Invalid window handle.\r\r\n");
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "\np:2: GetClassName failed (1400): Invalid window handle.\r\n");
}

// The line and the code at their widest (11 and 10 characters) make the
// longest text for its path, name and system text: the box's buffer, sized
// from those three, must hold it whole.
TEST_F(LogTest, ReportsAtTheWidestLineAndCodeAreWhole) {
  struct Row {
    DWORD code;
    int line;
    const char* text;
  };
  // The first row joins the widest line number to the widest code, which has no system text; the
  // second has the largest positive line and a code that does have one, so both sources of text
  // are measured.
  const Row rows[] = {
      {0xFFFFFFFF, INT_MIN,
       "\nsrc\\demo0000.cpp:-2147483648: CreateWindow failed (4294967295): No system text for code 0xFFFFFFFF.\r\n"},
      {ERROR_INVALID_WINDOW_HANDLE, INT_MAX,
       "\nsrc\\demo0000.cpp:2147483647: CreateWindow failed (1400): Invalid window handle.\r\n"},
  };
  for (const Row& row : rows) {
    sandbox.EnableLog();
    // A new watcher for each row, so the count below is 1 every time instead of growing with the
    // rows.
    testkit::BoxWatcher user;
    LOG_SystemError(row.code, "CreateWindow", "src\\demo0000.cpp", row.line);
    EXPECT_EQ(sandbox.Log(), logcheck::InFile(row.text)) << row.line;
    ASSERT_EQ(user.Boxes().size(), 1u) << row.line;
    EXPECT_EQ(user.Boxes()[0].text, row.text) << row.line;
  }
}

TEST_F(LogTest, ALongReportIsShownWhole) {
  // The log stays off here, so the box alone is checked: a name of 3000 characters must not push
  // out the code and system text that follow it.
  std::string name(3000, 'n');
  testkit::BoxWatcher user;
  LOG_SystemError(ERROR_INVALID_WINDOW_HANDLE, name.c_str(), "p", 1);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "\np:1: " + name + " failed (1400): Invalid window handle.\r\n");
}

}  // namespace

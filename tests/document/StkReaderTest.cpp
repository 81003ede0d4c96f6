#include "DocumentTestSupport.h"
#include "FrameReadout.h"
#include "document/DocumentLimits.h"
#include "document/StkText.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// CR LF goes between the lines and not after the last. A text that ends in CR LF keeps its end
// because its split list ends in an empty line.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// The built-in file with some of its lines replaced, inserted or removed.
struct Edit {
  enum Kind { Replace, Insert, Erase } kind;
  std::size_t line;
  std::string text;
};

std::string builtInWith(const std::vector<Edit>& edits) {
  std::vector<std::string> lines = splitLines(readFileBytes(fixturePath("builtin-v50.stk")));
  // Edits apply in turn to the list the earlier ones left, so an insertion or erasure shifts the
  // lines after it. Replace checks its line number through at(); Insert needs a number up to the
  // size of the list and Erase one below it.
  for (const Edit& e : edits) {
    if (e.kind == Edit::Replace) lines.at(e.line) = e.text;
    if (e.kind == Edit::Insert) lines.insert(lines.begin() + e.line, e.text);
    if (e.kind == Edit::Erase) lines.erase(lines.begin() + e.line);
  }
  return joinLines(lines);
}

// Each field is followed by a tab, the last one too, as in the file's own lines.
std::string repeated(const std::string& field, int count) {
  std::string line;
  for (int i = 0; i < count; ++i)
    line += field + "\t";
  return line;
}

std::string anchorLine(int first, int count) { // av anchors in frames first ... first+count-1
  std::string line;
  // The frame numbers in the file count from 0, while the table's frames count from 1: "av,14"
  // anchors frame 15.
  for (int k = first; k < first + count; ++k)
    line += "av," + std::to_string(k) + "\t";
  return line;
}

struct Opened {
  bool ok = false;
  std::string error;
  MyDocument doc;
};

// Opens `text` as the workstation does and builds the table; `prepare` runs on the new document
// first (a configured default, for instance).
Opened open(const std::string& text, const std::function<void(MyDocument&)>& prepare = {}) {
  Opened o;
  // The defaults have to be in place before the read, which uses them to fill cells the file gives
  // no value for.
  if (prepare) prepare(o.doc);
  o.ok = o.doc.readFromData(text, "stk", &o.error) == 1;
  // The table is built only from a successful read; after a failure the caller finds just the
  // error.
  if (o.ok) o.doc.buildFrameTable();
  return o;
}

int shownRows(const FrameCells& frame) {
  int n = 0;
  // _bSelected is 1 for a shown row and 0 for a hidden one, so the sum is the number of shown
  // rows.
  for (const ImageAndTextCell& cell : frame)
    n += cell._bSelected;
  return n;
}

} // namespace

TEST(StkReader, BuiltInFileReadsBackToTheSameTable) {
  MyDocument original = builtDocument();
  setAnchor(original, 5, kF2, 1);
  setValue(original, 7, kAV, -3);
  Opened o = open(original.Save_STK_FileType50(1));
  ASSERT_TRUE(o.ok) << o.error;
  ASSERT_EQ(o.doc._dataTableDictionary.size(), 21);
  for (const auto& [key, frame] : keyedFrames(o.doc)) {
    EXPECT_EQ(shownRows(frame), 31);
    // The header frame holds no values to compare, but its shown rows were counted above like
    // those of the other frames.
    if (key == "0") continue;
    const FrameCells before = frameAt(original, key);
    for (int p = 0; p < kParameterCount; ++p)
      EXPECT_EQ(frame[p]._nValue, before[p]._nValue);
  }
  EXPECT_EQ(anchoredCells(o.doc), anchoredCells(original));
  EXPECT_EQ(o.doc.m_bver50, 1);
  EXPECT_EQ(o.doc.m_bSaveAll, 1);
  EXPECT_EQ(o.doc.m_bReadFile, 1);
  EXPECT_EQ(o.doc._fileTypeName, "stk");
  EXPECT_EQ(o.doc.getChannel(kCurrentChannel).m_dSampleRate, 11025.0);
  // Writing both documents again compares the whole text, and so also what the checks above don't
  // look at, such as colours and flags.
  EXPECT_EQ(o.doc.Save_STK_FileType50(1), original.Save_STK_FileType50(1));
}

struct ReadCase {
  const char* name;
  // The text is made by a function, so fixtures are read when the test runs and not while the
  // array is being initialised.
  std::function<std::string()> text;
  std::function<void(MyDocument&)> check;
  std::function<void(MyDocument&)> prepare = {};
  // Left empty, it still gets checked: the open must then give no warning at all.
  std::string warning = {}; // what the open warns about
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class StkReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StkReadCases, Reads) {
  const ReadCase& c = GetParam();
  Opened o = open(c.text(), c.prepare);
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(o.doc.m_strOpenWarning, c.warning);
  c.check(o.doc);
}

const ReadCase kReadCases[] = {
    {"TenAnchorsOneFullLineAndAnEmptyOne",
     [] {
       return builtInWith({{Edit::Replace, 1, "1\t10\t0\t0\t0\t0\t0\t0\t0\t50\t"},
                           {Edit::Insert, 8, anchorLine(0, 10)},
                           {Edit::Insert, 9, ""}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(anchoredCells(doc).size(), 10u);
       EXPECT_EQ(cellAt(doc, 20, kF0)._nValue, 1000); // the frames after the empty line
     }},
    {"FifteenAnchorsTenAndFive",
     [] {
       return builtInWith({{Edit::Replace, 1, "1\t15\t0\t0\t0\t0\t0\t0\t0\t50\t"},
                           {Edit::Insert, 8, anchorLine(0, 10)},
                           {Edit::Insert, 9, anchorLine(10, 5)}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(anchoredCells(doc).size(), 15u);
       EXPECT_EQ(doc.getChannel(kCurrentChannel).m_AnchorPositionDict.size(), 15u);
       // The last anchor in the file is "av,14", which is frame 15 of the table.
       EXPECT_EQ(cellAt(doc, 15, kAV)._bAnchor, 1);
     }},
    {"SaveSelectedOnlyFillsHiddenFromTheConfiguredDefault",
     [] { return readFileBytes(fixturePath("selected-only-v50.stk")); },
     [](MyDocument& doc) {
       EXPECT_EQ(doc.m_bSaveAll, 0);
       // Two frames and the header.
       EXPECT_EQ(doc._dataTableDictionary.size(), 3);
       EXPECT_EQ(cellAt(doc, 1, kF0)._nValue, 2000);
       EXPECT_EQ(cellAt(doc, 2, kF0)._nValue, 2001);
       EXPECT_EQ(cellAt(doc, 2, kAV)._nValue, 2);
       EXPECT_EQ(cellAt(doc, 2, kAPV)._nValue, 2);
       // f8 is not in the file, so its cell takes the 7000 set by the prepare function below.
       EXPECT_EQ(cellAt(doc, 2, kF8)._nValue, 7000);
       EXPECT_EQ(cellAt(doc, 2, kGAIN)._nValue, 60);
       EXPECT_EQ(anchoredCells(doc), (std::vector<std::pair<int, int>>{{2, kF1}}));
     },
     [](MyDocument& doc) {
       doc.getChannel(kCurrentChannel).m_Parameters[kF8].nDefaultValue = 7000;
     }},
    {"Version30WithAtvCountsAllNamesAndAnchorsByPosition",
     [] { return readFileBytes(fixturePath("v30-atv.stk")); },
     [](MyDocument& doc) {
       EXPECT_EQ(doc.m_bSaveAll, 1);
       EXPECT_EQ(doc.m_bver50, 0);
       EXPECT_EQ(cellAt(doc, 3, kF0)._nValue, 1102);
       EXPECT_EQ(cellAt(doc, 3, kAPV)._nValue, 7);
       EXPECT_EQ(anchoredCells(doc), (std::vector<std::pair<int, int>>{{2, kF0}, {3, kF1}}));
     }},
    {"IntervalZeroReadsAsTen",
     [] {
       return builtInWith({{Edit::Replace, 0, "200\t11025\t0\t"}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nUpdateIntervalMS, 10);
       // 200 ms at the substituted 10 ms gives 20 frames, the last with key "200".
       EXPECT_EQ(doc._dataTableDictionary.key(doc._dataTableDictionary.size() - 1), "200");
     }},
    {"AnIntervalOfTwoSecondsIsTheLongest",
     [] {
       // 4000 ms at 2000 ms a frame announces 2 frames, while the file still holds 20 frame lines;
       // the other 18 are what the warning counts.
       return builtInWith({{Edit::Replace, 0, "4000\t11025\t2000\t"}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nUpdateIntervalMS, 2000);
       EXPECT_EQ(doc._dataTableDictionary.key(doc._dataTableDictionary.size() - 1), "4000");
     },
     {},
     "the file holds 18 frame lines beyond the 2 frames its first line announces: they were not "
     "read, and saving the table leaves them out"},
    {"LengthNotDivisibleByTheIntervalKeepsWholeFrames",
     [] {
       return builtInWith({{Edit::Replace, 0, "209\t11025\t10\t"}});
     },
     [](MyDocument& doc) {
       // 209 / 10 is cut to 20 whole frames, but the length keeps the 209 ms of the file.
       EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nColumnNum, 20);
       EXPECT_EQ(doc.getChannel(kCurrentChannel).m_dLengthMS, 209.0);
     }},
    {"ColourFieldsAreDividedBy255",
     [] {
       return builtInWith({{Edit::Replace, 2, "127\t0\t51\t" + repeated("255", 27)}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(doc.m_bgColor[0], (RGBAColor{127 / 255.0, 0.0, 51 / 255.0, 1.0}));
       // Saving must give the same whole numbers again, so 127 has to survive the division by 255
       // and the way back.
       EXPECT_EQ(splitLines(doc.Save_STK_FileType50(1))[2].substr(0, 9), "127\t0\t51\t");
     }},
    {"ExtraLinesAreLeftOutWithAWarning",
     [] {
       return builtInWith({{Edit::Insert, 29, repeated("5", 48)}, {Edit::Insert, 30, "x"}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(doc._dataTableDictionary.size(), 21);
       EXPECT_EQ(cellAt(doc, 20, kF0)._nValue, 1000);
     },
     {},
     "the file holds 2 frame lines beyond the 20 frames its first line announces: they were not "
     "read, and saving the table leaves them out"},
    {"AByteOrderMarkIsSkipped", [] { return "\xEF\xBB\xBF" + builtInWith({}); },
     [](MyDocument& doc) {
       EXPECT_EQ(doc._dataTableDictionary.size(), 21);
       EXPECT_EQ(cellAt(doc, 20, kF0)._nValue, 1000);
     }},
    {"FewerFrameLinesKeepTheConfiguredDefaults",
     [] {
       // The later line is erased first; erasing 27 first would move the last frame's line to 27
       // and make 28 the wrong one.
       return builtInWith({{Edit::Erase, 28, ""}, {Edit::Erase, 27, ""}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(doc._dataTableDictionary.size(), 21);
       // Frames 19 and 20 have lost their lines, so frame 19 shows the configured 1234, while
       // frame 18 still shows its own 1000.
       EXPECT_EQ(cellAt(doc, 19, kF0)._nValue, 1234);
       EXPECT_EQ(cellAt(doc, 18, kF0)._nValue, 1000);
     },
     [](MyDocument& doc) {
       doc.getChannel(kCurrentChannel).m_Parameters[kF0].nDefaultValue = 1234;
     },
     "the file announces 20 frames but holds 18 frame lines: the last 2 frames take the "
     "configured defaults"},
    {"ALastFrameLineWithoutItsLineEndStillCounts",
     [] {
       std::string text = builtInWith({{Edit::Replace, 28, repeated("9", 48)}});
       return text.substr(0, text.size() - 3); // drop the last tab and CR LF
     },
     [](MyDocument& doc) { EXPECT_EQ(cellAt(doc, 20, kGAIN)._nValue, 9); }},
    {"PositionAnchorsWithNothingShownNameNoCell",
     [] {
       return builtInWith({{Edit::Replace, 1, "1\t2\t0\t0\t0\t0\t0\t0\t0\t40\t"},
                           {Edit::Insert, 8, "0\t5\t"},
                           {Edit::Replace, 3, repeated("0", 10)},
                           {Edit::Replace, 4, repeated("0", 10)},
                           {Edit::Replace, 5, repeated("0", 10)},
                           {Edit::Replace, 6, repeated("0", 10)},
                           {Edit::Replace, 7, repeated("0", 8)}});
     },
     [](MyDocument& doc) {
       // With all 48 flags at 0 no row is shown, so the positions 0 and 5 have no row to point to
       // and must be dropped without an error.
       EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nParameterNumber, 0);
       EXPECT_TRUE(anchoredCells(doc).empty());
     }},
    {"ValuesBeyondSixteenBitsSaturateWithAWarningNamingTheFirst",
     [] {
       return builtInWith({{Edit::Replace, 9, "65636\t-70000\t 12x\t" + repeated("1", 45)},
                           {Edit::Replace, 12, repeated("1", 47) + "99999999999"}});
     },
     [](MyDocument& doc) {
       // The value is held at the limit and not wrapped: cut to 16 bits, 65636 would turn into
       // 100.
       EXPECT_EQ(cellAt(doc, 1, kF0)._nValue, 32767);
       EXPECT_EQ(cellAt(doc, 1, kAV)._nValue, -32768);
       EXPECT_EQ(cellAt(doc, 1, kAH)._nValue, 12);
       EXPECT_EQ(cellAt(doc, 4, kGAIN)._nValue, 32767);
     },
     {},
     "line 9, field 0 (f0): 65636 is beyond the 16-bit range of a value and was read as 32767 "
     "(3 values in all were out of range)"},
    // Digits alone are read directly up to nine of them; longer or signed fields, blanks and
    // trailing text go through the lenient reader, with the same values.
    {"FieldsOfDigitsReadAsTheLenientReaderReadsThem",
     [] {
       // The fields straddle the boundary: 999999999 has nine digits, 2147483648 has ten and is
       // one more than a signed 32-bit number holds. The rest bring signs, leading zeros, a blank
       // and trailing text; 42 plain ones complete the 48.
       return builtInWith(
           {{Edit::Replace, 9,
             "999999999\t2147483648\t-0012\t+7\t 40\t0009ms\t" + repeated("1", 42)}});
     },
     [](MyDocument& doc) {
       EXPECT_EQ(cellAt(doc, 1, kF0)._nValue, 32767);
       EXPECT_EQ(cellAt(doc, 1, kAV)._nValue, 32767);
       EXPECT_EQ(cellAt(doc, 1, kAH)._nValue, -12);
       EXPECT_EQ(cellAt(doc, 1, kAF)._nValue, 7);
       EXPECT_EQ(cellAt(doc, 1, kTL)._nValue, 40);
       EXPECT_EQ(cellAt(doc, 1, kF8)._nValue, 9);
       EXPECT_EQ(cellAt(doc, 1, kGAIN)._nValue, 1);
     },
     {},
     "line 9, field 0 (f0): 999999999 is beyond the 16-bit range of a value and was read as "
     "32767 (2 values in all were out of range)"},
};

// The case names become test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, StkReadCases, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  std::function<std::string()> text;
  // Only a part of the reason, so the wording around it can change without breaking the case.
  const char* reasonPart;
};

void PrintTo(const FailCase& c, std::ostream* os) {
  *os << c.name;
}

class StkFailCases : public ::testing::TestWithParam<FailCase> {};

TEST_P(StkFailCases, FailWithAReasonAndLeaveTheDocumentAlone) {
  const FailCase& c = GetParam();
  MyDocument doc;
  std::string reason;
  // The reader itself returns -1 on failure and 0 on success, unlike readFromData, which returns 1
  // on success.
  EXPECT_EQ(doc.Read_STK_FileType(c.text(), &reason), -1);
  EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
  // These are the values of a new document: 20 frames, 31 shown rows and no columns read. A reader
  // that stored anything before it had checked the whole text would fail here.
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nColumnNum, 20);
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nParameterNumber, 31);
  EXPECT_TRUE(doc.getChannel(kCurrentChannel).m_snppDataImage_Col_Row.empty());
  Opened o = open(c.text());
  EXPECT_FALSE(o.ok);
  // The open has to pass the reader's reason on word for word.
  EXPECT_EQ(o.error, reason);
}

// The built-in file with every CR LF made `end`.
std::string builtInEndingIn(const std::string& end) {
  std::string text = builtInWith({});
  // The search goes on behind the inserted line end, so replaced text is not looked at again.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.replace(at, 2, end), at += end.size();
  return text;
}

const FailCase kFailCases[] = {
    {"Empty", [] { return std::string(); }, "not a WAV file or parameter file"},
    {"LineFeedsAlone", [] { return builtInEndingIn("\n"); },
     "its lines end in LF alone: lines must end in CR LF"},
    {"ReturnsAlone", [] { return builtInEndingIn("\r"); },
     "its lines end in CR alone: lines must end in CR LF"},
    {"LineOneShort",
     [] {
       return builtInWith({{Edit::Replace, 1, repeated("1", 8)}});
     },
     "line 1"},
    {"ColoursShort",
     [] {
       return builtInWith({{Edit::Replace, 2, repeated("1", 28)}});
     },
     "line 2"},
    {"FlagLineShort",
     [] {
       return builtInWith({{Edit::Replace, 7, repeated("1", 6)}});
     },
     "line 7"},
    {"FlagLinesMissing", [] { return builtInWith({}).substr(0, 150); }, "line"},
    {"AnchorLinesMissing",
     [] {
       return joinLines({"200\t11025\t10\t", "1\t25\t0\t0\t0\t0\t0\t0\t0\t50\t",
                         repeated("255", 30), repeated("1", 10), repeated("1", 10),
                         repeated("1", 10), repeated("1", 10), repeated("1", 8),
                         anchorLine(0, 10)});
     },
     "anchor line (line 9)"},
    {"NameLineMissing",
     [] {
       return joinLines({"200\t11025\t10\t", "1\t0\t0\t0\t0\t0\t0\t0\t0\t50\t", repeated("255", 30),
                         repeated("1", 10), repeated("1", 10), repeated("1", 10), repeated("1", 10),
                         repeated("1", 8)});
     },
     "name line"},
    {"FrameLineShort",
     [] {
       // A frame line needs 48 fields; this is the line of frame 7.
       return builtInWith({{Edit::Replace, 15, repeated("1", 46)}});
     },
     "line 15"},
    {"NegativeLength",
     [] {
       return builtInWith({{Edit::Replace, 0, "-200\t11025\t10\t"}});
     },
     "length"},
    {"HugeFrameCount", [] { return readFileBytes(fixturePath("hostile-huge-frames.stk")); },
     "frame count"},
    {"NegativeAnchorCount",
     [] {
       return builtInWith({{Edit::Replace, 1, "1\t-3\t0\t0\t0\t0\t0\t0\t0\t50\t"}});
     },
     "anchor count"},
    {"HugeAnchorCount",
     [] {
       // The largest signed 32-bit number must be refused as a count, before the reader looks for
       // that many anchors.
       return builtInWith({{Edit::Replace, 1, "1\t2147483647\t0\t0\t0\t0\t0\t0\t0\t50\t"}});
     },
     "anchor count"},
    {"NotUtf8", [] { return readFileBytes(fixturePath("hostile-not-utf8.stk")); }, "UTF-8"},
    {"IntervalLongerThanAFrameMayLast",
     [] {
       // 2001 is the first interval beyond the longest one accepted, 2000 ms, which has its own
       // case among the texts that are read.
       return builtInWith({{Edit::Replace, 0, "474444510\t11025\t2001\t"}});
     },
     "line 0, field 2 (the frame interval) is 2001 ms, longer than the 2000 ms a frame may last"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StkFailCases, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StkReader, FrameCountAtTheLimitIsAccepted) {
  // At 1 ms a frame the length in milliseconds is also the frame count, so the file announces
  // exactly kMaxFrames. It still holds only 20 frame lines, and the read succeeds all the same.
  const std::string text =
      builtInWith({{Edit::Replace, 0, std::to_string(kMaxFrames) + "\t11025\t1\t"}});
  MyDocument doc;
  ASSERT_EQ(doc.Read_STK_FileType(text), 0);
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nColumnNum, kMaxFrames);
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_snppDataImage_Col_Row.size(),
            static_cast<std::size_t>(kMaxFrames) + 2);
}

TEST(StkText, Utf8AndLenientReals) {
  // One character each of two, three and four bytes after plain ASCII.
  EXPECT_TRUE(isValidUtf8("f0\t\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80"));
  // In turn: an overlong form of zero, a surrogate, a sequence cut short, a code point beyond
  // U+10FFFF and a continuation byte without its start.
  for (const char* bad : {"\xc0\x80", "\xed\xa0\x80", "\xe2\x82", "\xf5\x80\x80\x80", "\x80"})
    EXPECT_FALSE(isValidUtf8(bad)) << bad;
  // Leading white space and a plus sign are accepted. Text that is no number gives 0, and so does
  // anything not finite, including 1e999, which overflows a double.
  const std::pair<const char*, double> reals[] = {
      {" 127.5", 127.5}, {"\v\f\r2.5", 2.5}, {"+1e2", 100.0}, {"nan", 0.0},
      {"inf", 0.0},      {"1e999", 0.0},     {"z", 0.0}};
  for (const auto& [field, value] : reals)
    EXPECT_EQ(lenientDouble(field), value) << field;
}

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/progress_display.h"
#include "engine/model/protection.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "library/commands/method_table.h"
#include "library/core/commands.h"
#include "library/core/protection_password.h"
#include "library/core/workbook_model.h"
#include "tests/support/files.h"
#include "tests/support/papergen_process.h"

namespace fs = std::filesystem;

namespace {

// What a shell command prints on stdout and stderr, and how it ended.
Result shellOutput(const std::string& command) {
  Result r;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  r.status = ::pclose(pipe);
  return r;
}

class Cli : public ::testing::Test {
protected:
  void SetUp() override {
    system_ = dir_ / "appraisal.xlsx";
    foreign_ = dir_ / "foreign.xlsx";
    engine::Workbook appraisal;
    appraisal.addSheet(core::model::kHomeSheet);
    auto& cs = appraisal.addSheet(core::model::kSettingsSheet);
    cs.setValue({1, 4}, engine::Value::text(core::model::kWorkbookMarker));
    cs.setValue({1, 6}, engine::Value::text("1"));
    cs.protect("pw");  // every cell locked
    auto& params = appraisal.addSheet(core::model::kMachineryParameters);
    params.editStyle({{5, 1}, {20, 40}}, [](engine::Style& s) { s.locked = false; });
    params.protect("pw");
    appraisal.addSheet(core::model::kImportedParameters);
    appraisal.addSheet(core::model::kVehicleParameters);
    appraisal.addSheet(core::model::kInstructionsSheet);
    engine::xlsx::save(appraisal, system_);
    engine::Workbook other;
    other.addSheet("数据").setValue({1, 1}, engine::Value::number(1));
    other.findSheet("数据")->setValue({2, 2}, engine::Value::text("x\ty"));
    engine::xlsx::save(other, foreign_);
  }

  // Runs papergen with no terminal, its own registry, the C locale (English) unless `env`
  // sets another, and the given arguments. `tag` keeps the output files of writers running
  // side by side apart.
  Result papergen(const std::vector<std::string>& args, const std::string& tag = "",
                  const std::map<std::string, std::string>& env = {}) {
    Environment environment{{"LC_ALL", "C"}, {"LANGUAGE", ""}};
    for (const auto& [name, value] : env) environment.emplace_back(name, value);
    return runPapergen(dir_, args, tag, environment);
  }

  test_support::TempFolder folder_{"papergen-cli"};
  fs::path dir_ = folder_.path(), system_, foreign_;
};

TEST_F(Cli, BadUsageExitsWithTwoAndSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"--bogus"}, "unknown command \"--bogus\""},
      {{"run", "book.xlsx", "生成"}, "run: no method 生成 in Class1"},
      {{"run", "book.xlsx", "7 "}, "run: no method 7  in Class1"},
      {{"run", "book.xlsx"}, "run: missing operand"},
      {{"run", "book.xlsx", "nosuch"}, "run: no method nosuch in Class1"},
      {{"run", "book.xlsx", "45"}, "run: no method 45"},
      {{"run", "book.xlsx", "帮助", "--bogus"}, "run: unknown option --bogus"},
      {{"run", "book.xlsx", "帮助", "--yes", "--no"}, "--yes and --no exclude each other"},
      {{"set", "book.xlsx", "B3", "x"}, "set: \"B3\" is not a cell reference"},
      {{"dump", "book.xlsx", "--range", "B"}, "dump: \"B\" is not a range"},
      {{"methods", "extra"}, "methods: unexpected operand \"extra\""},
  };
  for (const auto& c : cases) {
    const Result r = papergen(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: papergen "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(Cli, FailedAndRefusedCommandsExitWithOneAndLeaveTheFileAlone) {
  const std::string systemBytes = test_support::readFile(system_),
                    foreignBytes = test_support::readFile(foreign_);
  fs::path badCsv = dir_ / "bad.csv", goodCsv = dir_ / "good.csv";
  std::ofstream(badCsv) << "a,b\n\"open,c\n";
  std::ofstream(goodCsv) << "a,b\n";
  const fs::path fifo = dir_ / "fifo.xlsx";  // nobody writes it: reading it would wait forever
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string message;
    const char* shown;  // on stdout
  };
  const Case cases[] = {
      {{"run", (dir_ / "missing.xlsx").string(), "帮助"}, "missing.xlsx: no such workbook file", ""},
      {{"run", foreign_.string(), "bzsm"},
       "bzsm (position 22) refused",
       "=== 提示 (style 48: exclamation, OK) ===\n非法的设备底稿表格！  \n--> OK\n"},
      {{"run", foreign_.string(), "bzsm", "--answer", "yes"},
       "the answer \"yes\" does not fit the box \"提示\"",
       ""},
      {{"run", system_.string(), "帮助", "--sheet", "无此表"}, "no sheet named '无此表'", ""},
      {{"set", system_.string(), "'cs'!D1", "别的"}, "set: 'cs'!D1: cannot write to", ""},
      {{"set", system_.string(), "机器设备参数表!C5", "=1+"}, "set: '机器设备参数表'!C5: the formula", ""},
      {{"fill", system_.string(), "机器设备参数表", badCsv.string()},
       "bad.csv:2: a quoted field is not closed",
       ""},
      {{"fill", system_.string(), "机器设备参数表", goodCsv.string(), "--at", "AN20"},
       "fill: '机器设备参数表'!AO20 (" + goodCsv.string() + " line 1, field 2): cannot write to",
       ""},
      {{"dump", system_.string(), "--sheet", "无此表"}, "has no sheet '无此表'", ""},
      {{"new", system_.string()}, "already exists", ""},
      {{"set", system_.string(), "机器设备参数表!C5", std::string(100000, 'x')},
       "is 100000 characters long, more than the 32767 a cell holds",
       ""},
      {{"fill", system_.string(), "机器设备参数表", dir_.string()},
       "is not a regular file; name a CSV file",
       ""},
      {{"dump", fifo.string()}, "not a regular file", ""},
      {{"set", fifo.string(), "'S'!A1", "x"}, "fifo.xlsx is not a regular file, so it is no workbook", ""},
      {{"run", dir_.string(), "43"}, "is not a regular file, so it is no workbook", ""},
      {{"pdf", fifo.string(), (dir_ / "out.pdf").string(), "--sheet", "cs"}, "not a regular file", ""},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // A command not available yet, while there is one: it does nothing and says so.
  for (const commands::Method& m : commands::kMethods) {
    if (m.run != &commands::notBuilt) continue;
    all.push_back({{"run", system_.string(), std::to_string(m.position)},
                   std::string(m.name) + " (position " + std::to_string(m.position) +
                       ") is a command not available yet",
                   ""});
    break;
  }
  for (const auto& c : all) {
    const Result r = papergen(c.args);
    EXPECT_EQ(r.status, 1) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (*c.shown) {
      EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
  }
  EXPECT_EQ(test_support::readFile(system_), systemBytes);
  EXPECT_EQ(test_support::readFile(foreign_), foreignBytes);
}

TEST_F(Cli, ListsTheMethodTableWithCaptions) {
  const Result r = papergen({"methods"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 38);
  EXPECT_EQ(
      r.out.rfind("7\treserved\tnone\t\treserved: does nothing\n8\tqidongshiyincangcanshubiao\tnone\t", 0),
      0u)
      << r.out;
  EXPECT_NE(
      r.out.find(
          "\n24\tshengchengjiqishebeidigao\tsilent\t生成底稿\tmakes the working papers of the current asset type\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n44\treserved\tnone\t\treserved: does nothing\n"), std::string::npos);
  // Every method has a caption and a line saying what it does.
  for (const commands::Method& m : commands::kMethods) {
    EXPECT_TRUE(m.reserved() || !m.caption.empty()) << m.position;
    EXPECT_FALSE(m.summary.empty()) << m.position;
  }
}

// A caption runs the command a person knows by it, as the launcher runs it: the same boxes,
// and the same workbook afterwards, as the command run by its name. The launcher's four
// buttons of a batch, in a person's order, on two copies of one workbook.
TEST_F(Cli, CaptionsRunTheirCommands) {
  const std::string byName = (dir_ / "甲.xlsx").string(), byCaption = (dir_ / "乙.xlsx").string();
  ASSERT_EQ(papergen({"new", byName}).status, 0);
  fs::copy_file(byName, byCaption);
  for (const std::string& book : {byName, byCaption})
    ASSERT_EQ(
        papergen({"fill", book, "机器设备参数表", (PAPERGEN_SAMPLES "/machinery.csv"), "--at", "C5"}).status,
        0);
  struct Case {
    std::string caption, name;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"国产设备底稿", "xspapergencs", {"--yes"}},
      {"选中底稿", "xuanzhongshebeidigao", {"--answer", "1", "--yes"}},
      {"生成底稿", "shengchengjiqishebeidigao", {"--sheet", "机器设备参数表", "--yes"}},
      {"生成调查表", "shengchengshebeiyucheliangdigao", {"--sheet", "机器设备参数表", "--yes"}},
      {"显示或隐藏底稿", "xzdg", {"--sheet", "首页", "--cell", "C12"}},
      {"清空底稿", "qingkongjiqishebeidigao", {"--yes"}},
  };
  for (const Case& c : cases) {
    auto run = [&](const std::string& book, const std::string& word) {
      std::vector<std::string> args{"run", book, word};
      args.insert(args.end(), c.options.begin(), c.options.end());
      return papergen(args);
    };
    const Result named = run(byName, c.name), captioned = run(byCaption, c.caption);
    EXPECT_EQ(captioned.status, 0) << c.caption << "\n" << captioned.err;
    EXPECT_EQ(captioned.status, named.status) << c.caption;
    EXPECT_EQ(captioned.out, named.out) << c.caption;
    EXPECT_EQ(papergen({"dump", byCaption, "--formats"}).out, papergen({"dump", byName, "--formats"}).out)
        << c.caption;
    // Without a terminal the status bar prints as lines, a text the batch sets at every row once.
    if (c.caption == "生成底稿") {
      std::size_t tips = 0;
      for (auto at = captioned.err.find("progress:"); at != std::string::npos;
           at = captioned.err.find("progress:", at + 1))
        tips += captioned.err.find("知道吗？", at) == captioned.err.find_first_not_of(' ', at + 9);
      EXPECT_EQ(tips, 1u) << captioned.err;
    }
  }

  // Without a workbook, and on a workbook that is not an appraisal one: the same again, and
  // the method is named in what is said about it.
  EXPECT_EQ(papergen({"run", "如何生成底稿"}).out, papergen({"run", "帮助"}).out);
  const Result refused = papergen({"run", foreign_.string(), "编制说明"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, papergen({"run", foreign_.string(), "bzsm"}).out);
  EXPECT_NE(refused.err.find("bzsm (position 22) refused"), std::string::npos) << refused.err;
}

TEST_F(Cli, HelpOnEveryCommandAndTheVersion) {
  for (const char* command : {"new", "run", "set", "fill", "dump", "methods"}) {
    for (const char* flag : {"--help", "-h"}) {
      const Result r = papergen({command, flag});
      EXPECT_EQ(r.status, 0) << command;
      EXPECT_EQ(r.out.rfind(std::string("usage: papergen ") + command + " ", 0), 0u) << r.out;
    }
  }
  // After "--" it is an operand like any other.
  EXPECT_EQ(papergen({"dump", "--", "--help"}).status, 1);
  const Result all = papergen({"--help"});
  EXPECT_EQ(all.status, 0);
  for (const char* command : {"\n  new ", "\n  run ", "\n  set ", "\n  fill ", "\n  dump ", "\n  methods "})
    EXPECT_NE(all.out.find(command), std::string::npos) << command;
  const Result v = papergen({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "papergen " PAPERGEN_VERSION "\n");
}

// The command line's own words follow the locale; the commands' boxes stay as they are.
TEST_F(Cli, SpeaksChineseUnderAChineseLocale) {
  const std::map<std::string, std::string> chinese{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "zh_CN"}};
  Result r = papergen({}, "", chinese);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("papergen：没有给出命令\n用法：papergen 命令 ...\n"), std::string::npos) << r.err;
  r = papergen({"run", foreign_.string(), "bzsm"}, "", chinese);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("run：bzsm（位置 22）拒绝处理"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("=== 提示 (style 48: exclamation, OK) ===\n非法的设备底稿表格！  \n"),
            std::string::npos)
      << r.out;
  // Any other language is English.
  r = papergen({"run", foreign_.string(), "bzsm"}, "", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "fr"}});
  EXPECT_NE(r.err.find("run: bzsm (position 22) refused"), std::string::npos) << r.err;
}

// The shell completes what the workbook on the line holds, and the methods by caption.
TEST_F(Cli, CompletionOffersSheetsOfTheWorkbookAndCaptions) {
  const std::string bin = fs::path(PAPERGEN_CLI).string();
  auto complete = [&](const std::vector<std::string>& words) {
    std::string line = "source '" PAPERGEN_COMPLETION "'; COMP_WORDS=(";
    for (std::string w : words) {
      for (auto at = w.find('\''); at != std::string::npos; at = w.find('\'', at + 4))
        w.replace(at, 1, "'\\''");
      line += "'" + w + "' ";
    }
    line += "); COMP_CWORD=" + std::to_string(words.size() - 1) +
            "; _papergen; for reply in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$reply\"; done";
    const fs::path script = dir_ / "complete.sh";
    std::ofstream(script) << line << "\n";
    return shellOutput("LC_ALL=C.UTF-8 bash " + script.string()).out;
  };
  EXPECT_EQ(complete({bin, "dump", system_.string(), "--sheet", ""}),
            "首页\ncs\n机器设备参数表\n进口设备参数表\n交通车辆参数表\n说明\n");
  EXPECT_EQ(complete({bin, "fill", system_.string(), "机器"}), "机器设备参数表\n");
  EXPECT_EQ(complete({bin, "set", system_.string(), "'c"}), "'cs'\\!\n");
  EXPECT_EQ(
      complete({bin, "run", system_.string(), "--sheet", "cs", "生成"}),
      "生成底稿\n生成调查表\n生成国产设备底稿\n生成国产设备调查表\n生成进口设备底稿\n生成运输车辆底稿\n生成运输车辆调查表\n");
  EXPECT_EQ(complete({bin, "run", system_.string(), "xz"}),
            "xzdg\nxzgcsb\nxzgcsb1\nxzjksbdg\nxzyssbdg\nxzcedcb\n");
  EXPECT_EQ(complete({bin, "me"}), "methods\n");
  EXPECT_EQ(complete({bin, "dump", (dir_ / "missing.xlsx").string(), "--sheet", ""}), "");
}

TEST(ProgressBar, SaysRowsDoneRateAndTimeLeftWithinTheTerminal) {
  using namespace std::chrono_literals;
  using cli::ProgressDisplay;
  EXPECT_EQ(ProgressDisplay::barLine(50, 200, 10s, 80),
            "[##########..............................] 50/200 rows, 5.0 a second, 0:30 left");
  EXPECT_EQ(ProgressDisplay::barLine(3000, 9000, 60s, 70),
            "[#########...................] 3000/9000 rows, 50 a second, 2:00 left");
  EXPECT_EQ(ProgressDisplay::barLine(50, 200, 10s, 40), "50/200 rows, 5.0 a second, 0:30 left");
  EXPECT_EQ(ProgressDisplay::barLine(0, 10, 0s, 60),
            "[.........................] 0/10 rows, 0.0 a second, ? left");
}

TEST(ProgressBar, StatusTextsAreLinesEachOnceAndTheBarWaitsForALongBatch) {
  std::ostringstream out;
  {
    cli::ProgressDisplay display(out, true, 80);
    display.statusText("制作中");
    display.progress(1, 1000);
    display.statusText("制作中");
    display.progress(2, 1000);  // too soon for a bar
    display.statusText(std::nullopt);
    display.statusText("制作中");
    display.statusText("完成");
  }
  EXPECT_EQ(out.str(), "progress: 制作中\nprogress: 制作中\nprogress: 完成\n");
}

TEST(ProgressBar, IsDrawnInPlaceBetweenTheLinesAndWipedAtTheEnd) {
  std::ostringstream out;
  {
    cli::ProgressDisplay display(out, true, 60, std::chrono::seconds(0));
    display.progress(1, 4);  // a new batch starts its clock
    display.progress(4, 4);
    display.statusText("完成");
  }
  const std::string s = out.str();
  EXPECT_EQ(s.rfind("\r[", 0), 0u) << s;
  EXPECT_NE(s.find("] 4/4 rows, "), std::string::npos) << s;
  EXPECT_NE(s.find("\x1B[K\r\x1B[Kprogress: 完成\n"), std::string::npos) << s;
  EXPECT_EQ(s.find('\n'), s.size() - 1) << s;

  std::ostringstream plain;
  {
    cli::ProgressDisplay display(plain, false, 60, std::chrono::seconds(0));
    display.progress(1, 4);
    display.progress(4, 4);
  }
  EXPECT_EQ(plain.str(), "");
}

// The manual page reads without a warning from the formatter.
TEST(Manual, ManReadsThePage) {
  const Result man = shellOutput("MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l '" PAPERGEN_MANPAGE "'");
  EXPECT_EQ(man.status, 0) << man.out;
  EXPECT_NE(man.out.find("NAME\n       papergen"), std::string::npos) << man.out;
  EXPECT_NE(man.out.find("working papers of an equipment appraisal"), std::string::npos) << man.out;
  EXPECT_NE(man.out.find("EXIT STATUS"), std::string::npos);
  EXPECT_EQ(man.out.find("warning"), std::string::npos) << man.out;
}

TEST_F(Cli, RunsAMethodShowsItsBoxesAndWritesTheTranscript) {
  const fs::path transcript = dir_ / "boxes.jsonl";
  const Result r = papergen({"run", foreign_.string(), "43", "--transcript", transcript.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("=== 如何生成底稿提示 (style 43: question, OK) ===\n       \n    第一步：", 0), 0u)
      << r.out;
  const std::string line = test_support::readFile(transcript);
  EXPECT_EQ(
      line.rfind(
          "{\"kind\":\"message\",\"title\":\"如何生成底稿提示\",\"style\":43,\"text\":\"       \\n    第一步",
          0),
      0u)
      << line;
  EXPECT_NE(line.find("\"answer\":\"OK\"}\n"), std::string::npos);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  // Standard output (here a file) takes the lines as they come, after the boxes shown there.
  const Result piped = papergen({"run", foreign_.string(), "43", "--transcript", "/dev/stdout"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find("{\"kind\":\"message\",\"title\":\"如何生成底稿提示\""), std::string::npos)
      << piped.out;
  EXPECT_NE(piped.out.find("=== 如何生成底稿提示"), std::string::npos) << "the boxes shown are kept too";
  EXPECT_TRUE(fs::is_symlink("/dev/stdout")) << "the transcript replaced /dev/stdout";
}

// A one-word slip names the workbook as the output: refused before anything is written, by
// any name or link that reaches the file; a folder as the output is named as one.
TEST_F(Cli, AnOutputThatIsAFileTheCommandReadsIsRefused) {
  const std::string before = test_support::readFile(foreign_);
  const fs::path link = dir_ / "another-name.xlsx";
  fs::create_hard_link(foreign_, link);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"run", foreign_.string(), "43", "--transcript", foreign_.string()},
       "run: the output " + foreign_.string() + " is " + foreign_.string() + ", which the command reads"},
      {{"run", foreign_.string(), "43", "--transcript", link.string()}, "which the command reads"},
      {{"pdf", foreign_.string(), foreign_.string(), "--sheet", "数据"},
       "pdf: the output " + foreign_.string() + " is " + foreign_.string() + ", which the command reads"},
      {{"pdf", foreign_.string(), link.string(), "--sheet", "数据"}, "which the command reads"},
      {{"fill", foreign_.string(), "数据", link.string()},
       "fill: the output " + foreign_.string() + " is " + link.string() + ", which the command reads"},
      {{"pdf", foreign_.string(), dir_.string(), "--sheet", "数据"},
       "pdf: " + dir_.string() + " is a folder; name the file to write in it"},
  };
  for (const Case& c : cases) {
    const Result r = papergen(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(test_support::readFile(foreign_), before) << c.message;
  }
}

// `new` protects the workbook with the password papergen is set to use, not the template's; a
// workbook under another password is refused once, naming the setting, and left as it is.
TEST_F(Cli, NewProtectsWithTheConfiguredPasswordAndAnotherPasswordIsRefused) {
  const fs::path book = dir_ / "own.xlsx";
  const std::map<std::string, std::string> own = {{"PAPERGEN_PROTECTION_PASSWORD", "我的-pw"}};
  Result r = papergen({"new", book.string()}, "", own);
  ASSERT_EQ(r.status, 0) << r.err;
  {
    const auto loaded = engine::xlsx::load(book);
    const engine::Workbook& made = *loaded.workbook;
    EXPECT_TRUE(made.protection().structure);
    EXPECT_TRUE(engine::verifyPassword(made.protection().password, "我的-pw"));
    int protectedSheets = 0;
    for (std::size_t i = 0; i < made.sheetCount(); ++i) {
      const auto& p = made.sheet(i).protection();
      if (!p.enabled || p.password.hashValue.empty()) continue;
      ++protectedSheets;
      EXPECT_TRUE(engine::verifyPassword(p.password, "我的-pw")) << made.sheet(i).name();
    }
    EXPECT_GT(protectedSheets, 0);
  }
  const std::string before = test_support::readFile(book);
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"run", book.string(), "xspapergencs", "--yes"},
                                             {"set", book.string(), "'机器设备参数表'!C5", "x"}}) {
    r = papergen(args);  // the built-in password
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find(args[0] + ": " + book.string() + " is protected with another password"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("PAPERGEN_PROTECTION_PASSWORD"), std::string::npos) << r.err;
    EXPECT_EQ(test_support::readFile(book), before);
  }
  r = papergen({"run", book.string(), "xspapergencs", "--yes"}, "", own);
  EXPECT_EQ(r.status, 0) << r.err;
}

// The new workbook is a file made from the template file: the office host has no part in it,
// so no office is started (here none could be).
TEST_F(Cli, NewMakesTheWorkbookWhateverTheHost) {
  const fs::path book = dir_ / "new.xlsx";
  const Result r = papergen({"new", book.string()}, "",
                            {{"PAPERGEN_HOST", "office"},
                             {"PAPERGEN_OFFICE_PROGRAM", "/nonexistent/soffice"},
                             {"PAPERGEN_OFFICE_PIPE", "papergen-test-none-" + std::to_string(::getpid())}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(engine::xlsx::load(book).workbook->findSheet(core::model::kSettingsSheet), nullptr);
}

TEST_F(Cli, SavesWhatAMethodChangedAndDumpsIt) {
  const Result r =
      papergen({"run", system_.string(), "qidongshiyincangcanshubiao", "--sheet", "机器设备参数表"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("saved"), std::string::npos);
  const Result d = papergen({"dump", system_.string(), "--formats", "--sheet", "机器设备参数表"});
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(d.out.rfind("workbook\tstructure-protected\tactive\t", 0), 0u) << d.out;
  EXPECT_NE(d.out.find("sheet\t机器设备参数表\thidden\tprotected\n"), std::string::npos) << d.out;
}

TEST_F(Cli, TypesAndPastesIntoUnlockedCells) {
  const fs::path csv = dir_ / "rows.csv";
  std::ofstream(csv) << "\xEF\xBB\xBF车床,001,\"2015-3-1\",\"a,\"\"b\"\"\"\n铣床,,=1+1\n";
  Result r = papergen({"fill", system_.string(), "机器设备参数表", csv.string(), "--at", "C5"});
  EXPECT_EQ(r.status, 0) << r.err;
  r = papergen({"set", system_.string(), "'机器设备参数表'!F6", "15%"});
  EXPECT_EQ(r.status, 0) << r.err;
  const Result d = papergen({"dump", system_.string(), "--sheet", "机器设备参数表", "--range", "C5:F6"});
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(d.out,
            "workbook\tactive\t首页\tA1\n"
            "sheet\t机器设备参数表\n"
            "C5\t车床\nD5\t1\nE5\t42064\nF5\ta,\"b\"\n"
            "C6\t铣床\nE6\t2\nF6\t0.15\n");
  const Result f = papergen({"dump", foreign_.string(), "--formulas"});
  EXPECT_EQ(f.out, "workbook\tactive\t数据\tA1\nsheet\t数据\nA1\t1\nB2\tx\\ty\n");
}

// The value of one cell in a dump of one sheet, or "" when the cell is empty.
std::string dumpedCell(const std::string& dump, const std::string& address) {
  const std::string key = "\n" + address + "\t";
  const auto at = dump.find(key);
  if (at == std::string::npos) return "";
  const auto start = at + key.size();
  return dump.substr(start, dump.find_first_of("\t\n", start) - start);
}

// Tried as a new user would: a workbook from the template, Ctrl+D on row 12 twice, a jump home.
TEST_F(Cli, PutsTheCursorRunsTheCommandAndKeepsTheView) {
  const std::string book = (dir_ / "项目.xlsx").string();
  ASSERT_EQ(papergen({"new", book}).status, 0);
  const std::string paper = dumpedCell(papergen({"dump", book, "--sheet", "首页"}).out, "C12");
  ASSERT_FALSE(paper.empty());
  // The paper's "sheet" line: its visibility and protection.
  auto paperLine = [&] {
    const std::string d = papergen({"dump", book, "--formats", "--sheet", paper}).out;
    const auto start = d.find("\nsheet\t") + 1;
    return d.substr(start, d.find('\n', start) - start);
  };
  ASSERT_EQ(paperLine(), "sheet\t" + paper + "\thidden\tprotected,formatting-cells");

  Result r = papergen({"run", book, "xzdg", "--sheet", "首页", "--cell", "C12"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("saved"), std::string::npos) << r.err;
  Result d = papergen({"dump", book, "--sheet", "首页"});
  EXPECT_EQ(d.out.rfind("workbook\tactive\t首页\tC12\n", 0), 0u) << d.out;
  EXPECT_EQ(dumpedCell(d.out, "D12"), "√");
  EXPECT_EQ(paperLine(), "sheet\t" + paper + "\tvisible\tprotected,formatting-cells");

  // A range as the selection: the cursor takes its first cell, and the workbook keeps both.
  r = papergen({"run", book, "xzdg", "--sheet", "首页", "--cell", "C12:E14"});
  EXPECT_EQ(r.status, 0) << r.err;
  d = papergen({"dump", book, "--sheet", "首页"});
  EXPECT_EQ(d.out.rfind("workbook\tactive\t首页\tC12\tC12:E14\n", 0), 0u) << d.out;
  EXPECT_EQ(dumpedCell(d.out, "D12"), "");
  EXPECT_EQ(paperLine(), "sheet\t" + paper + "\thidden\tprotected,formatting-cells");

  // From a paper, the quick jump lands on "首页", and the workbook opens there next time.
  r = papergen({"run", book, "kuaisutiaozhuan", "--sheet", "评估结果汇总表", "--cell", "B7"});
  EXPECT_EQ(r.status, 0) << r.err;
  d = papergen({"dump", book, "--formats", "--sheet", "评估结果汇总表"});
  EXPECT_EQ(d.out.rfind("workbook\tstructure-protected\tactive\t首页\tC12\tC12:E14\n", 0), 0u) << d.out;
  EXPECT_NE(d.out.find("\ncursor\tB7\n"), std::string::npos) << d.out;

  // Out of the directory: refused with its box, and the file is not written.
  const std::string bytes = test_support::readFile(book);
  r = papergen({"run", book, "xzdg", "--sheet", "首页", "--cell", "C3"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("refused"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("选择超出范围！"), std::string::npos) << r.out;
  EXPECT_EQ(test_support::readFile(book), bytes);
}

TEST_F(Cli, RunsWhatNeedsNoWorkbookWithoutOne) {
  Result r = papergen({"run", "帮助"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("=== 如何生成底稿提示 (style 43: question, OK) ===\n", 0), 0u) << r.out;
  r = papergen({"run", "xzdg"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("run: xzdg (position 12) works on a workbook: papergen run BOOK.xlsx xzdg"),
            std::string::npos)
      << r.err;
}

// A dialog driven from the command line: its listing on stdout, the actions applied in order,
// the workbook saved only when the dialog's work went through.
TEST_F(Cli, DrivesADialogAndSavesWhatItsButtonsDid) {
  const std::string book = (dir_ / "对话框.xlsx").string();
  ASSERT_EQ(papergen({"new", book}).status, 0);
  const std::string home = papergen({"dump", book, "--sheet", "首页"}).out;
  const std::string first = dumpedCell(home, "C6"), fifth = dumpedCell(home, "C10");

  Result r = papergen({"run", book, "qbxzdg", "--dialog", "untick 1; tick " + fifth + "; press Y"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("dialog \"选择底稿表\" shown\n  List1\n    [x] 1 " + first + "\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("action: press Y\ndialog \"选择底稿表\" closed\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("saved"), std::string::npos) << r.err;
  EXPECT_EQ(dumpedCell(papergen({"dump", book, "--sheet", "首页"}).out, "D6"), "");
  EXPECT_EQ(dumpedCell(papergen({"dump", book, "--sheet", "首页"}).out, "D10"), "√");

  // Listing only: the dialog is closed as with its close box and nothing is written.
  const std::string bytes = test_support::readFile(book);
  r = papergen({"run", book, "tddg"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("dialog left open: closed as with its close box"), std::string::npos) << r.out;

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::vector<Case> refused = {
      {{"tddg", "--dialog", "press >; press 预览"}, 1, "cannot preview '产权核查记录表': there is no screen"},
      {{"sdlk", "--sheet", fifth, "--dialog", "type 256", "--dialog", "press 确定"},
       1,
       "列宽范围为0-255个字符.请输入正确的列宽！"},
      {{"qbxzdg", "--dialog", "untick 99"}, 1, "List1 holds no item \"99\""},
      {{"qbxzdg", "--dialog", "press Y; tick 1"}, 1, "the dialog is closed already"},
      {{"tddg", "--dialog", "press 打印"}, 1, "the button \"打印\" of \"打印\" is disabled"},
      {{"qbxzdg", "--dialog", "wiggle 3"}, 2, "the actions are tick ITEM"},
      {{"quxiaobaohao", "--dialog", "close"}, 1, "opened no dialog"},
  };
  for (const Case& c : refused) {
    std::vector<std::string> args = {"run", book};
    args.insert(args.end(), c.args.begin(), c.args.end());
    r = papergen(args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_EQ(test_support::readFile(book), bytes);
  }
}

// None of the navigation and protection commands writes a workbook that is not an appraisal one.
TEST_F(Cli, LeavesAForeignWorkbookByteIdentical) {
  const std::string bytes = test_support::readFile(foreign_);
  for (const char* method :
       {"kuaisutiaozhuan", "xzdg", "yincanghz", "quxiaobaohao", "quxiaobaohao1", "biaogehuanzhi", "baohu"}) {
    const Result r = papergen({"run", foreign_.string(), method, "--yes"});
    EXPECT_EQ(r.err.find("papergen: saved"), std::string::npos) << method << "\n" << r.err;
    EXPECT_EQ(test_support::readFile(foreign_), bytes) << method;
  }
}

// Two papergen processes write one workbook at once: each write is either in the file at the
// end or was refused with a message saying who held the workbook; none is lost in silence.
TEST_F(Cli, TwoWritersAtOnceLoseNoWrite) {
  constexpr int kWritesEach = 150;
  auto cellOf = [](int writer, int i) {
    return "'机器设备参数表'!" + std::string(1, static_cast<char>('A' + writer * 10 + i % 10)) +
           std::to_string(5 + i / 10);
  };
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    if (writers[w] != 0) continue;
    {
      std::ofstream log(dir_ / ("log" + std::to_string(w)));
      for (int i = 0; i < kWritesEach; ++i) {
        const Result r = papergen(
            {"set", system_.string(), cellOf(w, i), "w" + std::to_string(w) + "-" + std::to_string(i)},
            std::to_string(w));
        const bool named = r.err.find("is being changed by papergen (pid ") != std::string::npos;
        std::string how = r.status == 0 ? "ok" : named ? "refused" : "unexplained: " + r.err;
        std::replace(how.begin(), how.end(), '\n', ' ');
        log << i << "\t" << r.status << "\t" << how << "\n";
      }
    }  // flushed before _exit, which skips destructors
    ::_exit(0);
  }
  for (pid_t w : writers) ::waitpid(w, nullptr, 0);

  const Result d = papergen({"dump", system_.string(), "--sheet", "机器设备参数表"});
  ASSERT_EQ(d.status, 0) << d.err;
  int written = 0, refused = 0, lost = 0;
  for (int w = 0; w < 2; ++w) {
    std::ifstream log(dir_ / ("log" + std::to_string(w)));
    int i = 0, status = 0;
    std::string how;
    while (log >> i >> status && std::getline(log >> std::ws, how)) {
      if (how == "refused") {
        ++refused;
        continue;
      }
      ASSERT_EQ(how, "ok") << "write " << i << " of writer " << w;
      ++written;
      const std::string ref = cellOf(w, i).substr(cellOf(w, i).find('!') + 1);
      if (d.out.find("\n" + ref + "\tw" + std::to_string(w) + "-" + std::to_string(i) + "\n") ==
          std::string::npos)
        ++lost;
    }
  }
  std::printf("two writers: %d written, %d refused with a message, %d lost\n", written, refused, lost);
  EXPECT_EQ(written + refused, 2 * kWritesEach);
  EXPECT_EQ(lost, 0) << written << " written, " << refused << " refused";
  EXPECT_FALSE(fs::exists(dir_ / ".~lock.appraisal.xlsx#"));
}

TEST_F(Cli, AWorkbookOpenInADesktopSpreadsheetIsLeftAloneUnlessForced) {
  const fs::path lockFile = dir_ / ".~lock.appraisal.xlsx#";
  const std::string desktop = ",ann,office-pc,13.12.2026 09:15,file:///home/ann/.config/office/4;";
  std::ofstream(lockFile) << desktop;
  const std::string before = test_support::readFile(system_);
  Result r = papergen({"set", system_.string(), "'机器设备参数表'!C5", "车床"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is open in a desktop spreadsheet of user ann on host office-pc"), std::string::npos)
      << r.err;
  EXPECT_EQ(test_support::readFile(system_), before);
  r = papergen({"set", system_.string(), "'机器设备参数表'!C5", "车床", "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(test_support::readFile(system_), before);
  EXPECT_EQ(test_support::readFile(lockFile), desktop);
}

// A CSV as desktop spreadsheets save it on Chinese systems (GBK), as "Unicode text" (UTF-16
// with a byte order mark), or as UTF-8 without one: all paste the same cells.
TEST_F(Cli, FillReadsTheEncodingsSpreadsheetsWrite) {
  const std::string utf8 = "车床,1\n\"铣,床\",2\n";
  const std::string gbk = "\xB3\xB5\xB4\xB2,1\n\"\xCF\xB3,\xB4\xB2\",2\n";
  auto utf16 = [](bool little) {
    std::string s = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t c : std::u16string(u"车床,1\n\"铣,床\",2\n")) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      s += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return s;
  };
  struct Case {
    std::string bytes;
    std::vector<std::string> options;
  };
  const Case cases[] = {{utf8, {}},        {"\xEF\xBB\xBF" + utf8, {}},
                        {gbk, {}},         {gbk, {"--encoding", "GBK"}},
                        {utf16(true), {}}, {utf16(false), {}}};
  for (const Case& c : cases) {
    const fs::path csv = dir_ / "in.csv";
    std::ofstream(csv, std::ios::binary) << c.bytes;
    std::vector<std::string> args{"fill", system_.string(), "机器设备参数表", csv.string(), "--at", "C5"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Result r = papergen(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Result d = papergen({"dump", system_.string(), "--sheet", "机器设备参数表", "--range", "C5:D6"});
    EXPECT_EQ(d.out, "workbook\tactive\t首页\tA1\nsheet\t机器设备参数表\nC5\t车床\nD5\t1\nC6\t铣,床\nD6\t2\n")
        << c.bytes;
  }

  // What is no text in any of them is refused, and the workbook stays as it was.
  const std::string before = test_support::readFile(system_);
  const fs::path bad = dir_ / "bad.csv";
  for (const std::string& bytes : {std::string("ok\n\xFF\xFF\xFF\n"), std::string("\xEF\xBB\xBF"
                                                                                  "a\n\xB3\xB5\n")}) {
    std::ofstream(bad, std::ios::binary) << bytes;
    const Result r = papergen({"fill", system_.string(), "机器设备参数表", bad.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.csv:2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was pasted"), std::string::npos) << r.err;
  }
  EXPECT_EQ(test_support::readFile(system_), before);
}

// Text that would make a file nothing opens again never gets in; text that is valid but holds
// what a terminal obeys is shown escaped.
TEST_F(Cli, TypedTextIsUnicodeAndDumpShowsNoControlCharacters) {
  const std::string before = test_support::readFile(system_);
  for (const char* bad : {"\xED\xA0\x80", "\xC0\xAF", "a\xFE"}) {
    const Result r = papergen({"set", system_.string(), "'机器设备参数表'!C5", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not valid Unicode"), std::string::npos) << r.err;
  }
  EXPECT_EQ(test_support::readFile(system_), before);
  Result r = papergen({"set", system_.string(), "'机器设备参数表'!C5",
                       "\x1B]0;owned\x07\xC2\x9B"
                       "2J\xEF\xBF\xBF"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = papergen({"set", system_.string(), "'机器设备参数表'!C6", "later"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Result d = papergen({"dump", system_.string(), "--sheet", "机器设备参数表", "--range", "C5:C6"});
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(
      d.out,
      "workbook\tactive\t首页\tA1\nsheet\t机器设备参数表\nC5\t\\x1B]0;owned\\x07\\u009B2J\xEF\xBF\xBF\nC6\tlater\n");
}

TEST_F(Cli, AReadOnlyWorkbookIsRefusedAndTemporaryFilesOfDeadSavesGo) {
  const std::string before = test_support::readFile(system_);
  fs::permissions(system_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Result r = papergen({"set", system_.string(), "'机器设备参数表'!C5", "x"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("appraisal.xlsx is read-only; it was left as it is"), std::string::npos) << r.err;
  EXPECT_EQ(test_support::readFile(system_), before);
  fs::permissions(system_, fs::perms::owner_read | fs::perms::owner_write);

  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const fs::path orphan = dir_ / (".appraisal.xlsx.tmp-" + std::to_string(dead) + "-0-17");
  std::ofstream(orphan) << std::string(4096, 'z');
  r = papergen({"set", system_.string(), "'机器设备参数表'!C5", "x"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(orphan));
}

}  // namespace

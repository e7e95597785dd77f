/*
 * Drives an AnalyticsSink against real files and reads back what it wrote. An event becomes one
 * JSON line held in memory, and the line reaches the disk on Flush, on the sink's own timer or
 * when the engine that owns it is destroyed. The tests use a full device, a FIFO and a missing
 * folder to show that a failed write leaves an error text and keeps the events pending. The
 * fixture gives every test an empty folder and parses the log back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/services/AnalyticsSink.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Whether `text` has the shape of `pattern`: 'd' a decimal digit, 'x' a lower-case hex digit, anything
// else itself.
bool HasShape(const std::string& text, const std::string& pattern) {
  // The lengths must match before the loop, since it indexes both strings with the same i. Only
  // the shape is judged: "dd:dd" accepts "12:34" and also "99:99", but not "1a:34".
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i], p = pattern[i];
    bool ok = p == 'd'   ? (c >= '0' && c <= '9')
              : p == 'x' ? ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
                         : c == p;
    if (!ok) return false;
  }
  return true;
}

class AnalyticsSinkTest : public testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder.
  // Tests within one process share the path, so SetUp also clears it.
  fs::path dir = fs::temp_directory_path() / ("knotshot_analytics_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A missing file gives an empty list, because getline fails at once on a stream that did not
  // open. A malformed line makes parse throw, which fails the calling test.
  static std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

}  // namespace

TEST_F(AnalyticsSinkTest, EventsBecomeWellFormedJsonLines) {
  AnalyticsSink sink(AnalyticsSink::FileIn(dir));
  sink.ProgressionEvent(ProgressionStatus::Start, "level001");
  sink.ProgressionEvent(ProgressionStatus::Complete, "level001");
  sink.ProgressionEvent(ProgressionStatus::Fail, "level012");
  sink.DesignEvent("AdsData:ClickOnVideo");
  sink.Flush();

  auto lines = Lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  // T and Z stand for themselves here, as HasShape treats only 'd' and 'x' specially. The pattern
  // therefore demands exactly three digits of milliseconds and the UTC suffix.
  const std::string utc = "dddd-dd-ddTdd:dd:dd.dddZ";
  const std::pair<const char*, const char*> progression[] = {
      {"start", "level001"}, {"complete", "level001"}, {"fail", "level012"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(HasShape(lines[i]["time"].get<std::string>(), utc)) << lines[i];
    EXPECT_EQ(lines[i]["session"], sink.SessionId());
    // Numbering starts at 1 and runs through both kinds of event, so the design event, at index 3,
    // carries 4.
    EXPECT_EQ(lines[i]["seq"], i + 1);
    if (i < 3) {
      EXPECT_EQ(lines[i]["category"], "progression");
      EXPECT_EQ(lines[i]["status"], progression[i].first);
      EXPECT_EQ(lines[i]["progression"], progression[i].second);
    }
  }
  EXPECT_EQ(lines[3]["category"], "design");
  EXPECT_EQ(lines[3]["event"], "AdsData:ClickOnVideo");
  EXPECT_TRUE(HasShape(sink.SessionId(), std::string(32, 'x')));
}

// Every line is the text nlohmann::json writes for its members, whether the names need escaping or not
// (quotes, control characters, non-ASCII and broken UTF-8 take the library's path), and an event with a
// plain name takes no heap memory.
TEST_F(AnalyticsSinkTest, LinesAreTheLibrarysTextAndPlainEventsAllocateNothing) {
  AnalyticsSink sink(AnalyticsSink::FileIn(dir));
  const std::string names[] = {"level016",  "AdsData:ClickOnVideo", "say \"hi\"",  "back\\slash",
                               "tab\there", "caf\xc3\xa9",          "broken \xc3", "\x7f",
                               ""};
  // The names are built before this reading, so their own allocations stay out of the count. The
  // two events are also the sink's first, so not even a first use may allocate.
  const auto before = testsupport::HeapAllocations::Now();
  sink.ProgressionEvent(ProgressionStatus::Start, names[0]);
  sink.DesignEvent(names[1]);
  EXPECT_EQ((testsupport::HeapAllocations::Now() - before).count, 0u);
  for (const std::string& name : names) {
    sink.ProgressionEvent(ProgressionStatus::Fail, name);
    sink.DesignEvent(name);
  }
  sink.Flush();

  std::ifstream in(dir / "analytics.jsonl");
  int count = 0;
  for (std::string line; std::getline(in, line); ++count)
    EXPECT_EQ(line, nlohmann::json::parse(line).dump(-1, ' ', false)) << line;
  // Two events from the allocation check plus two for each of the nine names make 20 lines.
  EXPECT_EQ(count, 2 + 2 * static_cast<int>(std::size(names)));
}

// The hour-long interval rules out the timer in the first half, so the line found after the inner
// scope can only come from the engine's destruction. The second sink then appends to the same
// file, which is why two lines are expected.
TEST_F(AnalyticsSinkTest, WrittenWhenTheEngineQuitsAndEveryFewSeconds) {
  {
    Engine engine;
    auto& sink = engine.AddModule<AnalyticsSink>(AnalyticsSink::FileIn(dir), 3600.0);
    sink.DesignEvent("quit");
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));  // buffered: the frame did not touch the disk
  }
  ASSERT_EQ(Lines(dir / "analytics.jsonl").size(), 1u);

  AnalyticsSink periodic(AnalyticsSink::FileIn(dir), 0.05);
  periodic.DesignEvent("tick");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop ends as soon as the line arrives. The ten seconds only bound a failing run, and the
  // check below then reports the missing line.
  while (Lines(dir / "analytics.jsonl").size() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 2u);
}

TEST_F(AnalyticsSinkTest, AFullDiskCostsNothingButTheWrite) {
  // On Linux this device opens normally and fails each write with ENOSPC, so the error comes from
  // writing and not from opening.
  AnalyticsSink sink("/dev/full");
  sink.ProgressionEvent(ProgressionStatus::Start, "level001");
  sink.Flush();
  EXPECT_NE(sink.LastError().find("No space left on device"), std::string::npos) << sink.LastError();
  EXPECT_GT(sink.PendingBytes(), 0u);

  // The memory it may take is capped: past it, new events are dropped and counted.
  while (sink.DroppedEvents() == 0) sink.DesignEvent("AdsData:ClickOnVideo");
  // The loop above ends only once an event has been dropped, so the buffer is as full as it gets
  // when the cap is checked.
  EXPECT_LE(sink.PendingBytes(), AnalyticsSink::kMaxPendingBytes);
}

TEST_F(AnalyticsSinkTest, AFifoInTheLogsPlaceIsAFailedWriteNotAHang) {
  fs::create_directories(dir);
  const fs::path fifo = AnalyticsSink::FileIn(dir);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  AnalyticsSink sink(fifo);
  sink.ProgressionEvent(ProgressionStatus::Start, "level001");
  sink.Flush();  // with no reader, opening the FIFO once waited for ever
  EXPECT_NE(sink.LastError().find("cannot open"), std::string::npos) << sink.LastError();
  EXPECT_GT(sink.PendingBytes(), 0u);
}

TEST_F(AnalyticsSinkTest, EventsWaitForAnUnwritableFolderAndArriveInOrderOnceItWorks) {
  // The folder is left out on purpose: the sink does not create it, so the first flush fails at
  // opening and has to keep its event for the second.
  fs::path later = dir / "not-yet";
  AnalyticsSink sink(AnalyticsSink::FileIn(later));
  sink.ProgressionEvent(ProgressionStatus::Start, "level002");
  sink.Flush();
  EXPECT_NE(sink.LastError().find("cannot open"), std::string::npos) << sink.LastError();

  fs::create_directories(later);
  sink.ProgressionEvent(ProgressionStatus::Fail, "level002");
  sink.Flush();
  // A successful flush clears the earlier error as well as the buffer, so LastError tells of the
  // latest attempt.
  EXPECT_EQ(sink.LastError(), "");
  EXPECT_EQ(sink.PendingBytes(), 0u);
  auto lines = Lines(AnalyticsSink::FileIn(later));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[1]["status"], "fail");
}
